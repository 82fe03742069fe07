#pragma once

#include <string>

// Lower case for ASCII letters only; other bytes (UTF-8 included) stay, so
// paths compare the same whatever the locale.
inline std::string LowerCaseAscii(std::string text)
{
    for (char& c : text)
    {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return text;
}

inline int CompareIgnoreAsciiCase(const std::string& a, const std::string& b)
{
    const std::string lowerA = LowerCaseAscii(a);
    const std::string lowerB = LowerCaseAscii(b);
    return lowerA.compare(lowerB);
}
