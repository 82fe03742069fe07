/*
 * Ties a game object to one agent of the navigation crowd and keeps the two in step. Enlist
 * registers with the manager and joins the crowd, and the setters store a value that
 * UpdateCrowdParams clamps and passes on where the crowd uses it. PostCrowdUpdate settles braking
 * and replanning from the crowd's state, while WriteBack copies position and heading to the
 * transform. Moves made by others come back through OnTransformChanged. A crowd handle of -1 means
 * the agent is outside the crowd, and a target polygon of 0xFFFFFFFF means there is no target to
 * adjust.
 */
#include "Runtime/Navigation/NavMeshAgent.h"

#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Camera/LocalBounds.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Navigation/NavMeshCrowd.h"
#include "Runtime/Navigation/NavMeshLayers.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshPathSearch.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// Doubles as the mark for a destination not yet set, a heading not yet read from the transform and
// a remaining distance that is not known.
const float kInfinity = std::numeric_limits<float>::infinity();
const float kMinimumSize = 1e-5f;
const float kPi = 3.14159265358979323846f;

// Off while an agent sends the notice of its own write-back.
bool gHandlesTransformChanged = true;

void HandleTransformChanged(Object* receiver, int, MessageData& data)
{
    // The flag is shared by all agents, so an agent reached by another's write-back notice ignores
    // it as well.
    if (gHandlesTransformChanged)
        static_cast<NavMeshAgent*>(receiver)->OnTransformChanged(data.GetInt());
}

// Looks the crowd up afresh on each call, so no pointer to it is kept here; the result is null
// without a manager, and callers test for that.
NavMeshCrowd* GetCrowd()
{
    NavMeshManager* manager = GetNavMeshManager();
    return manager != nullptr ? manager->GetCrowd() : nullptr;
}

bool IsFinite(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The yaw of a rotation: the angle of its forward axis about the vertical.
float YawOf(const Quaternionf& q)
{
    // These are the x and z of the rotated forward axis. For a pure yaw a they reduce to sin a and
    // cos a, so a quarter turn gives atan2(1, 0), or pi/2.
    const float forwardX = 2.0f * (q.x * q.z + q.w * q.y);
    const float forwardZ = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    return std::atan2(forwardX, forwardZ);
}
} // namespace

