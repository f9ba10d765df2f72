#pragma once
// Whole numbers read from file, profile and network text.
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

// The same reading into 64 bits (atoll), for sizes: values beyond the range
// stop at LLONG_MIN or LLONG_MAX.
inline long long AtollSaturated(const char* p)
{
    while (std::isspace(static_cast<unsigned char>(*p)))
        p++;
    const bool bNegative = *p == '-';
    if (*p == '-' || *p == '+')
        p++;
    // Accumulate towards the negative side, whose range is one larger.
    long long n = 0;
    bool bOverflow = false;
    while (std::isdigit(static_cast<unsigned char>(*p)))
    {
        const int d = *p - '0';
        if (!bOverflow && n >= (LLONG_MIN + d) / 10)
            n = n * 10 - d;
        else
            bOverflow = true;
        p++;
    }
    if (bOverflow)
        return bNegative ? LLONG_MIN : LLONG_MAX;
    if (bNegative)
        return n;
    return n == LLONG_MIN ? LLONG_MAX : -n;
}
