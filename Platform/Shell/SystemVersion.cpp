/*
 * Holds one process-wide version text, built on first use and replaceable later, and orders
 * version texts by walking both at once, digit runs by value and other characters by code.
 */
#include "Platform/Shell/SystemVersion.h"

#include <cctype>
#include <cstdlib>

namespace
{
std::string& SystemVersion()
{
    static std::string version = []
    {
        const char* setting = std::getenv("ARDYN_SYSTEM_VERSION");
        return std::string(setting != nullptr && *setting != '\0' ? setting : "8.4");
    }();
    return version;
}

bool IsDigit(char c)
{
    // The cast keeps bytes above 0x7F from reaching isdigit as negative values, which is
    // undefined.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
} // namespace

const std::string& GetShellSystemVersion()
{
    return SystemVersion();
}

void SetShellSystemVersion(const std::string& version)
{
    SystemVersion() = version;
}

int CompareVersionNumbers(const std::string& a, const std::string& b)
{
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size())
    {
        if (IsDigit(a[i]) && IsDigit(b[j]))
        {
            // Leading zeros carry no value; then the longer run is larger.
            while (i < a.size() && a[i] == '0')
                ++i;
            while (j < b.size() && b[j] == '0')
                ++j;
            size_t endA = i;
            size_t endB = j;
            while (endA < a.size() && IsDigit(a[endA]))
                ++endA;
            while (endB < b.size() && IsDigit(b[endB]))
                ++endB;
            if (endA - i != endB - j)
                return endA - i < endB - j ? -1 : 1;
            for (; i < endA; ++i, ++j)
            {
                if (a[i] != b[j])
                    return a[i] < b[j] ? -1 : 1;
            }
            // Both runs were equal and are used up: "007" matches "7", and "0" matches "00" with
            // nothing left to compare.
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j] ? -1 : 1;
        ++i;
        ++j;
    }
    // The text with characters left over is the larger, so "8.4" is below "8.4.1" and also below
    // "8.4.0".
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}
