/*
 * Keeps a collider's single kit shape matched to its component state. A subclass fills a shape
 * descriptor, and FinishCreateShape puts it on the actor of the body found by
 * FindAttachedRigidbody or, without one, on a static actor made for it alone. Later code tells the
 * two cases apart by the actor's userData: it holds the body, or null on a static actor. Release,
 * pose updates and contact groups all branch on that. Class messages and setters then either
 * change the live shape in place or destroy and rebuild it.
 */
#include "Runtime/Physics/Collider.h"

#include <cmath>
#include <limits>
#include <string>

#include "Runtime/Core/Log.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
const char* const kCouldNotCreateActor =
    "Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?";

void HandleLayersChanged(Object* receiver, int, MessageData&)
{
    static_cast<Collider*>(receiver)->OnLayersChanged();
}

void HandleForceRecreate(Object* receiver, int, MessageData&)
{
    static_cast<Collider*>(receiver)->OnForceRecreate();
}

void HandleTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<Collider*>(receiver)->OnTransformChanged(data.GetInt());
}
} // namespace

Collider::Collider(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Shape(nullptr), m_IsTrigger(false), m_Enabled(true)
{
}

Collider::~Collider()
{
    // The qualified call names the version that runs here: the subclass part is already gone, so
    // an override could not be reached. Without a shape it does nothing.
    Collider::DestroyShape();
}

void Collider::InitializeClass()
{
    // The layer and recreate messages carry no data. The transform message carries its change mask
    // as an int, which its handler reads with GetInt.
    RegisterClassMessage(kClassID, kLayersChanged, HandleLayersChanged, 0);
    RegisterClassMessage(kClassID, kForceRecreateCollider, HandleForceRecreate, 0);
    RegisterClassMessage(kClassID, kTransformChanged, HandleTransformChanged, MessageData::kMessageDataInt);
}

template <class TransferFunction> void Collider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // A type without material support has no m_Material entry in its data, so the answer of
    // SupportsMaterial has to be the same when saving and when loading.
    if (SupportsMaterial())
        transfer.Transfer(m_Material, "m_Material", 0x800);
    transfer.Transfer(m_IsTrigger, "m_IsTrigger", 0x800);
    transfer.Transfer(m_Enabled, "m_Enabled", 0x101);
    transfer.Align();
}

Transform* Collider::GetOwnTransform() const
{
    Ardyn::GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

bool Collider::IsActiveAndEnabled() const
{
    Ardyn::GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActive() && m_Enabled;
}

void Collider::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    if (!IsActiveAndEnabled())
    {
        // The class's own release, as for disabling: a mesh collider's
        // private cooked mesh goes with its shape.
        DestroyShape();
        return;
    }
    // With a live shape, the loaded material and trigger state are pushed into it and
    // CreateShapeIfNeeded then does nothing. Without one, creation reads the same fields itself.
    if (m_Shape != nullptr)
    {
        if (SupportsMaterial())
            SetMaterial(m_Material);
        SetIsTrigger(m_IsTrigger);
    }
    CreateShapeIfNeeded();
}

void Collider::Deactivate(int reason)
{
    Super::Deactivate(reason);
    DestroyShape();
}

void Collider::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    m_Enabled = enabled;
    // m_Enabled is already changed here, because CreateShapeIfNeeded asks IsActiveAndEnabled. When
    // disabling, that answer is false and the collider ends without a shape.
    DestroyShape();
    CreateShapeIfNeeded();
}

// Looks on the own game object first, then up the parents, and returns the first body that is on
// an active object and is not ignore. Passing a body as ignore gives the answer as if that body
// were absent. A rejected body does not end the search: one on an inactive parent is passed over
// and the grandparent is tried.
Rigidbody* Collider::FindAttachedRigidbody(Rigidbody* ignore)
{
    Ardyn::GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr)
        return nullptr;
    auto accept = [ignore](Ardyn::GameObject* owner) -> Rigidbody* {
        auto* body = static_cast<Rigidbody*>(owner->GetComponentOfClass(ClassID::Rigidbody));
        if (body != nullptr && body != ignore && owner->IsActive())
            return body;
        return nullptr;
    };
    if (Rigidbody* body = accept(gameObject))
        return body;
    Transform* transform = gameObject->GetTransform();
    for (Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr;
         parent = parent->GetParent())
    {
        Ardyn::GameObject* owner = parent->GetGameObject();
        if (owner == nullptr)
            continue;
        if (Rigidbody* body = accept(owner))
            return body;
    }
    return nullptr;
}