NavMeshAgent::NavMeshAgent(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_RequestedDestination(kInfinity, kInfinity, kInfinity), m_Radius(0.5f), m_Height(2.0f),
      m_BaseOffset(0.0f), m_Speed(3.5f), m_AngularSpeed(120.0f), m_Heading(kInfinity), m_Acceleration(8.0f),
      m_StoppingDistance(0.0f), m_CrowdHandle(-1), m_ManagerIndex(-1), m_TargetPolygon(0xFFFFFFFFu),
      m_ObstacleAvoidanceType(4), m_WalkableMask(0xFFFFFFFFu), m_AvoidancePriority(50),
      m_AutoTraverseOffMeshLink(true), m_AutoBraking(true), m_AutoRepath(true),
      m_StateBits(kUpdatePosition | kUpdateRotation)
{
}

NavMeshAgent::~NavMeshAgent()
{
    // After a Delist the handle is already -1 and this does nothing.
    RemoveFromCrowd();
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->UnregisterAgent(*this);
}

void NavMeshAgent::InitializeClass()
{
    RegisterClassMessage(kClassID, kTransformChanged, HandleTransformChanged, MessageData::kMessageDataInt);
}

// Restores the constructor's settings and drops the requested-destination bit, but leaves the
// crowd handle, manager index and target polygon alone, since they describe the live membership
// and not the settings.
void NavMeshAgent::Reset()
{
    Super::Reset();
    m_RequestedDestination = Vector3f(kInfinity, kInfinity, kInfinity);
    m_Radius = 0.5f;
    m_Height = 2.0f;
    m_BaseOffset = 0.0f;
    m_Speed = 3.5f;
    m_AngularSpeed = 120.0f;
    m_Heading = kInfinity;
    m_Acceleration = 8.0f;
    m_StoppingDistance = 0.0f;
    m_ObstacleAvoidanceType = 4;
    m_WalkableMask = 0xFFFFFFFFu;
    m_AvoidancePriority = 50;
    m_AutoTraverseOffMeshLink = true;
    m_AutoBraking = true;
    m_AutoRepath = true;
    m_StateBits = kUpdatePosition | kUpdateRotation;
}

void NavMeshAgent::CheckConsistency()
{
    Super::CheckConsistency();
    m_AvoidancePriority = std::clamp(m_AvoidancePriority, 0, 99);
    // A negative speed becomes 0 and a huge one is cut to 1e15.
    m_Speed = m_Speed < 0.0f ? 0.0f : std::min(m_Speed, 1e15f);
    // The negated comparison also catches NaN, which compares false with everything and so becomes
    // 0 here; the tests below work the same way with their own minimum.
    if (!(m_StoppingDistance > 0.0f))
        m_StoppingDistance = 0.0f;
    if (!(m_Acceleration > 0.0f))
        m_Acceleration = 0.0f;
    if (!(m_AngularSpeed > 0.0f))
        m_AngularSpeed = 0.0f;
    if (!(m_Height > kMinimumSize))
        m_Height = kMinimumSize;
    if (!(m_Radius > kMinimumSize))
        m_Radius = kMinimumSize;
    m_ObstacleAvoidanceType = std::clamp(m_ObstacleAvoidanceType, 0, kCrowdAvoidanceConfigCount - 1);
}

// Fits the agent to the object's bounds, or falls back to the default size when there are none.
void NavMeshAgent::ResetFromContext()
{
    Super::ResetFromContext();
    AABB bounds;
    Ardyn::GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && CalculateLocalBounds(*gameObject, bounds))
    {
        // The upper corner measured from the pivot gives all three sizes. Bounds centred on the
        // pivot with extents (0.5, 1, 0.5) yield radius 0.5, height 2 and base offset 1, which
        // puts the foot point at the bottom of the bounds.
        const Vector3f top = bounds.m_Center + bounds.m_Extent;
        m_Radius = std::max(std::max(top.x, top.z), kMinimumSize);
        UpdateCrowdParams();
        m_Height = std::max(2.0f * top.y, kMinimumSize);
        UpdateCrowdParams();
        SetBaseOffset(top.y);
        return;
    }
    m_Radius = 0.5f;
    UpdateCrowdParams();
    m_Height = 2.0f;
    UpdateCrowdParams();
    SetBaseOffset(0.0f);
}

void NavMeshAgent::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    // Clamps the loaded values even when the agent is in no crowd yet.
    UpdateCrowdParams();
}

void NavMeshAgent::Enlist()
{
    // Registration does not depend on the crowd: an agent that finds no mesh stays registered, and
    // a later Replace tries to add it again.
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->RegisterAgent(*this);
    AddToCrowd();
}

void NavMeshAgent::Delist()
{
    RemoveFromCrowd();
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->UnregisterAgent(*this);
}

Vector3f NavMeshAgent::GetFootPoint() const
{
    Ardyn::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform == nullptr)
        return Vector3f(0.0f, 0.0f, 0.0f);
    // The foot point lies base offset below the pivot in local space, so it goes through the
    // transform and not straight down in the world.
    return transform->TransformPoint(Vector3f(0.0f, -m_BaseOffset, 0.0f));
}

