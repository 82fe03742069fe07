/*
 * Keeps one obstacle present either as a crowd record, written when its position, scale, size or
 * velocity changes, or as a carve record whose box GetCarveShape hands out. Enlist and Delist
 * bracket its time in the manager's list, and UpdateCarveRegistration moves it between the two
 * forms. Transform changes gather in m_ChangeFlags; NeedsCarveUpdate weighs them against the pose
 * kept by the last GetCarveShape, which clears them. Without a manager or crowd the crowd writes
 * do nothing.
 */
#include "Runtime/Navigation/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/LocalBounds.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Navigation/NavMeshCarving.h"
#include "Runtime/Navigation/NavMeshCrowd.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/Transform.h"

namespace
{
const float kMinimumSize = 1e-5f;

void HandleTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<NavMeshObstacle*>(receiver)->OnTransformChanged(data.GetInt());
}

void HandleDidVelocityChange(Object* receiver, int, MessageData& data)
{
    if (const Vector3f* velocity = data.GetPointer<Vector3f>())
        static_cast<NavMeshObstacle*>(receiver)->OnDidVelocityChange(*velocity);
}

// Looked up at each use and not kept, since the manager frees and replaces its crowd; null before
// Initialize succeeds and after Cleanup.
NavMeshCrowd* GetCrowd()
{
    NavMeshManager* manager = GetNavMeshManager();
    return manager != nullptr ? manager->GetCrowd() : nullptr;
}

NavMeshCarving* GetCarvingManager()
{
    NavMeshManager* manager = GetNavMeshManager();
    return manager != nullptr ? manager->GetCarving() : nullptr;
}

float LengthSquared(const Vector3f& v)
{
    return v.x * v.x + v.y * v.y + v.z * v.z;
}
} // namespace

// kForceUpdate makes the first check ask for a carve, as the zeroed carved pose is no pose to
// measure from.
NavMeshObstacle::NavMeshObstacle(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_ManagerIndex(-1), m_CrowdObstacle(-1), m_Radius(0.5f), m_Height(2.0f),
      m_Velocity(0.0f, 0.0f, 0.0f), m_MoveThreshold(0.0f), m_CarvedPosition(0.0f, 0.0f, 0.0f),
      m_CarvedRotation(0.0f, 0.0f, 0.0f, 1.0f), m_CarvedScale(0.0f, 0.0f, 0.0f), m_CarvedExtentsLengthSquared(0.0f),
      m_ChangeFlags(kForceUpdate), m_CarveRecord(-1), m_Carve(false)
{
}

NavMeshObstacle::~NavMeshObstacle()
{
    RemoveFromCrowd();
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->UnregisterObstacle(*this);
    if (NavMeshCarving* carving = GetCarvingManager(); carving != nullptr && m_CarveRecord != -1)
        carving->RemoveObstacle(m_CarveRecord);
}

void NavMeshObstacle::InitializeClass()
{
    RegisterClassMessage(kClassID, kTransformChanged, HandleTransformChanged, MessageData::kMessageDataInt);
    RegisterClassMessage(kClassID, kDidVelocityChange, HandleDidVelocityChange, MessageData::kMessageDataVelocity);
}

void NavMeshObstacle::Reset()
{
    Super::Reset();
    m_MoveThreshold = 0.0f;
    m_Radius = 0.5f;
    m_Height = 2.0f;
    m_Carve = false;
}

void NavMeshObstacle::CheckConsistency()
{
    Super::CheckConsistency();
    // The negated test also catches NaN, for which > is false.
    if (!(m_Radius > kMinimumSize))
        m_Radius = kMinimumSize;
    if (!(m_Height > kMinimumSize))
        m_Height = kMinimumSize;
    if (!(m_MoveThreshold > 0.0f))
        m_MoveThreshold = 0.0f;
}

void NavMeshObstacle::ResetFromContext()
{
    Super::ResetFromContext();
    AABB bounds;
    Ardyn::GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && CalculateLocalBounds(*gameObject, bounds))
    {
        // The far corner is measured from the object's origin: bounds centred there with extent
        // (0.5, 1, 0.3) give radius 0.5 and height 2. The setters raise a zero or negative result
        // to kMinimumSize.
        const Vector3f top = bounds.m_Center + bounds.m_Extent;
        SetRadius(std::max(top.x, top.z));
        SetHeight(2.0f * top.y);
        return;
    }
    SetRadius(0.5f);
    SetHeight(2.0f);
}

void NavMeshObstacle::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    if (m_ManagerIndex != -1)
        UpdateCarveRegistration();
    WriteCrowdPosition();
    WriteCrowdDimensions();
}

