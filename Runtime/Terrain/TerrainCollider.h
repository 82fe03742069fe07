#pragma once

#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Physics/Collider.h"

class TerrainData;

// The physical surface of a terrain: a kit height-field shape over the height
// field its terrain data's heightmap owns, at the terrain object's position
// with the world axes (the object's rotation and scale never reach the kit).
// While it has a shape the collider sits on the heightmap's collider list, so
// a rebuilt height field rebuilds it; with tree colliders on, every tree whose
// prefab has a capsule collider also gets a static upright capsule, made when
// the game runs. The terrain data's destruction drops the shape.
class TerrainCollider : public Collider
{
    DECLARE_OBJECT_CLASS(TerrainCollider, Collider)
public:
    TerrainCollider(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();
    bool SupportsMaterial() const override { return false; }
    void CreateShape(Rigidbody* ignore) override;
    void OnScaleChanged() override {}
    void DestroyShape() override;
    void OnTransformChanged(int mask) override;
    void SyncGlobalPose() override;

    // Drops the shape when the flags say the terrain data goes.
    void OnTerrainChanged(int flags);

    PPtr<TerrainData> GetTerrainData() const { return m_TerrainData; }
    // Rebuilds the shape for the new asset (when the collider is active).
    void SetTerrainData(PPtr<TerrainData> terrainData);
    bool GetCreateTreeColliders() const { return m_CreateTreeColliders; }
    void SetCreateTreeColliders(bool create);
    // The kit shapes of the tree capsules this collider made.
    const dynamic_array<NxShape*>& GetTreeShapes() const { return m_TreeShapes; }
    bool IsOnHeightmapList() const { return m_ColliderNode.IsInList(); }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~TerrainCollider() override;

private:
    void CreateTreeColliders(TerrainData& terrainData);
    void ReleaseTreeActors();

    PPtr<TerrainData> m_TerrainData;
    bool m_CreateTreeColliders;
    ListNode<Collider> m_ColliderNode;
    dynamic_array<NxShape*> m_TreeShapes;
};