CrowdAgentParams NavMeshAgent::GetCrowdParams() const
{
    Vector3f scale(1.0f, 1.0f, 1.0f);
    Ardyn::GameObject* gameObject = GetGameObject();
    if (Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr)
        scale = transform->GetWorldScaleLossy();
    CrowdAgentParams params;
    // The agent's footprint is a circle, so the larger horizontal scale counts: radius 0.5 under
    // scale (2, 1, -3) becomes 1.5. The absolute values cope with mirrored objects, and the
    // minimum keeps a zero scale from giving a zero size.
    params.radius = std::max(m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.z)), kMinimumSize);
    params.height = std::max(m_Height * std::fabs(scale.y), kMinimumSize);
    params.maxAcceleration = m_Acceleration;
    params.maxSpeed = m_Speed;
    // The crowd's scale runs the other way: the default 50 becomes 49, 0 becomes 99 and 99 becomes
    // 0.
    params.priority = 99 - m_AvoidancePriority;
    // Avoidance type 0 means no avoidance at all, so it clears the flag as well as being passed on
    // below.
    params.updateFlags = uint8_t((m_ObstacleAvoidanceType != 0 ? kCrowdUpdateAvoidance : 0) |
                                 (m_AutoTraverseOffMeshLink ? kCrowdUpdateAutoTraverseOffMeshLink : 0) |
                                 (m_AutoBraking ? kCrowdUpdateAutoBraking : 0));
    params.obstacleAvoidanceType = uint8_t(m_ObstacleAvoidanceType);
    params.walkableMask = m_WalkableMask;
    return params;
}

void NavMeshAgent::UpdateCrowdParams()
{
    // Runs before the crowd test, so setters can store raw values and still end up in range
    // outside the crowd.
    CheckConsistency();
    NavMeshCrowd* crowd = GetCrowd();
    if (InCrowd() && crowd != nullptr)
        crowd->UpdateAgentParameters(m_CrowdHandle, GetCrowdParams());
}

void NavMeshAgent::AddToCrowd()
{
    // A second add would overwrite the handle and leave the first agent in the crowd with nobody
    // to remove it.
    if (!IsGameRunning() || InCrowd())
        return;
    NavMeshManager* manager = GetNavMeshManager();
    NavMeshCrowd* crowd = GetCrowd();
    if (manager == nullptr || crowd == nullptr || manager->GetCrowdQuery() == nullptr)
    {
        WarningString("Failed to create agent because there is no valid NavMesh");
        return;
    }
    const Vector3f foot = GetFootPoint();
    const int handle = crowd->AddAgent(&foot.x, GetCrowdParams());
    // The handle stays -1, so the agent counts as outside the crowd.
    if (handle < 0)
    {
        LogMessage("Failed to create agent because it is not close enough to the NavMesh", 0, __FILE__, __LINE__,
                   kLogModeWarning, GetInstanceID(), 0);
        return;
    }
    m_CrowdHandle = handle;
    const CrowdAgent* agent = crowd->GetAgent(handle);
    // The agent starts with the first polygon of its corridor as its target, or 0 when the
    // corridor is empty. Neither is the 0xFFFFFFFF mark, so a first destination on that same
    // polygon is only an adjustment unless the path is stale.
    m_TargetPolygon = agent->corridor.getPathCount() > 0 ? agent->corridor.getPath()[0] : 0;
    m_RequestedDestination = Vector3f(agent->position[0], agent->position[1], agent->position[2]);
    // Makes the next WriteBack take the heading from the transform.
    m_Heading = kInfinity;
    float costs[kCrowdAreaCount];
    NavMeshLayers* layers = GetNavMeshLayers();
    // Without the layers manager each area costs the same, 1.
    for (int i = 0; i < kCrowdAreaCount; ++i)
        costs[i] = layers != nullptr ? layers->GetLayerCost(i) : 1.0f;
    crowd->SetAgentAreaCosts(handle, costs);
}

void NavMeshAgent::RemoveFromCrowd()
{
    if (!InCrowd())
        return;
    if (NavMeshCrowd* crowd = GetCrowd())
        crowd->RemoveAgent(m_CrowdHandle);
    // Cleared even when the crowd itself is gone, so that no old handle is used on a later crowd.
    m_CrowdHandle = -1;
    m_TargetPolygon = 0xFFFFFFFFu;
}

