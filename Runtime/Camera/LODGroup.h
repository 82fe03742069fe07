#pragma once

// A game object's renderers grouped into up to 8 levels of detail, each with
// a screen-relative height threshold. While enabled and active the group is
// registered with the LOD group manager, and every renderer of its levels
// carries the group's index and a level bit mask in its scene node, which
// culling compares with the level chosen per camera.

#include <vector>

#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/PPtr.h"

class Renderer;

class LODGroup : public Ardyn::Component
{
    DECLARE_OBJECT_CLASS(LODGroup, Ardyn::Component)

public:
    struct LODRenderer
    {
        PPtr<Renderer> renderer;

        static const char* GetTypeString() { return "LODRenderer"; }
        template <class TransferFunction> void Transfer(TransferFunction& transfer);
    };
    struct LOD
    {
        float screenRelativeHeight = 0.0f;
        std::vector<LODRenderer> renderers;

        static const char* GetTypeString() { return "LOD"; }
        template <class TransferFunction> void Transfer(TransferFunction& transfer);
    };
    typedef std::vector<LOD> LODs;

    LODGroup(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();
    static void CleanupClass();

    void OnLoaded(int mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void ResetFromContext() override;
    void Deactivate(int reason) override;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    void Register();
    void Unregister();
    void RegisterRenderers();
    // The manager moved the group.
    void SetLODGroupIndex(int index);
    int GetLODGroupIndex() const { return m_LODGroupIndex; }
    // This group's index and the bits of every level that lists the renderer.
    void GetIndexAndLevelBits(const Renderer& renderer, int& index, uint32_t& bits) const;
    // A destroyed renderer leaves the registered list.
    void RemoveRenderer(Renderer& renderer);
    void OnTransformChanged(int changes);

    const LODs& GetLODs() const { return m_LODs; }
    void SetLODs(const LODs& lods);
    const Vector3f& GetLocalReferencePoint() const { return m_LocalReferencePoint; }
    void SetLocalReferencePoint(const Vector3f& point) { m_LocalReferencePoint = point; }
    float GetSize() const { return m_Size; }
    void SetSize(float size) { m_Size = size; }
    float GetScreenRelativeTransitionHeight() const { return m_ScreenRelativeTransitionHeight; }
    void SetScreenRelativeTransitionHeight(float height) { m_ScreenRelativeTransitionHeight = height; }
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    int GetRegisteredRendererCount() const { return int(m_Renderers.size()); }

protected:
    ~LODGroup() override;

private:
    void ComputeWorldPlacement(Vector3f& point, float& size);

    Vector3f m_LocalReferencePoint;
    float m_Size;
    float m_ScreenRelativeTransitionHeight;
    LODs m_LODs;
    bool m_Enabled;

    int m_LODGroupIndex = -1;
    std::vector<Renderer*, LabeledStlAllocator<Renderer*, kMemDynamicArrayId>> m_Renderers;
};
