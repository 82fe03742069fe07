/*
 * Maps tag strings to small integer IDs and turns render queue text into queue numbers. The
 * registry is one static map shared by the ID functions, while ParseRenderQueue works only from
 * its constant table.
 */
#include "Runtime/Shaders/ShaderTags.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "Runtime/Core/StringUtilities.h"

namespace
{
struct CompareTags
{
    bool operator()(const std::string& a, const std::string& b) const { return CompareIgnoreCase(a, b) < 0; }
};

std::map<std::string, ShaderTagID, CompareTags>& Tags()
{
    static std::map<std::string, ShaderTagID, CompareTags> tags;
    return tags;
}

struct NamedQueue
{
    const char* name;
    int value;
};

const NamedQueue kNamedQueues[] = {
    {"BACKGROUND", kBackgroundQueue},   {"GEOMETRY", kGeometryQueue}, {"ALPHATEST", kAlphaTestQueue},
    {"TRANSPARENT", kTransparentQueue}, {"OVERLAY", kOverlayQueue},
};
} // namespace

ShaderTagID GetShaderTagID(const char* text)
{
    auto& tags = Tags();
    std::string key(text != nullptr ? text : "");
    auto found = tags.find(key);
    if (found != tags.end())
        return found->second;
    // The size is read before the insertion, so the first string gets 0 and the second 1. Null
    // text shares the entry of the empty string.
    const ShaderTagID id = ShaderTagID(tags.size());
    tags.emplace(std::move(key), id);
    return id;
}

const char* GetShaderTagName(ShaderTagID id)
{
    // The map is ordered by text, so finding an ID walks the entries. The returned pointer is
    // valid until ClearShaderTags.
    for (const auto& entry : Tags())
        if (entry.second == id)
            return entry.first.c_str();
    return "<unknown tag>";
}

void ClearShaderTags()
{
    Tags().clear();
}

bool ParseRenderQueue(const char* value, int& outQueue)
{
    std::string upper(value != nullptr ? value : "");
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    for (const NamedQueue& queue : kNamedQueues)
    {
        const size_t nameLength = std::strlen(queue.name);
        if (upper.size() < nameLength || upper.compare(0, nameLength, queue.name) != 0)
            continue;
        if (upper.size() == nameLength)
        {
            outQueue = queue.value;
            return true;
        }
        const char* rest = upper.c_str() + nameLength;
        char* end = nullptr;
        const long offset = std::strtol(rest, &end, 10);
        // With no digits after the name, end equals rest and the search goes on. "Overlay+5abc"
        // gives 4005, since text after the number is ignored.
        if (end != rest)
        {
            outQueue = queue.value + int(offset);
            return true;
        }
    }
    return false;
}
