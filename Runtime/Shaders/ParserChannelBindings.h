#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/ChannelBindings.h"

class ShaderParseErrors;

// Mesh channels bound to shader inputs while shader text is parsed: the
// source channel per target input (0-28), -1 when unbound.
struct ParserChannelBindings
{
    enum
    {
        kTargetCount = 29
    };
    int source[kTargetCount];
    uint32_t targetMask = 0;
    uint32_t sourceMask = 0;

    ParserChannelBindings()
    {
        for (int& entry : source)
            entry = -1;
    }
    bool IsEmpty() const { return targetMask == 0 && sourceMask == 0; }
};

// True when the label does not name the renderer's graphics API (labels of
// renderers without a name are never for another API).
bool IsSubProgramForOtherApi(int rendererType, const char* label);
// Adds "Invalid channel binding (s to t)" to the errors when the mesh
// channel cannot feed the input.
bool IsValidChannelBinding(int source, int target, ShaderParseErrors* errors);
// With check, an invalid pair is reported and ignored.
void BindParserChannel(ParserChannelBindings& bindings, int source, int target, bool check,
                       ShaderParseErrors* errors);
void MergeParserChannelBindings(ParserChannelBindings& destination, const ParserChannelBindings& source);
ChannelBindings ConvertParserChannelBindings(const ParserChannelBindings& bindings);
