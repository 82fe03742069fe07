/*
 * Builds the physics shapes of a terrain: one height-field shape for the ground and, while the
 * game runs, static capsules for its trees. CreateShape starts by tearing down whatever an earlier
 * call made, so a change of data or option is handled by calling it again. It registers the game
 * object as a user of the terrain data and links this collider into the heightmap's list. When the
 * terrain data is destroyed, its message arrives at OnTerrainChanged, which drops the shapes while
 * the heightmap still exists.
 */
#include "Runtime/Terrain/TerrainCollider.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Log.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Player/ModuleInterfaces/ITerrainManager.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainTransfer.h"
#include "Runtime/Terrain/TreeDatabase.h"

namespace
{
void HandleTerrainChanged(Object* receiver, int, MessageData& data)
{
    static_cast<TerrainCollider*>(receiver)->OnTerrainChanged(int(data.value));
}
} // namespace

TerrainCollider::TerrainCollider(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_CreateTreeColliders(true), m_ColliderNode(this), m_TreeShapes(kMemPhysics)
{
}

TerrainCollider::~TerrainCollider()
{
    // The capsules' userData points at this collider and the heightmap's list holds its node, so
    // both must go before it does.
    ReleaseTreeActors();
    m_ColliderNode.RemoveFromList();
}

void TerrainCollider::InitializeClass()
{
    RegisterClassMessage(kClassID, kTerrainChanged, HandleTerrainChanged, MessageData::kMessageDataInt);
}

template <class TransferFunction> void TerrainCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_TerrainData, "m_TerrainData");
    transfer.Transfer(m_CreateTreeColliders, "m_CreateTreeColliders");
}

void TerrainCollider::CreateShape(Rigidbody* ignore)
{
    // Also leaves the collider without shapes when one of the checks below returns early.
    TerrainCollider::DestroyShape();
    TerrainData* terrainData = ResolveTerrainReference(m_TerrainData);
    ITerrainManager* terrains = GetITerrainManager();
    if (terrainData == nullptr || terrains == nullptr)
        return;
    Heightmap& heightmap = terrainData->GetHeightmap();
    auto* heightField = static_cast<NxHeightField*>(terrains->GetPhysicsHeightField(heightmap));
    if (heightField == nullptr)
        return;
    // The asset tells its users when it goes.
    if (Ardyn::GameObject* gameObject = GetGameObject())
        terrainData->AddUser(gameObject->GetInstanceID());

    const Vector3f& scale = heightmap.GetScale();
    NxHeightFieldShapeDesc desc;
    desc.heightField = heightField;
    // A sample of 32766 stands scale.y above the terrain's origin: with scale.y at 600 one step is
    // about 0.018.
    desc.heightScale = scale.y / 32766.0f;
    desc.rowScale = scale.x;
    desc.columnScale = scale.z;
    // The samples carry the low 7 bits of the material index.
    desc.materialIndexHighBits = NxU16(terrains->GetPhysicsMaterialIndex(heightmap) >> 7);
    desc.holeMaterial = 1;
    desc.meshFlags = NX_MESH_SMOOTH_SPHERE_COLLISIONS;
    FinishCreateShape(desc, true, ignore);
    if (m_Shape == nullptr)
        return;
    heightmap.GetColliders().push_front(m_ColliderNode);
    if (m_CreateTreeColliders && IsGameRunning())
        CreateTreeColliders(*terrainData);
}

