#pragma once

// Grows triangle strips over the adjacency of a triangle list and joins them
// into one strip with degenerate triangles.

#include <cstdint>

#include "Runtime/Core/dynamic_array.h"

// Per triangle its vertices and, per edge ({V0, V1}, {V0, V2}, {V1, V2}), the
// neighbour across it: -1, or the neighbour's triangle in bits 0-29 and the
// neighbour's own edge number in bits 30-31.
struct AdjacentTriangle
{
    uint32_t vertices[3];
    int32_t links[3];
};

class TriangleAdjacency
{
public:
    // False when an edge is shared by three or more triangles or a link
    // cannot be made; the adjacency is then empty.
    bool Build(uint32_t triangleCount, const uint16_t* indices16, const uint32_t* indices32);
    void Release();

    uint32_t GetTriangleCount() const { return uint32_t(m_Triangles.size()); }
    const AdjacentTriangle& GetTriangle(uint32_t index) const { return m_Triangles[index]; }

private:
    dynamic_array<AdjacentTriangle> m_Triangles = dynamic_array<AdjacentTriangle>(kMemTempAllocId);
};

// Integers appended four bytes at a time into chunks that double in size
// (the first 4,096 bytes), so growing never copies; Collapse copies them out
// once.
class ChunkedIntArray
{
public:
    ChunkedIntArray() = default;
    ~ChunkedIntArray() { Release(); }
    ChunkedIntArray(const ChunkedIntArray&) = delete;
    ChunkedIntArray& operator=(const ChunkedIntArray&) = delete;

    void Append(uint32_t value);
    uint32_t GetCount() const { return m_Count; }
    void Collapse(uint32_t* destination) const;
    void Release();

private:
    struct Chunk
    {
        uint32_t* values;
        uint32_t capacity;
        uint32_t used;
    };
    dynamic_array<Chunk> m_Chunks = dynamic_array<Chunk>(kMemTempAllocId);
    uint32_t m_Count = 0;
};

class Stripifier
{
public:
    // Builds the adjacency of triangleCount triangles, read from indices16
    // when given, else from indices32; releases anything from before.
    bool Init(uint32_t triangleCount, const uint16_t* indices16, const uint32_t* indices32);
    // Grows the strips and joins them: one strip of outLengths[0] indices.
    // The arrays stay valid until the next Init or destruction.
    bool Compute(uint32_t& outStripCount, const uint32_t*& outLengths, const uint32_t*& outIndices);

private:
    uint32_t ComputeBestStrip(uint32_t seed);
    uint32_t TrackStrip(uint32_t triangle, uint32_t first, uint32_t second, int flag, uint32_t* strip,
                        uint32_t* triangles);
    bool IsTagged(uint32_t triangle) const { return m_Tags[triangle] != 0 || m_TryTags[triangle] == m_Try; }
    void JoinStrips();

    TriangleAdjacency m_Adjacency;
    // 1 once a triangle is in a strip.
    dynamic_array<uint8_t> m_Tags = dynamic_array<uint8_t>(kMemTempAllocId);
    // The triangles a strip try has taken are marked with the try's number,
    // so that a try sees the real tags plus its own without copying them.
    dynamic_array<uint32_t> m_TryTags = dynamic_array<uint32_t>(kMemTempAllocId);
    uint32_t m_Try = 0;
    // Each try's strip and its triangles.
    dynamic_array<uint32_t> m_TryStrips[3] = {dynamic_array<uint32_t>(kMemTempAllocId),
                                              dynamic_array<uint32_t>(kMemTempAllocId),
                                              dynamic_array<uint32_t>(kMemTempAllocId)};
    dynamic_array<uint32_t> m_TryTriangles[3] = {dynamic_array<uint32_t>(kMemTempAllocId),
                                                 dynamic_array<uint32_t>(kMemTempAllocId),
                                                 dynamic_array<uint32_t>(kMemTempAllocId)};
    ChunkedIntArray m_StripLengths;
    ChunkedIntArray m_StripIndices;
    dynamic_array<uint32_t> m_SingleStrip = dynamic_array<uint32_t>(kMemTempAllocId);
    uint32_t m_SingleStripLength = 0;
};
