#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"

class VBO;

// What a skinned mesh gives the device to skin it on the GPU: its vertex
// count, which channels are skinned (bit 0 position, bit 1 normal, bit 5
// tangent), the source stride, the buffer the result goes to and the bones
// each vertex blends (1, 2 or 4).
class GPUSkinningInfo
{
public:
    virtual ~GPUSkinningInfo() {}

    virtual int GetVertexCount() const { return m_VertexCount; }
    virtual uint32_t GetChannelMap() const { return m_ChannelMap; }
    virtual int GetStride() const { return m_Stride; }
    virtual VBO* GetDestVBO() const { return m_DestVBO; }
    virtual int GetBonesPerVertex() const { return m_BonesPerVertex; }
    virtual void SetVertexCount(int count) { m_VertexCount = count; }
    virtual void SetChannelMap(uint32_t map) { m_ChannelMap = map; }
    virtual void SetStride(int stride) { m_Stride = stride; }
    virtual void SetDestVBO(VBO* vbo) { m_DestVBO = vbo; }
    virtual void SetBonesPerVertex(int bones) { m_BonesPerVertex = bones; }

    // The mesh's vertices (position, then normal and tangent when mapped,
    // stride bytes apart) and bone influences (4: four weights then four
    // indices; 2: two and two; 1: one index).
    virtual void UpdateSourceData(const void* vertices, const void* influences, bool dirty) = 0;
    // Bone matrices, column-major 4x4.
    virtual void UpdateSourceBones(int boneCount, const Matrix4x4f* matrices) = 0;
    // Queues the mesh; the last one of the frame runs the queue.
    virtual void SkinMesh(bool last) = 0;

protected:
    int m_VertexCount = 0;
    uint32_t m_ChannelMap = 0;
    int m_Stride = 0;
    VBO* m_DestVBO = nullptr;
    int m_BonesPerVertex = 4;
};