// Puts the agent back on the mesh: one outside the crowd is added, one inside is replaced under
// its handle and then sent to its last destination again.
void NavMeshAgent::Replace()
{
    if (!InCrowd())
    {
        AddToCrowd();
        return;
    }
    // Forgetting the target makes the SetDestination below request a new path instead of adjusting
    // the old one.
    m_TargetPolygon = 0xFFFFFFFFu;
    NavMeshCrowd* crowd = GetCrowd();
    if (crowd == nullptr || !crowd->ReplaceAgent(m_CrowdHandle))
    {
        // The agent now counts as outside the crowd, and the next Replace goes through AddToCrowd.
        m_CrowdHandle = -1;
        return;
    }
    // Only a destination that was asked for through SetDestination is repeated, not the start
    // position AddToCrowd stores.
    if (m_AutoRepath && (m_StateBits & kDestinationRequested) != 0)
        SetDestination(m_RequestedDestination);
}

// Returns true once the crowd has accepted the target; that does not yet mean a path was found.
bool NavMeshAgent::SetDestination(const Vector3f& point)
{
    NavMeshCrowd* crowd = GetCrowd();
    if (!InCrowd() || crowd == nullptr)
    {
        ErrorString("\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.");
        return false;
    }
    // Tested before anything is stored, so a bad point leaves the earlier destination in place for
    // later replanning.
    if (!IsFinite(point))
    {
        ErrorStringWithContext("NavMeshAgent.SetDestination: the destination is not a finite point; the agent keeps "
                               "its path",
                               GetInstanceID());
        return false;
    }
    // Stored before the polygon search, so a later replan aims at this point even when the search
    // or the request fails now.
    m_RequestedDestination = point;
    m_StateBits |= kDestinationRequested;
    float nearest[3];
    dtPolyRef polygon = 0;
    if (!NavMeshPathSearch::FindNearestPolygon(*crowd->GetNavMeshQuery(), &point.x, crowd->GetQueryExtents(),
                                               *crowd->GetAgentFilter(m_CrowdHandle), &polygon, nearest))
        return false;
    // A new path is requested only when there is no target, the polygon differs or the path is
    // stale. A destination that moves about within one polygon takes the cheaper adjustment below
    // and keeps its path.
    if (m_TargetPolygon == 0xFFFFFFFFu || m_TargetPolygon != polygon || crowd->IsAgentPathStale(m_CrowdHandle))
    {
        if (!crowd->RequestMoveTarget(m_CrowdHandle, polygon, nearest))
            return false;
        m_TargetPolygon = polygon;
        return true;
    }
    return crowd->AdjustMoveTarget(m_CrowdHandle, polygon, nearest);
}

float NavMeshAgent::GetRemainingDistance() const
{
    NavMeshCrowd* crowd = GetCrowd();
    if (!InCrowd() || crowd == nullptr)
    {
        ErrorString("\"GetRemainingDistance\" can only be called on an active agent that has been placed on a "
                    "NavMesh.");
        // Infinity, and not 0, keeps a caller that tests for a short distance from taking this for
        // an arrival.
        return kInfinity;
    }
    return crowd->GetAgentRemainingDistance(m_CrowdHandle);
}

bool NavMeshAgent::IsOnOffMeshLink() const
{
    NavMeshCrowd* crowd = GetCrowd();
    const CrowdAgent* agent = InCrowd() && crowd != nullptr ? crowd->GetAgent(m_CrowdHandle) : nullptr;
    return agent != nullptr && agent->state == kCrowdAgentStateOffMesh;
}

bool NavMeshAgent::HasPath() const
{
    NavMeshCrowd* crowd = GetCrowd();
    const CrowdAgent* agent = InCrowd() && crowd != nullptr ? crowd->GetAgent(m_CrowdHandle) : nullptr;
    if (agent == nullptr || m_TargetPolygon == 0xFFFFFFFFu)
        return false;
    // An agent on a link or waiting for one still counts as having a path, whatever its corner
    // count; a walking agent needs at least one corner ahead.
    if (agent->state == kCrowdAgentStateOffMesh || agent->state == kCrowdAgentStateWaitingForOffMesh)
        return true;
    return agent->state == kCrowdAgentStateWalking && agent->cornerCount > 0;
}