void TerrainCollider::CreateTreeColliders(TerrainData& terrainData)
{
    NxScene* scene = GetPhysicsScene();
    ITerrainManager* terrains = GetITerrainManager();
    Ardyn::GameObject* gameObject = GetGameObject();
    Transform* transform = GetOwnTransform();
    if (scene == nullptr || terrains == nullptr || gameObject == nullptr || transform == nullptr)
        return;
    TreeDatabase& trees = terrainData.GetTreeDatabase();
    dynamic_array<TreePrototype>& prototypes = trees.GetTreePrototypes();

    NxCapsuleShapeDesc capsule;
    capsule.materialIndex = GetMaterialIndex();
    capsule.userData = this;
    NxActorDesc actorDesc;
    actorDesc.body = nullptr;
    // The descriptor keeps a pointer to capsule, so the sizes and group set in the loop below
    // reach each createActor call.
    actorDesc.shapes.push_back(&capsule);
    actorDesc.group = ContactReportGroup(gameObject->GetEventMask());

    const Vector3f origin = transform->GetPosition();
    const Vector3f size = terrains->GetHeightmapSize(terrainData.GetHeightmap());
    for (const TreeInstance& tree : trees.GetInstances())
    {
        // Trees that name no existing prototype, or whose prefab is gone or has no capsule
        // collider, are passed over without an error.
        if (tree.index < 0 || size_t(tree.index) >= prototypes.size())
            continue;
        Ardyn::GameObject* prefab = ResolveTerrainReference(prototypes[tree.index].prefab);
        if (prefab == nullptr)
            continue;
        auto* source = static_cast<CapsuleCollider*>(prefab->GetComponentOfClass(ClassID::CapsuleCollider));
        if (source == nullptr)
            continue;
        // Tree positions are fractions of the terrain's size: with the origin at x = 100, a size
        // of 500 and a position of 0.25, the tree's base is at x = 225.
        const Vector3f base(origin.x + tree.position.x * size.x, origin.y + tree.position.y * size.y,
                            origin.z + tree.position.z * size.z);
        // The source height spans the whole capsule, while the kit wants the distance between its
        // two end-sphere centres, so two radii come off. Height 4 and radius 0.5 with scales 1.5
        // and 2 give 6 and 1, and so a kit height of 4. A capsule wider than tall would come out
        // negative and is held at 1e-5, almost a sphere.
        const float height = std::max(1e-5f, std::fabs(tree.heightScale * source->GetHeight()));
        const float radius = std::fabs(tree.widthScale) * source->GetRadius();
        capsule.radius = std::max(1e-5f, radius);
        capsule.height = std::max(1e-5f, height - 2 * radius);
        capsule.group = NxU16(prefab->GetLayer());
        // Always upright along world Y, whatever the prefab's axis and pose.
        const Vector3f& centre = source->GetCenter();
        const Vector3f position = base + Vector3f(centre.x * tree.widthScale, centre.y * tree.heightScale,
                                                  centre.z * tree.widthScale);
        actorDesc.globalPose = PoseToKit(position, Quaternionf::identity());
        NxActor* actor = scene->createActor(actorDesc);
        if (actor == nullptr)
        {
            // Tree capsules are all or nothing: one failure releases those already made, while the
            // ground shape stays.
            ErrorString("Could not create tree colliders. Maybe there are more Trees then PhysX can handle?");
            ReleaseTreeActors();
            return;
        }
        // Each actor has this one shape, and ReleaseTreeActors finds the actor again through it.
        m_TreeShapes.push_back(actor->getShapes()[0]);
    }
}

void TerrainCollider::ReleaseTreeActors()
{
    NxScene* scene = GetPhysicsScene();
    if (scene != nullptr)
    {
        for (NxShape* shape : m_TreeShapes)
            scene->releaseActor(shape->getActor());
    }
    m_TreeShapes.clear();
}

void TerrainCollider::DestroyShape()
{
    Collider::DestroyShape();
    ReleaseTreeActors();
    m_ColliderNode.RemoveFromList();
}

void TerrainCollider::OnTransformChanged(int mask)
{
    Collider::OnTransformChanged(mask);
    if (m_Shape != nullptr)
        TerrainCollider::SyncGlobalPose();
}

void TerrainCollider::SyncGlobalPose()
{
    Transform* transform = GetOwnTransform();
    if (m_Shape == nullptr || transform == nullptr)
        return;
    m_Shape->getActor().setGlobalPose(PoseToKit(transform->GetPosition(), Quaternionf::identity()));
}

void TerrainCollider::OnTerrainChanged(int flags)
{
    if (flags == TerrainData::kChangedWillBeDestroyed)
        DestroyShape();
}

void TerrainCollider::SetTerrainData(PPtr<TerrainData> terrainData)
{
    m_TerrainData = terrainData;
    // An inactive collider only stores the reference. An active one is rebuilt, and a reference
    // that does not resolve leaves it without a shape.
    if (IsActiveAndEnabled())
        CreateShape(nullptr);
}

void TerrainCollider::SetCreateTreeColliders(bool create)
{
    m_CreateTreeColliders = create;
    if (IsActiveAndEnabled())
        CreateShape(nullptr);
}

IMPLEMENT_OBJECT_CLASS(TerrainCollider, &TerrainCollider::InitializeClass)
