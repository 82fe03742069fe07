#pragma once

// What every drawable offers to culling and the render loops: its world
// matrix and bounds, lightmap index and tiling, shadow switches, visibility
// and sorting key, and the operations they call. Renderer components and
// one-frame renderers implement it.

#include <cstdint>

#include "Runtime/Camera/StoredReference.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"

class ChannelBindings;
class RendererPropertyBlock;

typedef int SceneHandle;
enum
{
    kInvalidSceneHandle = -1
};

enum RendererType
{
    kRendererMesh = 1,
    kRendererSkinnedMesh = 2,
    kRendererCloth = 3,
    kRendererSprite = 4,
    kRendererParticleSystem = 8,
    kRendererMeshIntermediate = 9
};

enum
{
    kNoLightmapIndex = 255,
    // Indices below this one are lightmaps; 254 keeps a slot without one.
    kLightmapIndexLimit = 254
};

class BaseRenderer
{
public:
    explicit BaseRenderer(int rendererType);
    virtual ~BaseRenderer();
    BaseRenderer(const BaseRenderer&) = delete;
    BaseRenderer& operator=(const BaseRenderer&) = delete;

    // Draws one subset with the pass already set up.
    virtual void Render(int subsetIndex, const ChannelBindings& channels) = 0;
    // World matrix, world bounds, inverse scale and transform type from the
    // transform (and local bounds when they are dirty).
    virtual void RefreshTransform() = 0;
    virtual void EnterVisibleSet() { m_IsVisibleInScene = true; }
    virtual void LeaveVisibleSet() { m_IsVisibleInScene = false; }
    virtual int GetLayer() const = 0;
    virtual float GetSortDistanceBias() const { return 0.0f; }
    virtual int GetMaterialCount() const = 0;
    virtual MaterialReference GetMaterial(int index) const = 0;
    virtual int GetSubsetIndex(int materialIndex) const { return materialIndex; }
    virtual int GetStaticBatchIndex() const { return 0; }
    virtual uint32_t GetMeshSortKey() const { return 0; }
    // The particle renderer's render mode; 0 for every other kind.
    virtual int GetRenderMode() const { return 0; }

    // Refreshes the transform state when it is dirty.
    const AABB& GetWorldAABB();
    const Matrix4x4f& GetWorldMatrix() const { return m_WorldMatrix; }
    const AABB& GetLocalAABB() const { return m_LocalAABB; }
    float GetInverseScale() const { return m_InverseScale; }
    int GetTransformType() const { return m_TransformType; }
    bool IsTransformDirty() const { return m_TransformDirty; }
    bool IsBoundsDirty() const { return m_BoundsDirty; }
    // The state culling copies, refreshed first when dirty.
    void RefreshIfDirty();

    int GetRendererType() const { return m_RendererType; }
    int GetLightmapIndex() const { return m_LightmapIndex; }
    int GetLightmapIndexSigned() const { return m_LightmapIndex == kNoLightmapIndex ? -1 : m_LightmapIndex; }
    // -1 stores "none"; above 255 stores "none" with an error.
    void SetLightmapIndexSigned(int index);
    bool UsesLightmap() const { return m_LightmapIndex < kLightmapIndexLimit; }
    bool HasLightmapSlot() const { return m_LightmapIndex != kNoLightmapIndex; }
    const Vector4f& GetLightmapTilingOffset() const { return m_LightmapTilingOffset; }
    void SetLightmapTilingOffset(const Vector4f& value) { m_LightmapTilingOffset = value; }
    bool GetCastShadows() const { return m_CastShadows; }
    void SetCastShadows(bool value) { m_CastShadows = value; }
    bool GetReceiveShadows() const { return m_ReceiveShadows; }
    void SetReceiveShadows(bool value) { m_ReceiveShadows = value; }
    bool IsVisibleInScene() const { return m_IsVisibleInScene; }
    uint32_t GetSortingKey() const { return m_SortingKey; }
    uint32_t GetCustomPropertiesHash() const { return m_CustomPropertiesHash; }

    // The renderer's own overrides of shader properties (animated material
    // values), or null; the shared material never changes.
    RendererPropertyBlock* GetCustomProperties() const { return m_CustomProperties; }
    RendererPropertyBlock& GetOrCreateCustomProperties();
    void ClearCustomProperties();
    // The hash the loops compare before batching (0 without overrides).
    void ComputePropertyBlockHash();
    // Makes the overrides (or none) the ones the next passes read.
    void ApplyCustomPropertiesToMaterial() const;
    // The light-probe cell where the renderer's last probe search ended
    // (-1 none yet).
    int GetLastLightProbeCell() const { return m_LastLightProbeCell; }
    void SetLastLightProbeCell(int cell) { m_LastLightProbeCell = cell; }

protected:
    // (order << 16) | 16-bit layer value.
    void SetSortingKey(int16_t order, int layerValue);

    Vector4f m_LightmapTilingOffset;
    uint8_t m_RendererType;
    uint8_t m_LightmapIndex;
    bool m_CastShadows;
    bool m_ReceiveShadows;
    bool m_IsVisibleInScene;
    bool m_TransformDirty;
    bool m_BoundsDirty;
    Matrix4x4f m_WorldMatrix;
    AABB m_WorldAABB;
    AABB m_LocalAABB;
    float m_InverseScale;
    int m_TransformType;
    uint32_t m_CustomPropertiesHash;
    uint32_t m_SortingKey;
    RendererPropertyBlock* m_CustomProperties = nullptr;
    int m_LastLightProbeCell = -1;
};