bool NavMeshAgent::IsPathValid() const
{
    NavMeshCrowd* crowd = GetCrowd();
    const CrowdAgent* agent = InCrowd() && crowd != nullptr ? crowd->GetAgent(m_CrowdHandle) : nullptr;
    // Every target state except the failed one counts as valid, so an agent whose request is still
    // pending passes.
    return agent != nullptr && agent->targetState != kCrowdTargetFailed;
}

bool NavMeshAgent::IsPathPartial() const
{
    NavMeshCrowd* crowd = GetCrowd();
    const CrowdAgent* agent = InCrowd() && crowd != nullptr ? crowd->GetAgent(m_CrowdHandle) : nullptr;
    return agent != nullptr && agent->partial;
}

bool NavMeshAgent::IsPathStale() const
{
    NavMeshCrowd* crowd = GetCrowd();
    return InCrowd() && crowd != nullptr && crowd->IsAgentPathStale(m_CrowdHandle);
}

uint32_t NavMeshAgent::GetCurrentOffMeshLink() const
{
    NavMeshCrowd* crowd = GetCrowd();
    // Outside the crowd the reference is 0, Detour's null polygon reference.
    return InCrowd() && crowd != nullptr ? crowd->GetAgentCurrentOffMeshConnection(m_CrowdHandle) : 0u;
}

void NavMeshAgent::SetCurrentOffMeshLink(uint32_t reference)
{
    NavMeshCrowd* crowd = GetCrowd();
    if (InCrowd() && crowd != nullptr)
        crowd->SetAgentCurrentOffMeshConnection(m_CrowdHandle, reference);
}

// Works from the crowd's current state, first on braking and then on whether to ask for the path
// again.
void NavMeshAgent::PostCrowdUpdate()
{
    NavMeshCrowd* crowd = GetCrowd();
    if (!InCrowd() || crowd == nullptr)
        return;
    const float remaining = crowd->GetAgentRemainingDistance(m_CrowdHandle);
    // The comparison is strict, so with a stopping distance of 0 a remaining distance of 0 does
    // not count as within. HasPath keeps an agent with nowhere to go from being braked.
    const bool within = remaining < m_StoppingDistance && HasPath();
    m_StateBits = uint8_t(within ? (m_StateBits | kWithinStoppingDistance) : (m_StateBits & ~kWithinStoppingDistance));
    // Sent on every update, with false too, so that the brake is released once the agent is out of
    // range again.
    crowd->SetAgentBraking(m_CrowdHandle, within);
    if (!m_AutoRepath || (m_StateBits & kDestinationRequested) == 0)
        return;
    const CrowdAgentParams params = GetCrowdParams();
    // A failed path is replanned at once. A partial one waits until it is also stale, the agent is
    // off any link and no more than its scaled radius remains: at radius 0.5 it keeps walking with
    // 3 left and replans with 0.4 left.
    const bool replan = !IsPathValid() || (!IsOnOffMeshLink() && IsPathPartial() && IsPathStale() &&
                                           remaining <= params.radius);
    if (replan)
    {
        // Without this, an unchanged polygon could lead SetDestination to adjust the path instead
        // of requesting a new one.
        m_TargetPolygon = 0xFFFFFFFFu;
        SetDestination(m_RequestedDestination);
    }
}

bool NavMeshAgent::GetCrowdPosition(Vector3f& position) const
{
    NavMeshCrowd* crowd = GetCrowd();
    const CrowdAgent* agent = InCrowd() && crowd != nullptr ? crowd->GetAgent(m_CrowdHandle) : nullptr;
    // The output is left untouched, so callers must check the result before using it.
    if (agent == nullptr)
        return false;
    position = Vector3f(agent->position[0], agent->position[1], agent->position[2]);
    return true;
}

