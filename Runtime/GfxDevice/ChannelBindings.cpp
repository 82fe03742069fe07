/*
 * Records which mesh channel feeds each shader input and turns semantic names into channel
 * numbers. Bind and Unbind change the byte table and the target mask together, and maintain a flag
 * that tells whether the bindings follow the default arrangement. The channel order is shared by
 * DefaultTargetOf and the name table, so the two must change together.
 */
#include "Runtime/GfxDevice/ChannelBindings.h"

#include <cstring>
#include <strings.h>

namespace
{
// The input each channel feeds in the default arrangement.
int DefaultTargetOf(int channel)
{
    static const int kDefault[6] = {kVertexCompVertex,    kVertexCompNormal,    kVertexCompColor,
                                    kVertexCompTexCoord0, kVertexCompTexCoord1, 7};
    return channel >= 0 && channel < 6 ? kDefault[channel] : -1;
}
} // namespace

ChannelBindings::ChannelBindings() : m_SourceMap(0), m_TargetMap(0), m_DirectlyWired(true)
{
    std::memset(m_Channels, 255, sizeof(m_Channels));
}

void ChannelBindings::Bind(int sourceChannel, int targetInput)
{
    if (targetInput != kVertexCompNone)
    {
        m_Channels[targetInput] = uint8_t(sourceChannel);
        m_TargetMap |= 1u << targetInput;
    }
    m_SourceMap |= 1u << sourceChannel;
    // Binding a channel to kVertexCompNone clears the flag too, since no default target is 0.
    if (m_DirectlyWired)
        m_DirectlyWired = DefaultTargetOf(sourceChannel) == targetInput;
}

void ChannelBindings::Unbind(int targetInput)
{
    m_TargetMap &= ~(1u << targetInput);
    m_Channels[targetInput] = 255;
    // Removing an input may take away the last pair that differed, so the flag is worked out again
    // from the whole table.
    m_DirectlyWired = true;
    for (int input = 0; input < kVertexCompCount; ++input)
        if (m_Channels[input] != 255 && DefaultTargetOf(m_Channels[input]) != input)
            m_DirectlyWired = false;
}

bool ChannelBindings::Equals(const ChannelBindings& other) const
{
    return m_SourceMap == other.m_SourceMap && m_TargetMap == other.m_TargetMap &&
           std::memcmp(m_Channels, other.m_Channels, sizeof(m_Channels)) == 0;
}

int GetVertexChannelFromSemantic(const char* name)
{
    static const char* const kNames[6] = {"VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TANGENT"};
    if (name == nullptr)
        return -1;
    for (int i = 0; i < 6; ++i)
        if (strcasecmp(name, kNames[i]) == 0)
            return i;
    return -1;
}