// Last step of a subclass's CreateShape, with the geometry already in desc. m_Shape must be null
// on entry, since the pointer is overwritten without a release. On failure it stays null, and the
// other methods accept that state.
void Collider::FinishCreateShape(NxShapeDesc& desc, bool applyMaterial, Rigidbody* ignore)
{
    PhysicsManager* manager = GetPhysicsManager();
    NxScene* scene = GetPhysicsScene();
    Ardyn::GameObject* gameObject = GetGameObject();
    if (scene == nullptr || gameObject == nullptr)
        return;
    if (m_IsTrigger)
    {
        // This constant joins the enter, leave and stay flags that SetIsTrigger sets one at a time
        // on a live shape.
        desc.shapeFlags |= NX_TRIGGER_ENABLE;
        if (manager != nullptr && !manager->GetRaycastsHitTriggers())
            desc.shapeFlags |= NX_SF_DISABLE_RAYCASTING;
    }
    Rigidbody* body = FindAttachedRigidbody(ignore);
    desc.userData = this;
    if (applyMaterial)
        desc.materialIndex = GetMaterialIndex();
    desc.group = NxU16(gameObject->GetLayer());
    // Checked before any actor or shape is made, so bad dimensions leave nothing behind in the
    // scene.
    if (!desc.isValid())
    {
        LogMessage("This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it.",
                   0, __FILE__, __LINE__, kLogModeError, GetInstanceID(), 0);
        return;
    }
    if (body != nullptr)
    {
        // Mode 0 gets no skeleton. Any other mode asks the subclass for one at half size, and mode
        // 2 also sets the flag for sweeps between two moving bodies. The base class returns null,
        // so such a type goes on without a skeleton.
        if (body->GetCollisionDetectionMode() != 0)
        {
            if (body->GetCollisionDetectionMode() == 2)
                desc.shapeFlags |= NX_SF_DYNAMIC_DYNAMIC_CCD;
            desc.ccdSkeleton = CreateCCDSkeleton(0.5f);
        }
        // Create runs before GetActor, so the shape goes on the actor the body has after that
        // call.
        body->Create(true);
        NxActor* actor = body->GetActor();
        Transform* own = GetOwnTransform();
        Transform* bodyTransform = body->GetGameObject()->GetTransform();
        Matrix4x4f local;
        // A pose that is not finite makes ComputeLocalPose answer false. The shape is then not
        // created, and the skeleton made above is released below.
        if (actor != nullptr && own != nullptr && bodyTransform != nullptr &&
            ComputeLocalPose(*own, *bodyTransform, local))
        {
            desc.localPose = MatrixToKit(local);
            m_Shape = actor->createShape(desc);
        }
        // A skeleton no shape took would outlive every owner.
        if (m_Shape == nullptr && desc.ccdSkeleton != nullptr)
            if (NxPhysicsSDK* sdk = GetPhysicsSDK())
                sdk->releaseCCDSkeleton(*desc.ccdSkeleton);
        if (actor == nullptr)
        {
            LogMessage(kCouldNotCreateActor, 0, __FILE__, __LINE__, kLogModeError, GetInstanceID(), 0);
            return;
        }
        // A centre of mass a script set stays, and the inertia with it.
        if (!m_IsTrigger && GetClassID() != ClassID::RaycastCollider && body->GetAutomaticMassDistribution())
            actor->updateMassFromShapes(0, body->GetMass());
        return;
    }
    // An actor descriptor with a null body makes a static actor. Its userData is left null, which
    // is how DestroyShape later knows to release the whole actor.
    NxActorDesc actorDesc;
    actorDesc.shapes.push_back(&desc);
    actorDesc.body = nullptr;
    NxActor* actor = scene->createActor(actorDesc);
    if (actor == nullptr)
    {
        LogMessage(kCouldNotCreateActor, 0, __FILE__, __LINE__, kLogModeError, GetInstanceID(), 0);
        return;
    }
    // The actor was built from one shape descriptor, so its first shape is this collider's.
    // m_Shape has to be set before the next two calls, since both return at once without a shape.
    m_Shape = actor->getShapes()[0];
    SyncGlobalPose();
    OnEventMaskChanged(gameObject->GetEventMask());
}

