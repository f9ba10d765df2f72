#pragma once
// Whole numbers read from file and profile text.
#include <cctype>
#include <climits>

// atoi's reading (leading white space, an optional sign, digits up to the
// first other character) without its undefined overflow: values beyond the
// int range stop at INT_MIN or INT_MAX.
inline int AtoiSaturated(const char* p)
{
    while (std::isspace(static_cast<unsigned char>(*p)))
        p++;
    const bool bNegative = *p == '-';
    if (*p == '-' || *p == '+')
        p++;
    long long n = 0;
    while (std::isdigit(static_cast<unsigned char>(*p)))
    {
        if (n <= INT_MAX)
            n = n * 10 + (*p - '0');
        p++;
    }
    if (bNegative)
        n = -n;
    return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : static_cast<int>(n);
}
