/*
 * Keeps the state renderers share: transform and bounds refreshed on demand, a lightmap slot, a
 * packed sorting key and optional overrides of shader properties. Derived classes supply the
 * refresh itself.
 */
#include "Runtime/Camera/BaseRenderer.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Shaders/RendererPropertyBlock.h"

BaseRenderer::BaseRenderer(int rendererType)
    : m_LightmapTilingOffset(1, 1, 0, 0), m_RendererType(uint8_t(rendererType)), m_LightmapIndex(kNoLightmapIndex),
      m_CastShadows(true), m_ReceiveShadows(true), m_IsVisibleInScene(false), m_TransformDirty(true),
      m_BoundsDirty(true), m_WorldAABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)),
      m_LocalAABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)), m_InverseScale(1.0f), m_TransformType(0),
      m_CustomPropertiesHash(0), m_SortingKey(0)
{
    m_WorldMatrix.SetIdentity();
}

BaseRenderer::~BaseRenderer()
{
    ClearCustomProperties();
}

RendererPropertyBlock& BaseRenderer::GetOrCreateCustomProperties()
{
    if (m_CustomProperties == nullptr)
        m_CustomProperties = ARDYN_NEW(RendererPropertyBlock, kMemDynamicArray)();
    return *m_CustomProperties;
}

void BaseRenderer::ClearCustomProperties()
{
    // The active overrides are held as a bare pointer, so they are reset before the block they
    // point to is deleted.
    if (GetActiveRendererProperties() == m_CustomProperties)
        SetActiveRendererProperties(nullptr);
    ARDYN_DELETE(m_CustomProperties, kMemDynamicArray);
    m_CustomProperties = nullptr;
    m_CustomPropertiesHash = 0;
}

void BaseRenderer::ComputePropertyBlockHash()
{
    // Later changes to the block do not update the stored hash, so this has to run again after
    // them.
    m_CustomPropertiesHash = m_CustomProperties != nullptr ? m_CustomProperties->ComputeHash() : 0;
}

void BaseRenderer::ApplyCustomPropertiesToMaterial() const
{
    SetActiveRendererProperties(m_CustomProperties);
}

void BaseRenderer::RefreshIfDirty()
{
    if (m_TransformDirty || m_BoundsDirty)
    {
        // One refresh serves both flags. They are cleared only afterwards, so RefreshTransform can
        // still see which one was set.
        RefreshTransform();
        m_TransformDirty = false;
        m_BoundsDirty = false;
    }
}

const AABB& BaseRenderer::GetWorldAABB()
{
    RefreshIfDirty();
    return m_WorldAABB;
}

void BaseRenderer::SetLightmapIndexSigned(int index)
{
    if (index > 255)
    {
        ErrorString("Lightmap index must be less than 256");
        m_LightmapIndex = kNoLightmapIndex;
        return;
    }
    m_LightmapIndex = index < 0 ? uint8_t(kNoLightmapIndex) : uint8_t(index);
}

void BaseRenderer::SetSortingKey(int16_t order, int layerValue)
{
    // The 16-bit casts keep a negative value from spreading its sign bits into the other half:
    // order 1 with layer -1 gives 0x0001FFFF.
    m_SortingKey = (uint32_t(uint16_t(order)) << 16) | uint32_t(uint16_t(layerValue));
}
