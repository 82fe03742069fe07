/*
 * Turns a script's flat header list into request headers and decides which URL schemes may be
 * requested.
 */
#include "Runtime/Bindings/WWWHeaders.h"

namespace
{
const char* const kVersionHeader = "X-Ardyn-Version";
const char* const kVersionValue = "4.5.2f1";

bool HasLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

bool HasScheme(const std::string& url, const char* scheme)
{
    size_t i = 0;
    for (; scheme[i] != '\0'; ++i)
    {
        if (i >= url.size())
            return false;
        char c = url[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != scheme[i])
            return false;
    }
    return true;
}
}

bool BuildWWWHeaders(const std::vector<std::string>& flattened, const std::string& url, WWWHeaders& headers,
                     std::string& error)
{
    headers.clear();
    for (size_t i = 0; i + 1 < flattened.size(); i += 2)
    {
        if (HasLineBreak(flattened[i]) || HasLineBreak(flattened[i + 1]))
        {
            error = "WWW: the header '" + flattened[i] + "' holds a line break and is refused";
            // Pairs stored before the bad one are dropped too, so a refused call leaves no
            // headers.
            headers.clear();
            return false;
        }
        headers[flattened[i]] = flattened[i + 1];
    }
    // Set after the loop, so that a script's own pair cannot overwrite it.
    if (url.size() > 3 && url.compare(0, 4, "http") == 0)
        headers[kVersionHeader] = kVersionValue;
    return true;
}

bool IsWWWSchemeAllowed(const std::string& url)
{
    return HasScheme(url, "http://") || HasScheme(url, "https://");
}