void Collider::CreateShapeIfNeeded()
{
    if (m_Shape == nullptr && IsActiveAndEnabled())
        CreateShape(nullptr);
}

// Does not test m_Shape: an existing shape is meant to be replaced, so that it moves off the given
// body to the next one up or to a static actor.
void Collider::CreateShapeIgnoring(Rigidbody* body)
{
    if (IsActiveAndEnabled())
        CreateShape(body);
}

void Collider::OnForceRecreate()
{
    if (IsActiveAndEnabled())
        CreateShape(nullptr);
}

void Collider::OnLayersChanged()
{
    Ardyn::GameObject* gameObject = GetGameObject();
    if (m_Shape != nullptr && gameObject != nullptr)
        m_Shape->setGroup(NxU16(gameObject->GetLayer()));
}

// The static actor has null userData, so a collider without a body answers null just like one
// without a shape.
Rigidbody* Collider::GetAttachedRigidbody() const
{
    return m_Shape != nullptr ? static_cast<Rigidbody*>(m_Shape->getActor().userData) : nullptr;
}

void Collider::SetMaterial(PPtr<PhysicMaterial> material)
{
    if (!SupportsMaterial())
    {
        std::string message = "Setting the Material property is not supported for Colliders of type ";
        message += ::GetClassName(this);
        message += ".";
        LogMessage(message, 0, __FILE__, __LINE__, kLogModeError, GetInstanceID(), 0);
    }
    // Stored before the shape is touched, because GetMaterialIndex resolves m_Material. Without a
    // shape, FinishCreateShape picks the index up later.
    m_Material = material;
    if (m_Shape != nullptr)
        m_Shape->setMaterial(GetMaterialIndex());
}

uint16_t Collider::GetMaterialIndex() const
{
    PhysicMaterial* material = PPtr<PhysicMaterial>(m_Material).Resolve();
    // No material, or one that no longer resolves, gives index 0, the kit's default material.
    return material != nullptr ? uint16_t(material->GetMaterialIndex()) : 0;
}

void Collider::UpdateMassDistribution()
{
    if (Rigidbody* body = GetAttachedRigidbody())
        body->UpdateMassDistribution();
}

void Collider::DestroyShape()
{
    if (m_Shape == nullptr)
        return;
    // Skeleton and actor are read first, as neither can be asked of the shape once it is released.
    NxCCDSkeleton* skeleton = m_Shape->getCCDSkeleton();
    NxActor& actor = m_Shape->getActor();
    // On a body's actor only this shape goes, since the actor and its other shapes belong to the
    // body. A static actor exists for this shape alone and takes it along.
    if (actor.userData != nullptr)
        actor.releaseShape(*m_Shape);
    else
        actor.getScene().releaseActor(actor);
    // Releasing a shape does not free its skeleton, so that is done here, after the shape has
    // stopped using it.
    if (skeleton != nullptr)
        if (NxPhysicsSDK* sdk = GetPhysicsSDK())
            sdk->releaseCCDSkeleton(*skeleton);
    m_Shape = nullptr;
}

NxCCDSkeleton* Collider::CreateCCDSkeleton(float)
{
    return nullptr;
}

void Collider::UpdateCCDSkeleton()
{
    if (m_Shape == nullptr)
        return;
    Rigidbody* body = static_cast<Rigidbody*>(m_Shape->getActor().userData);
    if (body == nullptr || body->GetCollisionDetectionMode() == 0)
        return;
    NxCCDSkeleton* previous = m_Shape->getCCDSkeleton();
    // The new skeleton is set before the old one is released, so the shape never points at a freed
    // one. A null result simply clears it.
    m_Shape->setCCDSkeleton(CreateCCDSkeleton(0.5f));
    if (previous != nullptr)
        if (NxPhysicsSDK* sdk = GetPhysicsSDK())
            sdk->releaseCCDSkeleton(*previous);
}

