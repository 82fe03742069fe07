/*
 * Answers each query afresh from uname or the locale environment variables, keeping no state, and
 * returns a fallback string when the source gives no answer.
 */
#include "Platform/Device/DeviceFacts.h"

#include <cctype>
#include <cstdlib>
#include <sys/utsname.h>
#include <unistd.h>

std::string GetDeviceSystemName()
{
    utsname name;
    return uname(&name) == 0 ? name.sysname : "";
}

std::string GetDeviceSystemVersion()
{
    utsname name;
    return uname(&name) == 0 ? name.release : "";
}

std::string GetDeviceArchitecture()
{
    utsname name;
    if (uname(&name) != 0 || name.machine[0] == '\0')
        return "UNKNOWN";
    return name.machine;
}

std::string GetDevicePreferredLanguage()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(variable);
        // An empty value fails on its terminator before the second character is read, and "C"
        // fails on the second, so the next variable is tried; "de_DE.UTF-8" gives "de".
        if (value != nullptr && std::isalpha((unsigned char)value[0]) &&
            std::isalpha((unsigned char)value[1]))
            return std::string{char(std::tolower((unsigned char)value[0])),
                               char(std::tolower((unsigned char)value[1]))};
    }
    return "en";
}