void NavMeshObstacle::Enlist()
{
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->RegisterObstacle(*this);
    // Joins the crowd first, even when it carves; UpdateCarveRegistration takes it out again when
    // it adds a carve record. With no carving manager it stays in the crowd.
    AddToCrowd();
    UpdateCarveRegistration();
}

void NavMeshObstacle::Delist()
{
    RemoveFromCrowd();
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->UnregisterObstacle(*this);
    if (NavMeshCarving* carving = GetCarvingManager(); carving != nullptr && m_CarveRecord != -1)
        carving->RemoveObstacle(m_CarveRecord);
}

Transform* NavMeshObstacle::GetTransformPtr() const
{
    Ardyn::GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

void NavMeshObstacle::GetScaledDimensions(float& radius, float& height) const
{
    Vector3f scale(1.0f, 1.0f, 1.0f);
    if (Transform* transform = GetTransformPtr())
        scale = transform->GetWorldScaleLossy();
    // Scale (2, 1, -3) with radius 0.5 and height 2 gives 1.5 and 2: the wider horizontal axis
    // counts, and mirroring does not.
    radius = std::max(std::fabs(scale.x), std::fabs(scale.z)) * m_Radius;
    height = std::fabs(scale.y) * m_Height;
}

void NavMeshObstacle::WriteCrowdPosition()
{
    NavMeshCrowd* crowd = GetCrowd();
    CrowdObstacle* record = crowd != nullptr && m_CrowdObstacle != -1 ? crowd->GetObstacle(m_CrowdObstacle) : nullptr;
    Transform* transform = GetTransformPtr();
    if (record == nullptr || transform == nullptr)
        return;
    const Vector3f position = transform->GetPosition();
    record->position[0] = position.x;
    record->position[1] = position.y;
    record->position[2] = position.z;
}

void NavMeshObstacle::WriteCrowdDimensions()
{
    NavMeshCrowd* crowd = GetCrowd();
    CrowdObstacle* record = crowd != nullptr && m_CrowdObstacle != -1 ? crowd->GetObstacle(m_CrowdObstacle) : nullptr;
    if (record != nullptr)
        GetScaledDimensions(record->radius, record->height);
}

void NavMeshObstacle::AddToCrowd()
{
    NavMeshManager* manager = GetNavMeshManager();
    NavMeshCrowd* crowd = GetCrowd();
    // GetCrowd returns null without a manager, so manager is only used after the crowd test; keep
    // that order.
    if (!IsGameRunning() || m_CrowdObstacle != -1 || crowd == nullptr || manager->GetCrowdQuery() == nullptr)
        return;
    // Stored before the writes below, which find the record through this index.
    m_CrowdObstacle = crowd->AddObstacle();
    if (CrowdObstacle* record = crowd->GetObstacle(m_CrowdObstacle))
    {
        record->velocity[0] = m_Velocity.x;
        record->velocity[1] = m_Velocity.y;
        record->velocity[2] = m_Velocity.z;
    }
    WriteCrowdPosition();
    WriteCrowdDimensions();
}

void NavMeshObstacle::RemoveFromCrowd()
{
    if (m_CrowdObstacle == -1)
        return;
    if (NavMeshCrowd* crowd = GetCrowd())
        crowd->RemoveObstacle(m_CrowdObstacle);
    // Cleared even when the crowd is gone, or AddToCrowd would refuse the obstacle later.
    m_CrowdObstacle = -1;
}

void NavMeshObstacle::UpdateCarveRegistration()
{
    NavMeshCarving* carving = GetCarvingManager();
    if (carving == nullptr)
        return;
    if (m_Carve && m_CarveRecord == -1)
    {
        m_CarveRecord = carving->AddObstacle(*this);
        RemoveFromCrowd();
    }
    else if (!m_Carve && m_CarveRecord != -1)
    {
        carving->RemoveObstacle(m_CarveRecord);
        AddToCrowd();
    }
    // Set even when the registration did not change, so a reload or a repeated SetCarving(true)
    // makes the next check ask for a carve.
    m_ChangeFlags |= kForceUpdate;
}

void NavMeshObstacle::OnManagerInitialized()
{
    // An obstacle with a carve record stays out of the new crowd, and the forced update asks for a
    // carve whatever its last pose was.
    if (m_CarveRecord == -1)
        AddToCrowd();
    m_ChangeFlags |= kForceUpdate;
}

// Returning false leaves the flags set, and changes are measured from the last carved pose, so
// many small steps add up until they pass the threshold.
bool NavMeshObstacle::NeedsCarveUpdate() const
{
    if (m_ChangeFlags == 0)
        return false;
    if ((m_ChangeFlags & kForceUpdate) != 0)
        return true;
    Transform* transform = GetTransformPtr();
    if (transform == nullptr)
        return false;
    // Squares are compared to spare the roots: a threshold of 0.5 becomes 0.25, and a move of
    // exactly 0.5 is not enough.
    const float threshold = m_MoveThreshold * m_MoveThreshold;
    if ((m_ChangeFlags & kChangedPosition) != 0 &&
        LengthSquared(transform->GetPosition() - m_CarvedPosition) > threshold)
        return true;
    if ((m_ChangeFlags & kChangedRotation) != 0)
    {
        // The angle between two unit quaternions. The absolute value is needed because q and -q
        // are the same turn; the cap at 1 keeps a rounding excess from making acos return NaN.
        const float angle = 2.0f * std::acos(std::min(std::fabs(Dot(m_CarvedRotation, transform->GetRotation())), 1.0f));
        // Angle times reach bounds how far a corner can travel. With extents squared 1, scale
        // squared 3 and angle 0.1 this is 0.03, past a threshold of 0.1, whose square is 0.01.
        if (angle * angle * m_CarvedExtentsLengthSquared * LengthSquared(m_CarvedScale) > threshold)
            return true;
    }
    if ((m_ChangeFlags & kChangedScale) != 0 &&
        m_CarvedExtentsLengthSquared * LengthSquared(m_CarvedScale - transform->GetWorldScaleLossy()) > threshold)
        return true;
    return false;
}

void NavMeshObstacle::GetCarveShape(Matrix4x4f& matrix, Vector3f& extents)
{
    Transform* transform = GetTransformPtr();
    Ardyn::GameObject* gameObject = GetGameObject();
    AABB bounds;
    if (gameObject != nullptr && CalculateLocalBounds(*gameObject, bounds))
        extents = bounds.m_Extent;
    else
        extents = Vector3f(m_Radius, m_Height, m_Radius);
    if (transform == nullptr)
    {
        matrix.SetTRS(Vector3f(0.0f, 0.0f, 0.0f), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f), Vector3f(1.0f, 1.0f, 1.0f));
    }
    else
    {
        matrix = transform->GetLocalToWorldMatrix();
        // The pose NeedsCarveUpdate measures from, so taking the shape counts as having carved it.
        m_CarvedPosition = transform->GetPosition();
        m_CarvedRotation = transform->GetRotation();
        m_CarvedScale = transform->GetWorldScaleLossy();
    }
    m_CarvedExtentsLengthSquared = LengthSquared(extents);
    m_ChangeFlags = 0;
}

