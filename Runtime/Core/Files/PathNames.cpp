/*
 * Pure text work on "/"-separated names: joining, cutting at the last dot or slash, and splitting.
 * GetExtension and RemoveExtension both rely on FindExtensionDot, so they agree on where an
 * extension starts. Nothing is kept between calls.
 */
#include "Runtime/Core/Files/PathNames.h"

std::string JoinPath(const std::string& a, const std::string& b)
{
    // An empty side returns the other unchanged, so joining "" and "b" gives "b" and not the
    // absolute "/b".
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    const bool aSlash = a.back() == '/';
    const bool bSlash = b.front() == '/';
    std::string result;
    result.reserve(a.size() + b.size() + 1);
    result = a;
    // One slash is kept at the seam: "a/" with "/b" gives "a/b".
    if (aSlash && bSlash)
        result.append(b, 1, std::string::npos);
    else if (aSlash || bSlash)
        result += b;
    else
    {
        result += '/';
        result += b;
    }
    return result;
}

std::string AppendExtension(const std::string& name, const std::string& extension)
{
    if (extension.empty())
        return name;
    return name + "." + extension;
}

// Position of the "." that starts the last component's extension, or npos.
static size_t FindExtensionDot(const std::string& path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return std::string::npos;
    // A dot before the last slash belongs to a folder: "v1.2/readme" has no extension. A leading
    // dot does count, so ".profile" yields "profile".
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > dot)
        return std::string::npos;
    return dot;
}

std::string GetExtension(const std::string& path)
{
    const size_t dot = FindExtensionDot(path);
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string RemoveExtension(const std::string& path)
{
    const size_t dot = FindExtensionDot(path);
    return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string GetParentPath(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string GetFileName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> SplitString(const char* text, size_t length, char separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    // The extra turn at i == length flushes the last piece; testing it first keeps text[length]
    // from being read.
    for (size_t i = 0; i <= length; ++i)
    {
        if (i == length || text[i] == separator)
        {
            if (i > start)
                pieces.emplace_back(text + start, i - start);
            start = i + 1;
        }
    }
    return pieces;
}