NxCCDSkeleton* Collider::MakeCCDSkeleton(const float* points, int pointCount, const NxU32* triangles,
                                         int triangleCount)
{
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr)
        return nullptr;
    NxSimpleTriangleMesh mesh;
    mesh.numVertices = NxU32(pointCount);
    mesh.numTriangles = NxU32(triangleCount);
    // Twelve bytes are three 4-byte values: x, y and z of a point, or the three 32-bit indices of
    // a triangle. Eight points therefore need 24 floats, or 96 bytes.
    mesh.pointStrideBytes = 12;
    mesh.triangleStrideBytes = 12;
    mesh.points = points;
    mesh.triangles = triangles;
    mesh.flags = 0;
    return sdk->createCCDSkeleton(mesh);
}

// Only replaces a shape that exists. A disabled or inactive collider has none and so does not gain
// one here.
void Collider::RecreateShape()
{
    if (m_Shape == nullptr)
        return;
    DestroyShape();
    CreateShape(nullptr);
}

bool Collider::CheckPose(const Matrix4x4f& m)
{
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            if (!std::isfinite(m.Get(row, column)))
                return false;
    return std::isfinite(m.Get(3, 3));
}

bool Collider::ComputeLocalPose(Transform& own, Transform& body, Matrix4x4f& out)
{
    // On the body's own object the pose is exactly the identity, with no rounding error from
    // multiplying a matrix by its inverse.
    if (&own == &body)
    {
        out.SetIdentity();
        return true;
    }
    Vector3f position;
    Quaternionf rotation;
    own.GetPositionAndRotation(position, rotation);
    return LocalPoseUnder(body, position, rotation, out);
}

// Scale is left out on both sides, so the offset stays in world units. With an unrotated body at
// (10, 0, 0) scaled by 2 and a collider at (13, 0, 0), the result is (3, 0, 0), not 1.5. On
// failure out still holds the bad matrix and must not be used.
bool Collider::LocalPoseUnder(Transform& body, const Vector3f& position, const Quaternionf& rotation, Matrix4x4f& out)
{
    Matrix4x4f world;
    world.SetTR(position, rotation);
    MultiplyMatrices3x4(body.GetWorldToLocalMatrixNoScale(), world, out);
    if (!CheckPose(out))
    {
        ErrorString("Invalid parameter because it was infinity or nan.");
        return false;
    }
    return true;
}

bool Collider::ComputeLocalPoseWithCenter(Transform& own, Transform& body, const Vector3f& centre, Matrix4x4f& out)
{
    // The centre goes through the full transform, so the collider's scale moves it: centre (0, 1,
    // 0) under a scale of 2 at the origin lands at (0, 2, 0).
    return LocalPoseUnder(body, own.TransformPoint(centre), own.GetRotation(), out);
}