void NavMeshObstacle::OnTransformChanged(int mask)
{
    if ((mask & 1) != 0)
        m_ChangeFlags |= kChangedPosition;
    if ((mask & 2) != 0)
        m_ChangeFlags |= kChangedRotation;
    // The mask's scale bit is 8, which in m_ChangeFlags means kForceUpdate; the bits must be
    // translated and not copied.
    if ((mask & 8) != 0)
        m_ChangeFlags |= kChangedScale;
    if ((mask & 1) != 0)
        WriteCrowdPosition();
    if ((mask & 8) != 0)
        WriteCrowdDimensions();
}

void NavMeshObstacle::OnDidVelocityChange(const Vector3f& velocity)
{
    m_Velocity = velocity;
    NavMeshCrowd* crowd = GetCrowd();
    if (CrowdObstacle* record = crowd != nullptr && m_CrowdObstacle != -1 ? crowd->GetObstacle(m_CrowdObstacle) : nullptr)
    {
        record->velocity[0] = velocity.x;
        record->velocity[1] = velocity.y;
        record->velocity[2] = velocity.z;
    }
}

void NavMeshObstacle::SetRadius(float radius)
{
    m_Radius = std::max(radius, kMinimumSize);
    WriteCrowdDimensions();
}

void NavMeshObstacle::SetHeight(float height)
{
    m_Height = std::max(height, kMinimumSize);
    WriteCrowdDimensions();
}

void NavMeshObstacle::SetMoveThreshold(float threshold)
{
    m_MoveThreshold = threshold > 0.0f ? threshold : 0.0f;
}

void NavMeshObstacle::SetCarving(bool carve)
{
    // While the obstacle is not listed only the setting is stored; Enlist acts on it.
    m_Carve = carve;
    if (m_ManagerIndex != -1)
        UpdateCarveRegistration();
}

template <class TransferFunction> void NavMeshObstacle::Transfer(TransferFunction& transfer)
{
    // Only settings are transferred; indices, change flags and the carved pose are runtime state.
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_MoveThreshold, "m_MoveThreshold");
    transfer.Transfer(m_Carve, "m_Carve");
}

IMPLEMENT_OBJECT_CLASS(NavMeshObstacle, &NavMeshObstacle::InitializeClass)
