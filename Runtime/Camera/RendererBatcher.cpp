/*
 * Draws renderers in the order they are added, merging neighbours that share channel bindings and
 * renderer type. Add either collects an instance or draws it at once; Flush hands the collected
 * ones to their type's routine in gRoutines and empties the list. Collected instances are drawn
 * with the device state at the time of the Flush, so a caller flushes before changing the pass,
 * and the renderers must live until then. The destructor flushes what remains.
 */
#include "Runtime/Camera/RendererBatcher.h"

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
// Indexed by renderer type; the batchable types are all below this.
const int kRoutineCount = 16;
RendererBatchRoutine* gRoutines[kRoutineCount] = {};

bool IsBatchableType(const BaseRenderer& renderer)
{
    switch (renderer.GetRendererType())
    {
    case kRendererMesh:
    case kRendererSprite:
        return true;
    case kRendererParticleSystem:
        return renderer.GetRenderMode() != kParticleRenderModeMesh;
    default:
        return false;
    }
}

void DrawAlone(const BatchInstance& instance, const ChannelBindings& channels)
{
    GetGfxDevice().SetWorldMatrixAndFlags(instance.worldMatrix, unsigned(instance.matrixFlags));
    instance.renderer->Render(instance.subsetIndex, channels);
}
} // namespace

void SetRendererBatchRoutine(int rendererType, RendererBatchRoutine* routine)
{
    if (rendererType >= 0 && rendererType < kRoutineCount)
        gRoutines[rendererType] = routine;
}

RendererBatchRoutine* GetRendererBatchRoutine(int rendererType)
{
    // A type outside 0 to 15 gives null, which Flush treats like a type without a routine: its
    // instances are drawn one by one.
    return rendererType >= 0 && rendererType < kRoutineCount ? gRoutines[rendererType] : nullptr;
}

RendererBatcher::RendererBatcher()
{
    m_Instances.reserve(128);
}

RendererBatcher::~RendererBatcher()
{
    Flush();
}

void RendererBatcher::Add(BaseRenderer& renderer, int subsetIndex, const ChannelBindings& channels,
                          const Matrix4x4f& worldMatrix, int matrixFlags)
{
    const int type = renderer.GetRendererType();
    if (!m_HasChannels || !m_Channels.Equals(channels) || m_RendererType != type)
    {
        // Must come before the assignments, because it draws with the old m_Channels and
        // m_RendererType. After two meshes, adding a sprite first draws both meshes as a batch of
        // 2, then starts over for the sprite.
        Flush();
        m_Channels = channels;
        m_HasChannels = true;
        m_RendererType = type;
    }
    BatchInstance instance;
    instance.worldMatrix = worldMatrix;
    instance.renderer = &renderer;
    instance.subsetIndex = subsetIndex;
    instance.matrixFlags = matrixFlags;

    const GfxDevice& device = GetGfxDevice();
    const bool deviceBatches = !device.AnyUnitNeedsPositionTexGen() && !device.AnyUnitNeedsNormalTexGen();
    const bool hasPosition = (channels.GetTargetMap() & (1u << kVertexCompVertex)) != 0;
    if (deviceBatches && hasPosition && IsBatchableType(renderer))
    {
        m_Instances.push_back(instance);
        return;
    }
    // What was collected before draws first, keeping the objects' order.
    if (!m_Instances.empty())
    {
        Flush();
        // Flush has reset these three, so they are set again; the next Add with the same channels
        // and type then finds a match.
        m_Channels = channels;
        m_HasChannels = true;
        m_RendererType = type;
    }
    DrawAlone(instance, channels);
}

void RendererBatcher::Flush()
{
    if (m_Instances.size() == 1)
        DrawAlone(m_Instances[0], m_Channels);
    else if (!m_Instances.empty())
    {
        if (RendererBatchRoutine* routine = GetRendererBatchRoutine(m_RendererType))
            routine(m_Instances.data(), int(m_Instances.size()), m_Channels);
        else
        {
            for (const BatchInstance& instance : m_Instances)
                DrawAlone(instance, m_Channels);
        }
    }
    m_Instances.clear();
    m_HasChannels = false;
    m_RendererType = 0;
}
