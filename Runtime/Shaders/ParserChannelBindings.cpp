/*
 * Collects which mesh channel feeds each shader input during parsing and turns the result into the
 * device's ChannelBindings. BindParserChannel records a pair in the source table and both masks,
 * merging goes through it unchecked, and ConvertParserChannelBindings reads them back. It also
 * tells whether a sub-program's label belongs to another graphics API.
 */
#include "Runtime/Shaders/ParserChannelBindings.h"

#include <cstring>

#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Shaders/ShaderParseErrors.h"

namespace
{
// The trailing space in "gles " matters because labels are searched for the name as a substring:
// without it, "glesdesktop " would match as well.
const char* ApiName(int rendererType)
{
    switch (rendererType)
    {
    case 0:
        return "opengl";
    case 1:
        return "d3d9";
    case 2:
        return "d3d11";
    case 3:
        return "ps3";
    case 6:
        return "xbox360";
    case 8:
        return "gles ";
    case 9:
        return "flash";
    case 10:
        return "glesdesktop ";
    case 12:
        return "psp2";
    case 13:
        return "ps4";
    case 14:
        return "xboxone";
    default:
        return nullptr;
    }
}

// Sources outside 0 to 31 have no bit in the mask, and shifting by such an amount would be
// undefined.
void MarkSource(ParserChannelBindings& bindings, int source)
{
    if (source >= 0 && source < 32)
        bindings.sourceMask |= 1u << source;
}
} // namespace

bool IsSubProgramForOtherApi(int rendererType, const char* label)
{
    const char* name = ApiName(rendererType);
    if (label == nullptr || name == nullptr)
        return false;
    return std::strstr(label, name) == nullptr;
}

// Target 0 and targets 13 to 28 accept any source. The others are tied to particular channels:
// source 3 may feed target 5, but source 1 may not feed target 2.
bool IsValidChannelBinding(int source, int target, ShaderParseErrors* errors)
{
    const bool texCoordTarget = target >= 4 && target <= 12;
    const bool valid = target == 0 || (target >= 13 && target <= 28) || (source == 0 && target == 1) ||
                       (source == 1 && target == 3) || (source == 2 && target == 2) ||
                       ((source == 3 || source == 4 || source == 5) && texCoordTarget);
    if (!valid && errors != nullptr)
        AddShaderParseError(*errors, FormatString("Invalid channel binding (%d to %d)", source, target), 0,
                            false);
    return valid;
}

void BindParserChannel(ParserChannelBindings& bindings, int source, int target, bool check,
                       ShaderParseErrors* errors)
{
    if (check && !IsValidChannelBinding(source, target, errors))
        return;
    // An unknown mesh channel (from a compiled sub-program, unchecked) feeds
    // nothing: marking its input would hand the device an input bound to no
    // channel.
    if (source < 0)
        return;
    // Target 0 is the empty input: it gets no table entry, and only the source is marked.
    if (target > 0 && target < ParserChannelBindings::kTargetCount)
    {
        bindings.source[target] = source;
        bindings.targetMask |= 1u << target;
    }
    MarkSource(bindings, source);
}

// Where both sides bind the same target, the incoming source replaces the destination's.
void MergeParserChannelBindings(ParserChannelBindings& destination, const ParserChannelBindings& source)
{
    for (int target = 0; target < ParserChannelBindings::kTargetCount; ++target)
        if (source.source[target] != -1)
            BindParserChannel(destination, source.source[target], target, false, nullptr);
}

ChannelBindings ConvertParserChannelBindings(const ParserChannelBindings& bindings)
{
    ChannelBindings result;
    uint32_t boundSources = 0;
    for (int target = 1; target < ParserChannelBindings::kTargetCount; ++target)
    {
        const int source = bindings.source[target];
        if ((bindings.targetMask & (1u << target)) == 0 || source < 0 || source > 254)
            continue;
        result.Bind(source, target);
        if (source < 32)
            boundSources |= 1u << source;
    }
    // Sources bound only to the empty input are marked without an input.
    for (int source = 0; source < 32; ++source)
        if ((bindings.sourceMask & (1u << source)) != 0 && (boundSources & (1u << source)) == 0)
            result.Bind(source, 0);
    return result;
}
