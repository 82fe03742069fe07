#pragma once

// Collects consecutive objects of one renderer kind drawn with one pass and
// the same channel bindings, and lets the kind's batch routine draw them
// together. Objects that cannot be batched, and a batch of one, are drawn
// through their own BaseRenderer::Render.

#include <vector>

#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/ChannelBindings.h"

class BaseRenderer;

struct BatchInstance
{
    Matrix4x4f worldMatrix;
    BaseRenderer* renderer = nullptr;
    int subsetIndex = 0;
    int matrixFlags = 0;
};

// A kind's batch routine: draws the instances, all of that kind, together.
typedef void RendererBatchRoutine(const BatchInstance* instances, int count, const ChannelBindings& channels);
// The mesh, sprite and particle renderers install theirs; a kind without
// one has each collected object drawn alone.
void SetRendererBatchRoutine(int rendererType, RendererBatchRoutine* routine);
RendererBatchRoutine* GetRendererBatchRoutine(int rendererType);

// The particle render mode whose particles are meshes: never batched.
enum
{
    kParticleRenderModeMesh = 4
};

class RendererBatcher
{
public:
    RendererBatcher();
    ~RendererBatcher();
    RendererBatcher(const RendererBatcher&) = delete;
    RendererBatcher& operator=(const RendererBatcher&) = delete;

    void Add(BaseRenderer& renderer, int subsetIndex, const ChannelBindings& channels,
             const Matrix4x4f& worldMatrix, int matrixFlags);
    void Flush();

    int GetCollectedCount() const { return int(m_Instances.size()); }

private:
    std::vector<BatchInstance, LabeledStlAllocator<BatchInstance, kMemTempAllocId>> m_Instances;
    ChannelBindings m_Channels;
    bool m_HasChannels = false;
    int m_RendererType = 0;
};
