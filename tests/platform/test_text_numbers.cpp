// The saturating atoi/atoll readers.
#include "platform/TextNumbers.h"

#include <gtest/gtest.h>

#include <climits>

// Both readers skip leading whitespace, take one optional sign and then digits, and stop at the
// first other character. With no digit the result is 0. Values beyond the type's range stop at its
// limit instead of wrapping, so "2147483648" gives INT_MAX but fits in long long. Leading zeros
// never count towards overflow.
TEST(TextNumbers, ReadLikeAtoiAndStopAtTheRangeEnds)
{
    struct Case
    {
        const char* text;
        int asInt;
        long long asLongLong;
    };
    const Case cases[] = {
        {"42", 42, 42},
        {"  \t-17abc", -17, -17},
        {"+8", 8, 8},
        {"", 0, 0},
        {"x12", 0, 0},
        {"- 5", 0, 0},
        {"2147483647", INT_MAX, 2147483647LL},
        {"2147483648", INT_MAX, 2147483648LL},
        {"-2147483649", INT_MIN, -2147483649LL},
        {"9223372036854775807", INT_MAX, LLONG_MAX},
        {"9223372036854775808", INT_MAX, LLONG_MAX},
        {"-9223372036854775808", INT_MIN, LLONG_MIN},
        {"-9223372036854775809", INT_MIN, LLONG_MIN},
        {"000000000000000000000000000012", 12, 12},
        {"123456789012345678901234567890", INT_MAX, LLONG_MAX},
    };
    for (const Case& c : cases)
    {
        // SCOPED_TRACE adds the input text to every failure reported in this iteration.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AtoiSaturated(c.text), c.asInt);
        EXPECT_EQ(AtollSaturated(c.text), c.asLongLong);
    }
}