void NavMeshAgent::PlaceTransformAtCrowdPosition()
{
    Vector3f position;
    Ardyn::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform == nullptr || !GetCrowdPosition(position))
        return;
    // The pivot stands base offset above the foot point.
    const Vector3f pivot = transform->GetPosition();
    const Vector3f foot = GetFootPoint();
    // Adding the pivot's present distance from the foot lands the foot on the crowd position:
    // pivot height 5, foot 4 and crowd 4.5 give a new pivot height of 5.5. No notification goes
    // out here; WriteBack sends one for the whole change.
    transform->SetPositionWithoutNotification(position + (pivot - foot));
}

void NavMeshAgent::WriteBack(float dt)
{
    NavMeshCrowd* crowd = GetCrowd();
    const CrowdAgent* agent = InCrowd() && crowd != nullptr ? crowd->GetAgent(m_CrowdHandle) : nullptr;
    Ardyn::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (agent == nullptr || transform == nullptr)
        return;
    // Collects the change mask for the notice: 1 for position and 2 for rotation, the same bits
    // OnTransformChanged tests.
    int written = 0;
    if ((m_StateBits & kUpdatePosition) != 0)
    {
        PlaceTransformAtCrowdPosition();
        written |= 1;
    }
    if ((m_StateBits & kUpdateRotation) != 0)
    {
        // Infinity means the agent has just joined or someone else turned the object, so turning
        // starts from the transform's present yaw.
        if (m_Heading == kInfinity)
            m_Heading = YawOf(transform->GetRotation());
        const float vx = agent->velocity[0], vz = agent->velocity[2];
        const float speedSquared = vx * vx + vz * vz;
        // Below about 0.03 units per second the direction of the velocity means little, so the
        // heading is held.
        if (speedSquared > 0.001f)
        {
            const float target = std::atan2(vx, vz);
            float delta = target - m_Heading;
            // Wraps the difference to between 0 and a full turn, and the next step moves the upper
            // half below zero, so the agent turns the short way: 350 degrees becomes -10.
            delta -= std::floor(delta / (2.0f * kPi)) * 2.0f * kPi;
            if (delta > kPi)
                delta -= 2.0f * kPi;
            // The turn rate follows the speed over the ground, as the heading does.
            const float speed = std::sqrt(speedSquared);
            // The rate is the smaller of the angular speed and the angle left times (speed + 1),
            // so the turn eases out near its end. With 10 degrees left at speed 1 that is 20
            // degrees per second, below the default 120, and a dt of 0.02 turns 0.4 degrees.
            float step = dt * std::min(m_AngularSpeed * kPi / 180.0f, std::fabs(delta) * (speed + 1.0f));
            // A long dt could otherwise carry the heading past the target.
            step = std::min(step, std::fabs(delta));
            m_Heading += delta < 0.0f ? -step : step;
        }
        // Builds a rotation about the vertical axis alone, so any pitch or roll the object had is
        // dropped.
        const float half = m_Heading * 0.5f;
        transform->SetRotationWithoutNotification(Quaternionf(0.0f, std::sin(half), 0.0f, std::cos(half)));
        written |= 2;
    }
    if (written != 0)
    {
        // The agent's own write-back is no teleport.
        gHandlesTransformChanged = false;
        MessageData data;
        data.SetInt(written);
        // Other receivers of the message still learn of the move; only the agents' own handler is
        // switched off around it.
        gameObject->SendMessage(kTransformChanged, data);
        gHandlesTransformChanged = true;
    }
}

// Carries a change made outside the agent over to the crowd; an agent outside the crowd has
// nothing to update.
void NavMeshAgent::OnTransformChanged(int mask)
{
    NavMeshCrowd* crowd = GetCrowd();
    if (!InCrowd() || crowd == nullptr)
        return;
    if ((mask & 1) != 0)
    {
        const Vector3f foot = GetFootPoint();
        if (!IsFinite(foot))
        {
            ErrorStringWithContext("NavMeshAgent: the transform's position is not finite; the agent stays where it "
                                   "was",
                                   GetInstanceID());
        }
        else
        {
            // The crowd tracks the foot point, not the pivot, so the base offset is already taken
            // off.
            crowd->MoveAgent(m_CrowdHandle, &foot.x);
        }
    }
    // The next WriteBack reads the new yaw instead of turning back to the old heading.
    if ((mask & 2) != 0)
        m_Heading = kInfinity;
    // Radius and height in the crowd depend on the world scale, so they are worked out again.
    if ((mask & 8) != 0)
        UpdateCrowdParams();
}