void Collider::SyncGlobalPose()
{
    Transform* transform = GetOwnTransform();
    if (m_Shape == nullptr || transform == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    // Moves the whole actor, so this is only right for a static one. On a body's actor it would
    // drag the body along; FollowTransformChange sets the local pose there instead.
    m_Shape->getActor().setGlobalPose(PoseToKit(position, rotation));
}

void Collider::SyncGlobalPoseWithCenter(const Vector3f& centre)
{
    Transform* transform = GetOwnTransform();
    if (m_Shape == nullptr || transform == nullptr)
        return;
    m_Shape->getActor().setGlobalPose(PoseToKit(transform->TransformPoint(centre), transform->GetRotation()));
}

void Collider::OnTransformChanged(int mask)
{
    if (m_Shape == nullptr || (mask & 0x20) == 0)
        return;
    // Compares the body the shape sits on with the one a fresh search finds. If a collider on a
    // static actor is put under an active body, null differs from that body and the shape is
    // rebuilt there. If both agree, the shape stays.
    if (GetAttachedRigidbody() != FindAttachedRigidbody(nullptr))
        RecreateShape();
}

void Collider::FollowTransformChange(int mask)
{
    if (m_Shape == nullptr)
        return;
    if (Rigidbody* body = GetAttachedRigidbody())
    {
        Transform* own = GetOwnTransform();
        Ardyn::GameObject* bodyObject = body->GetGameObject();
        Transform* bodyTransform = bodyObject != nullptr ? bodyObject->GetTransform() : nullptr;
        Matrix4x4f local;
        if (own != nullptr && bodyTransform != nullptr && ComputeLocalPose(*own, *bodyTransform, local))
            m_Shape->setLocalPose(MatrixToKit(local));
        // When only the body's own object moves, the shape keeps its place on the body and the
        // mass distribution holds. A collider on another object may have shifted against the body,
        // so the distribution is refreshed.
        if (bodyObject != GetGameObject() || (mask & 8) != 0 || (unsigned(mask) & 0x80000000u) != 0)
            UpdateMassDistribution();
    }
    else
        SyncGlobalPose();
    if ((mask & 8) != 0)
        OnScaleChanged();
}

void Collider::OnEventMaskChanged(uint32_t mask)
{
    // The contact report group belongs to the actor, not the shape, so a collider on a body leaves
    // it alone.
    if (m_Shape == nullptr || m_Shape->getActor().userData != nullptr)
        return;
    m_Shape->getActor().setGroup(ContactReportGroup(mask));
}

void Collider::SetIsTrigger(bool trigger)
{
    m_IsTrigger = trigger;
    if (m_Shape == nullptr)
        return;
    PhysicsManager* manager = GetPhysicsManager();
    // Without a manager, rays count as hitting triggers, the same default as in FinishCreateShape.
    const bool hitsTriggers = manager == nullptr || manager->GetRaycastsHitTriggers();
    for (NxShapeFlag flag : {NX_TRIGGER_ON_ENTER, NX_TRIGGER_ON_LEAVE, NX_TRIGGER_ON_STAY})
        m_Shape->setFlag(flag, trigger);
    // Set in both directions: ray casts are turned off only for a trigger while triggers are not
    // to be hit, and turned on again once the collider stops being one.
    m_Shape->setFlag(NX_SF_DISABLE_RAYCASTING, trigger && !hitsTriggers);
    UpdateMassDistribution();
}

AABB Collider::GetBounds()
{
    if (m_Shape == nullptr)
    {
        Transform* transform = GetOwnTransform();
        // Without a shape the answer is a box of zero size at the object's position, or at the
        // origin without a transform.
        return AABB(transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    }
    NxBounds3 bounds;
    m_Shape->getWorldBounds(bounds);
    const Vector3f lo = FromKit(bounds.min), hi = FromKit(bounds.max);
    // The box is kept as centre and half size: corners (1, 0, 0) and (3, 2, 4) give centre (2, 1,
    // 2) and extents (1, 1, 2).
    return AABB((lo + hi) * 0.5f, (hi - lo) * 0.5f);
}

bool Collider::Raycast(const Ray3D& ray, float distance, RaycastHit& hit)
{
    const float length = Magnitude(ray.direction);
    // Written as a negated comparison so that a NaN length is refused too, along with directions
    // too short to normalise.
    if (m_Shape == nullptr || !(length > 1e-5f) || !std::isfinite(length))
        return false;
    if (std::isinf(distance) && distance > 0)
        distance = std::numeric_limits<float>::max();
    NxRaycastHit kitHit;
    // With a unit direction, distance counts in world units whatever length the caller passed: (0,
    // 0, 2) becomes (0, 0, 1).
    const Vector3f direction = ray.direction / length;
    if (!m_Shape->raycast(NxRay(ToKit(ray.origin), ToKit(direction)), distance, kitHit))
        return false;
    ConvertRaycastHit(kitHit, hit);
    return true;
}

IMPLEMENT_ABSTRACT_OBJECT_CLASS(Collider, &Collider::InitializeClass)
