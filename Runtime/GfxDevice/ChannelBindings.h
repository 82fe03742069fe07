#pragma once

#include <cstdint>

// Shader vertex inputs: 0 none, 1 position, 2 color, 3 normal, 4 unused,
// 5..12 texture coordinates 0..7.
enum VertexComponent
{
    kVertexCompNone = 0,
    kVertexCompVertex = 1,
    kVertexCompColor = 2,
    kVertexCompNormal = 3,
    kVertexCompTexCoord = 4,
    kVertexCompTexCoord0 = 5,
    kVertexCompTexCoord1 = 6,
    kVertexCompTexCoord7 = 12,
    kVertexCompCount = 29
};

// How a program's vertex inputs take the mesh channels.
class ChannelBindings
{
public:
    ChannelBindings();

    void Bind(int sourceChannel, int targetInput);
    void Unbind(int targetInput);
    bool Equals(const ChannelBindings& other) const;

    uint32_t GetSourceMap() const { return m_SourceMap; }
    uint32_t GetTargetMap() const { return m_TargetMap; }
    // The channel feeding the input, or -1.
    int GetSourceForTarget(int targetInput) const
    {
        return m_Channels[targetInput] == 255 ? -1 : m_Channels[targetInput];
    }
    bool IsDirectlyWired() const { return m_DirectlyWired; }

    // A fixed-function pass asks for the coordinates of texture units whose
    // texgen needs the position or the normal to come from that channel,
    // whatever feeds their inputs otherwise.
    void SetTexGenSources(bool fromPosition, bool fromNormal)
    {
        m_TexGenFromPosition = fromPosition;
        m_TexGenFromNormal = fromNormal;
    }
    bool FeedsTexGenFromPosition() const { return m_TexGenFromPosition; }
    bool FeedsTexGenFromNormal() const { return m_TexGenFromNormal; }

private:
    uint32_t m_SourceMap;
    uint32_t m_TargetMap;
    uint8_t m_Channels[kVertexCompCount];
    bool m_DirectlyWired;
    bool m_TexGenFromPosition = false;
    bool m_TexGenFromNormal = false;
};

// "VERTEX" 0, "NORMAL" 1, "COLOR" 2, "TEXCOORD" 3, "TEXCOORD1" 4,
// "TANGENT" 5, case-insensitive; -1 for any other name.
int GetVertexChannelFromSemantic(const char* name);
