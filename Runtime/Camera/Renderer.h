#pragma once

// The scene component behind every drawable of a game object (mesh,
// skinned-mesh, sprite and particle renderers derive from it): its
// materials, subset indices, static-batch root, sorting, its stored form,
// its registration in the renderer scene and its visibility messages.

#include <cstdint>
#include <string_view>
#include <vector>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/ListNode.h"

class LODGroup;
class Transform;

class Renderer : public Ardyn::Component, public BaseRenderer, public SceneRendererListener
{
    DECLARE_OBJECT_CLASS(Renderer, Ardyn::Component)

public:
    typedef std::vector<MaterialReference, LabeledStlAllocator<MaterialReference, kMemDynamicArrayId>> Materials;
    typedef std::vector<uint32_t, LabeledStlAllocator<uint32_t, kMemDynamicArrayId>> SubsetIndices;

    Renderer(MemoryLabel label, ObjectCreationMode mode, int rendererType);

    static void InitializeClass();
    static void CleanupClass();

    void OnLoaded(int mode) override;
    void CheckConsistency() override;
    void ResetFromContext() override;
    void OnEventMaskChanged(uint32_t mask) override;
    void Deactivate(int reason) override;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // Visibility, as the scene reports it.
    virtual void BecameVisible();
    virtual void BecameInvisible();
    // The kinds compute their local bounds into m_LocalAABB.
    virtual void RecomputeLocalBounds() {}
    virtual void UpdateSceneRegistration();

    // The BaseRenderer side.
    void RefreshTransform() override;
    void EnterVisibleSet() override { BecameVisible(); }
    void LeaveVisibleSet() override { BecameInvisible(); }
    int GetLayer() const override;
    int GetMaterialCount() const override { return int(m_Materials.size()); }
    MaterialReference GetMaterial(int index) const override;
    int GetSubsetIndex(int materialIndex) const override;
    void SetSceneHandle(SceneHandle handle) override { m_SceneHandle = handle; }

    void SetMaterialCount(int count);
    void SetMaterial(int index, MaterialReference material);
    virtual void SetSubsetIndex(int materialIndex, int subsetIndex);
    // No longer part of a static batch; the bounds are recomputed.
    void ClearSubsetIndices();
    const SubsetIndices& GetSubsetIndices() const { return m_SubsetIndices; }

    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool value);
    bool GetUseLightProbes() const { return m_UseLightProbes; }
    void SetUseLightProbes(bool value) { m_UseLightProbes = value; }
    void SetLightProbeAnchor(Transform* anchor);
    // Where the renderer takes its light-probe lighting: its anchor's world
    // position when it has one (a large or moving object lit as one point
    // of it), else the centre of its world bounds.
    Vector3f GetLightProbeSamplePosition(const AABB& worldBounds) const;
    bool GetRenderSwitch() const { return m_RenderSwitch; }
    void SetRenderSwitch(bool value);
    SceneHandle GetSceneHandle() const { return m_SceneHandle; }
    bool IsInScene() const { return m_SceneHandle != kInvalidSceneHandle; }

    int16_t GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int16_t order);
    uint32_t GetSortingLayerID() const { return m_SortingLayerID; }
    void SetSortingLayerID(uint32_t id);
    // The sorting layer of that name among the tag manager's; an unknown
    // name selects the default layer.
    void SetSortingLayerName(std::string_view name);
    int GetSortingLayerValue() const { return m_SortingLayerValue; }

    // The LOD group whose levels list the renderer, or none.
    LODGroup* GetLODGroup() const { return m_LODGroup; }
    void SetLODGroup(LODGroup* group) { m_LODGroup = group; }

    // The transform drawn with: the game object's, or the static batch root
    // (or the fallback transform) for statically batched renderers.
    Transform* GetRenderingTransform();

    // Whether the renderer may enter the scene at all (true unless a kind
    // says otherwise); takes effect at the next scene registration.
    void SetSceneEligible(bool eligible) { m_SceneEligible = eligible; }
    bool IsSceneEligible() const { return m_SceneEligible; }

    void SetTransformDirty() { m_TransformDirty = true; }
    void SetBoundsDirty();
    void SetPendingSceneUpdate(bool pending);
    // Refreshes every renderer queued since the last drain.
    static void UpdateAllPendingRenderers();

protected:
    ~Renderer() override;

private:
    bool ShouldBeInScene() const;
    void RemoveFromScene();
    void SynchronizeSubsetIndices();
    void UpdateSortingLayerValue();

    SceneHandle m_SceneHandle;
    ListNode<Renderer> m_PendingNode;
    Materials m_Materials;
    SubsetIndices m_SubsetIndices;
    PPtr<Transform> m_StaticBatchRoot;
    bool m_Enabled;
    bool m_RenderSwitch;
    bool m_SceneEligible = true;
    bool m_UseLightProbes;
    PPtr<Transform> m_LightProbeAnchor;
    uint32_t m_SortingLayerID;
    int16_t m_SortingOrder;
    int m_SortingLayerValue;
    LODGroup* m_LODGroup = nullptr;
};