void NavMeshAgent::SetBaseOffset(float offset)
{
    m_BaseOffset = offset;
    // The crowd position belongs to the foot, so a new offset moves the object and not the agent.
    // The offset is not among the crowd's parameters, so nothing is sent there.
    if (InCrowd() && (m_StateBits & kUpdatePosition) != 0)
        PlaceTransformAtCrowdPosition();
}

void NavMeshAgent::SetRadius(float radius)
{
    // Stored as given and then clamped by UpdateCrowdParams, like the values of the setters below:
    // a radius of 0 ends up as 1e-5.
    m_Radius = radius;
    UpdateCrowdParams();
}

void NavMeshAgent::SetHeight(float height)
{
    m_Height = height;
    UpdateCrowdParams();
}

void NavMeshAgent::SetSpeed(float speed)
{
    m_Speed = speed;
    UpdateCrowdParams();
}

void NavMeshAgent::SetAngularSpeed(float degreesPerSecond)
{
    m_AngularSpeed = degreesPerSecond;
    // The crowd does not receive the angular speed, which only WriteBack uses; the call is needed
    // here for the clamping.
    UpdateCrowdParams();
}

void NavMeshAgent::SetAcceleration(float acceleration)
{
    m_Acceleration = acceleration;
    UpdateCrowdParams();
}

void NavMeshAgent::SetStoppingDistance(float distance)
{
    m_StoppingDistance = distance;
    // Called for the clamping as well; the distance itself is read by PostCrowdUpdate.
    UpdateCrowdParams();
}

void NavMeshAgent::SetAvoidancePriority(int priority)
{
    m_AvoidancePriority = priority;
    // A priority of 150 is cut to 99 here and reaches the crowd as 0.
    UpdateCrowdParams();
}

void NavMeshAgent::SetObstacleAvoidanceType(int type)
{
    m_ObstacleAvoidanceType = type;
    UpdateCrowdParams();
}

void NavMeshAgent::SetAutoBraking(bool value)
{
    m_AutoBraking = value;
    UpdateCrowdParams();
}

void NavMeshAgent::SetAutoRepath(bool value)
{
    // Needs no update of the crowd: the flag is read on this side, by PostCrowdUpdate and Replace.
    m_AutoRepath = value;
}

void NavMeshAgent::SetWalkableMask(uint32_t mask)
{
    m_WalkableMask = mask;
    UpdateCrowdParams();
}

// Covers the settings alone. The crowd handle, target polygon, heading and state bits belong to a
// running game and are built up anew after loading.
template <class TransferFunction> void NavMeshAgent::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Speed, "m_Speed");
    transfer.Transfer(m_Acceleration, "m_Acceleration");
    transfer.Transfer(m_AvoidancePriority, "avoidancePriority");
    transfer.Transfer(m_AngularSpeed, "m_AngularSpeed");
    transfer.Transfer(m_StoppingDistance, "m_StoppingDistance");
    transfer.Transfer(m_AutoTraverseOffMeshLink, "m_AutoTraverseOffMeshLink");
    transfer.Transfer(m_AutoBraking, "m_AutoBraking");
    transfer.Transfer(m_AutoRepath, "m_AutoRepath");
    // The three flags before this can end off a word boundary, so the stream is aligned before the
    // next float.
    transfer.Align();
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_BaseOffset, "m_BaseOffset");
    transfer.Transfer(m_WalkableMask, "m_WalkableMask");
    transfer.Transfer(m_ObstacleAvoidanceType, "m_ObstacleAvoidanceType");
}

IMPLEMENT_OBJECT_CLASS(NavMeshAgent, &NavMeshAgent::InitializeClass)
