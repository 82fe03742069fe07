/*
 * Keeps a Box2D body in step with a game object's transform and the component's stored settings.
 * CreateBody builds the body from those settings and DestroyBody takes it down again, with m_Body
 * being null in between. The setters for serialized settings store the value first and push it to
 * the body when there is one, so a setting made without a body takes effect at the next
 * CreateBody. Pose, velocity and force calls act on the body alone and do nothing without it.
 * UpdateMassData has to follow whatever makes Box2D recompute the mass. Transform messages
 * teleport the body, while root motion steers it through velocities and a temporarily saved
 * angular velocity.
 */
#include "Runtime/Physics2D/Rigidbody2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Player/ModuleInterfaces/RootMotionData.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Joint2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
// The lower bound keeps the mass above zero, so a dynamic body can be given m_Mass as it is.
const float kMassMin = 0.0001f;
const float kRangeMax = 1000000.0f;

// Returns radians, the unit Box2D uses for body angles; the rotation about x and y is dropped.
float ZAngleOf(const Quaternionf& rotation)
{
    Vector3f euler;
    QuaternionToEuler(rotation, euler);
    return euler.z;
}

void HandleTransformChanged(Object* receiver, int messageID, MessageData& data)
{
    static_cast<Rigidbody2D*>(receiver)->OnTransformChanged(data.GetInt());
}

void HandleAnimatorMoveBuiltin(Object* receiver, int messageID, MessageData& data)
{
    static_cast<Rigidbody2D*>(receiver)->OnAnimatorMoveBuiltin(data);
}

// Rᵀ v for a rotation matrix R.
Vector3f MultiplyTransposed(const Matrix3x3f& m, const Vector3f& v)
{
    return Vector3f(m.Get(0, 0) * v.x + m.Get(1, 0) * v.y + m.Get(2, 0) * v.z,
                    m.Get(0, 1) * v.x + m.Get(1, 1) * v.y + m.Get(2, 1) * v.z,
                    m.Get(0, 2) * v.x + m.Get(1, 2) * v.y + m.Get(2, 2) * v.z);
}

// The fallback of 0.02 keeps the division in MoveRotation defined when there is no time manager.
float FixedStepLength()
{
    const TimeManager* time = static_cast<TimeManager*>(GetManagerPtrByIndex(kTimeManagerSlot));
    return time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
}
} // namespace

// Reads back the pointer that CreateBody stores in the user data. The const_cast only serves to
// reach the accessor; the body is not changed.
Rigidbody2D* GetRigidbody2DOfBody(const b2Body* body)
{
    if (body == nullptr)
        return nullptr;
    return reinterpret_cast<Rigidbody2D*>(const_cast<b2Body*>(body)->GetUserData().pointer);
}

Rigidbody2D::Rigidbody2D(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Body(nullptr), m_BodyTransform(nullptr), m_Interpolation(this),
      m_DepthBucketLink(this),
      m_CenterOfMass(0.0f, 0.0f), m_CenterOfMassSet(false), m_Mass(1.0f), m_LinearDrag(0.0f),
      m_AngularDrag(0.05f), m_GravityScale(1.0f), m_FixedAngle(false), m_IsKinematic(false),
      m_Interpolate(kInterpolateNone), m_SleepingMode(kStartAwake), m_CollisionDetection(0)
{
}

// After Deactivate has run, m_Body is already null and this call returns at once; it matters only
// for a body that still exists.
Rigidbody2D::~Rigidbody2D()
{
    DestroyBody();
}

// The data kind registered for each message must match what its handler reads: an int mask for
// transform changes, a RootMotionData pointer for animator moves.
void Rigidbody2D::InitializeClass()
{
    RegisterClassMessage(kClassID, kTransformChanged, HandleTransformChanged, MessageData::kMessageDataInt);
    RegisterClassMessage(kClassID, kAnimatorMoveBuiltin, HandleAnimatorMoveBuiltin,
                         MessageData::kMessageDataRootMotion);
}

void Rigidbody2D::Reset()
{
    Super::Reset();
    m_Mass = 1.0f;
    m_LinearDrag = 0.0f;
    m_AngularDrag = 0.05f;
    m_GravityScale = 1.0f;
    m_FixedAngle = false;
    m_IsKinematic = false;
    m_Interpolate = kInterpolateNone;
    m_SleepingMode = kStartAwake;
    m_CollisionDetection = 0;
}

// Repairs stored values without touching the body. The last ClampFinite argument is the default
// here, whereas the setters pass the current value so that a bad argument leaves the setting as it
// was.
void Rigidbody2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Mass = ClampFinite(m_Mass, kMassMin, kRangeMax, 1.0f);
    m_LinearDrag = ClampFinite(m_LinearDrag, 0.0f, kRangeMax, 0.0f);
    m_AngularDrag = ClampFinite(m_AngularDrag, 0.0f, kRangeMax, 0.05f);
    m_GravityScale = ClampFinite(m_GravityScale, -kRangeMax, kRangeMax, 1.0f);
    // The enum fields are unsigned bytes, so testing the upper end is enough: a stored 7 becomes
    // the default and no negative value can occur.
    if (m_Interpolate >= 3)
        m_Interpolate = kInterpolateNone;
    if (m_SleepingMode >= 3)
        m_SleepingMode = kStartAwake;
    if (m_CollisionDetection >= 2)
        m_CollisionDetection = 0;
}

bool Rigidbody2D::IsGameObjectActive() const
{
    Ardyn::GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActive();
}

// Makes the body if the game object is active. A load that is neither from file nor a creation or
// clone may find a body built with older values, so every setting is then pushed again through the
// setters.
void Rigidbody2D::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    if (IsGameObjectActive() && m_Body == nullptr)
        CreateBody();
    if ((mode & (kOnLoadedReadFromFile | kOnLoadedCreatedOrCloned)) == 0)
    {
        SetMass(m_Mass);
        SetLinearDrag(m_LinearDrag);
        m_AngularDrag = Clamp2D(m_AngularDrag, 0.0f, kRangeMax);
        // While a root-motion rotation is in progress the damping has to stay at 0;
        // RestoreSavedAngularVelocity applies the new drag afterwards.
        if (m_Body != nullptr && !m_Interpolation.angularVelocitySaved)
            m_Body->SetAngularDamping(m_AngularDrag);
        SetGravityScale(m_GravityScale);
        SetIsKinematic(m_IsKinematic);
        if (m_Body != nullptr)
        {
            // Box2D recomputes the mass data from the fixtures when the fixed rotation flag
            // changes, so UpdateMassData must come after this call.
            m_Body->SetFixedRotation(m_FixedAngle);
            UpdateMassData();
            m_Body->SetBullet(m_CollisionDetection == 1);
        }
        // The body may have been changed under the interpolation, so the stored previous pose no
        // longer counts.
        m_Interpolation.poseValid = false;
        SetSleepingMode(m_SleepingMode);
    }
    if ((mode & kOnLoadedCreatedOrCloned) != 0)
        RecreateColliders();
}

void Rigidbody2D::Deactivate(int reason)
{
    Super::Deactivate(reason);
    DestroyBody();
}

// Does nothing when a body exists or there is no world, so callers may repeat it. A missing
// transform is reported and leaves m_Body null.
void Rigidbody2D::CreateBody()
{
    b2World* world = GetPhysics2DWorld();
    if (m_Body != nullptr || world == nullptr)
        return;
    Ardyn::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform == nullptr)
    {
        ErrorStringWithContext(
            FormatString("Rigidbody2D on game object '%s' has no Transform: it makes no body", GetName()).c_str(),
            GetInstanceID());
        return;
    }
    b2BodyDef definition;
    definition.type = m_IsKinematic ? b2_kinematicBody : b2_dynamicBody;
    // GetRigidbody2DOfBody relies on this pointer, so the component must not go away while the
    // body still exists.
    definition.userData.pointer = reinterpret_cast<uintptr_t>(this);
    definition.bullet = m_CollisionDetection == 1;
    definition.linearDamping = m_LinearDrag;
    definition.angularDamping = m_AngularDrag;
    definition.gravityScale = m_GravityScale;
    definition.fixedRotation = m_FixedAngle;
    definition.allowSleep = m_SleepingMode != kNeverSleep;
    // This is where kStartAsleep takes effect; SetSleepingMode does not put an existing body to
    // sleep.
    definition.awake = m_SleepingMode != kStartAsleep;
    definition.enabled = true;
    if (IsGameObjectActive())
    {
        Vector3f position;
        Quaternionf rotation;
        transform->GetPositionAndRotation(position, rotation);
        const float angle = ZAngleOf(rotation);
        // With a non-finite pose the definition keeps its default, the origin at angle 0, so that
        // no NaN gets into the simulation.
        if (IsFinite2D(position.x) && IsFinite2D(position.y) && IsFinite2D(angle))
        {
            definition.position.Set(position.x, position.y);
            definition.angle = angle;
        }
    }
    m_Body = world->CreateBody(&definition);
    m_BodyTransform = nullptr;
    // A new body has no fixtures yet, so a dynamic one gets m_Mass and the fallback inertia of 1,
    // or 0 with a fixed angle.
    UpdateMassData();
    m_Interpolation.poseValid = false;
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->AddToDepthBucket(*this);
}

// Releases what hangs on the body before the body itself. Box2D deletes fixtures and joints still
// attached to a destroyed body, which would leave colliders and joints holding dead pointers.
void Rigidbody2D::DestroyBody()
{
    if (m_Body == nullptr)
        return;
    // Colliders are gathered first because recreating them changes the fixture list being walked.
    // One collider can own several fixtures, hence the duplicate check.
    std::vector<Collider2D*> colliders;
    for (b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    {
        Collider2D* collider = GetCollider2DOfFixture(fixture);
        if (collider != nullptr && std::find(colliders.begin(), colliders.end(), collider) == colliders.end())
            colliders.push_back(collider);
    }
    const bool active = IsGameObjectActive();
    for (Collider2D* collider : colliders)
    {
        // On an active game object the colliders live on without this body, so they are rebuilt
        // and told which body is going; otherwise their fixtures are just removed.
        if (active)
            collider->Recreate(0, this);
        else
            collider->DestroyFixtures(false);
    }
    DestroyJointsAttachedTo(*m_Body);
    if (b2World* world = GetPhysics2DWorld())
        world->DestroyBody(m_Body);
    // Cleared before the manager is called, so anything that asks this component for its body from
    // here on gets null.
    m_Body = nullptr;
    m_BodyTransform = nullptr;
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->RemoveRigidbody(*this);
}

// The slow path of GetBodyTransform. The result is cached only while a body exists, since the
// cache is cleared together with m_Body.
Transform* Rigidbody2D::FindBodyTransform()
{
    Ardyn::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (m_Body != nullptr)
        m_BodyTransform = transform;
    return transform;
}

// DestroyBody returns early once m_Body is null and so never reaches RemoveRigidbody; both list
// links therefore have to be taken out here.
void Rigidbody2D::ForgetBody()
{
    m_Body = nullptr;
    m_BodyTransform = nullptr;
    m_DepthBucketLink.RemoveFromList();
    m_Interpolation.link.RemoveFromList();
}

// Takes the shape of the mass distribution from the fixtures but the total from m_Mass. Static and
// kinematic bodies have no mass in Box2D and are left alone.
void Rigidbody2D::UpdateMassData()
{
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody)
        return;
    float totalMass = 0.0f;
    b2Vec2 centre(0.0f, 0.0f);
    float inertiaAboutOrigin = 0.0f;
    for (b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    {
        if (fixture->GetDensity() == 0.0f)
            continue;
        b2MassData data;
        fixture->GetMassData(&data);
        // Sums mass, mass-weighted centre and inertia. Box2D gives each fixture's inertia about
        // the body origin, so the values can be added directly.
        totalMass += data.mass;
        centre += data.mass * data.center;
        inertiaAboutOrigin += data.I;
    }
    // Without any mass the centre stays at (0, 0) and the division by zero is avoided.
    if (totalMass > 0.0f)
        centre *= 1.0f / totalMass;

    b2MassData result;
    result.mass = m_Mass;
    result.center = centre;
    float inertiaAboutCentre;
    if (m_FixedAngle)
    {
        inertiaAboutCentre = 0.0f;
    }
    else if (inertiaAboutOrigin > 0.0f)
    {
        // The parallel axis theorem moves the inertia to the centre, then it is scaled to the
        // wanted mass. With fixture mass 2, centre (1, 0) and inertia 3 about the origin, own is 3
        // - 2 * 1 = 1; for m_Mass 4 that gives 1 * 4 / 2 = 2, and result.I becomes 2 + 4 * 1 = 6.
        const float own = inertiaAboutOrigin - totalMass * b2Dot(centre, centre);
        inertiaAboutCentre = own * (m_Mass / totalMass);
        // The override replaces only the centre. The inertia above was computed about the
        // fixtures' own centre and is kept as the inertia about the new one.
        if (m_CenterOfMassSet)
            result.center.Set(m_CenterOfMass.x, m_CenterOfMass.y);
    }
    else
    {
        // Reached when no fixture contributes inertia, for example a body without colliders; a
        // value of 1 still lets it respond to torque.
        inertiaAboutCentre = 1.0f;
    }
    // The library takes the inertia about the body origin and moves it to
    // the centre itself; with a fixed rotation it keeps the inertia at 0.
    result.I =
        inertiaAboutCentre > 0.0f ? inertiaAboutCentre + m_Mass * b2Dot(result.center, result.center) : 0.0f;
    m_Body->SetMassData(&result);
}

void Rigidbody2D::SetMass(float mass)
{
    m_Mass = ClampFinite(mass, kMassMin, kRangeMax, m_Mass);
    UpdateMassData();
}

Vector2f Rigidbody2D::GetCenterOfMass() const
{
    if (m_Body == nullptr)
        return Vector2f(0.0f, 0.0f);
    const b2Vec2& centre = m_Body->GetLocalCenter();
    return Vector2f(centre.x, centre.y);
}

// The chosen centre is remembered, so later UpdateMassData calls apply it again after Box2D has
// recomputed the mass. Without a body the call is dropped and nothing is remembered.
void Rigidbody2D::SetCenterOfMass(const Vector2f& centre)
{
    if (m_Body == nullptr)
        return;
    if (!IsFinite2D(centre))
    {
        ErrorStringWithContext("Rigidbody2D.centerOfMass: the centre must be finite", GetInstanceID());
        return;
    }
    m_CenterOfMass = centre;
    m_CenterOfMassSet = true;
    UpdateMassData();
}

void Rigidbody2D::SetLinearDrag(float drag)
{
    m_LinearDrag = ClampFinite(drag, 0.0f, kRangeMax, m_LinearDrag);
    if (m_Body != nullptr)
        m_Body->SetLinearDamping(m_LinearDrag);
}

// During a root-motion rotation only the field changes, because MoveRotation needs zero damping
// until the saved state is restored.
void Rigidbody2D::SetAngularDrag(float drag)
{
    m_AngularDrag = ClampFinite(drag, 0.0f, kRangeMax, m_AngularDrag);
    if (m_Body != nullptr && !m_Interpolation.angularVelocitySaved)
        m_Body->SetAngularDamping(m_AngularDrag);
}

void Rigidbody2D::SetGravityScale(float scale)
{
    m_GravityScale = ClampFinite(scale, -kRangeMax, kRangeMax, m_GravityScale);
    if (m_Body == nullptr)
        return;
    m_Body->SetGravityScale(m_GravityScale);
    // A sleeping body is not simulated and would hang in place under its new gravity. A scale of 0
    // gives no reason to wake it.
    if (m_GravityScale != 0.0f)
        m_Body->SetAwake(true);
}

// Changing the type makes Box2D reset the mass data, so UpdateMassData follows; it does nothing
// for a kinematic body and restores m_Mass for a dynamic one.
void Rigidbody2D::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Body == nullptr)
        return;
    m_Body->SetType(kinematic ? b2_kinematicBody : b2_dynamicBody);
    UpdateMassData();
    m_Body->SetAwake(true);
    if (kinematic)
    {
        if (m_Interpolation.angularVelocitySaved)
        {
            // The body is turning at a root-motion velocity just now. Zeroing the saved value lets
            // that rotation finish, after which the restore brings the body to rest.
            m_Interpolation.savedAngularVelocity = 0.0f;
        }
        else
        {
            // Box2D moves kinematic bodies by their velocity, so leftover motion from the dynamic
            // phase would carry on without end.
            m_Body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
            m_Body->SetAngularVelocity(0.0f);
        }
    }
}

void Rigidbody2D::SetFixedAngle(bool fixedAngle)
{
    m_FixedAngle = fixedAngle;
    if (m_Body == nullptr)
        return;
    m_Body->SetFixedRotation(fixedAngle);
    UpdateMassData();
}

void Rigidbody2D::SetInterpolation(int mode)
{
    m_Interpolate = uint8_t(mode >= 0 && mode < 3 ? mode : kInterpolateNone);
    // The step rebuilds the interpolation list from the buckets.
    if (m_Body != nullptr)
    {
        if (Physics2DManager* manager = GetPhysics2DManager())
            manager->AddToDepthBucket(*this);
    }
}

// Values outside 0 to 2 become kStartAwake. The start modes differ only at creation; on an
// existing body both simply allow sleep, while kNeverSleep also wakes it.
void Rigidbody2D::SetSleepingMode(int mode)
{
    m_SleepingMode = uint8_t(mode >= 0 && mode < 3 ? mode : kStartAwake);
    if (m_Body == nullptr)
        return;
    m_Body->SetSleepingAllowed(m_SleepingMode != kNeverSleep);
    if (m_SleepingMode == kNeverSleep)
        m_Body->SetAwake(true);
}

// Mode 1 makes the body a Box2D bullet, which gets continuous collision against other moving
// bodies too; other values turn that off.
void Rigidbody2D::SetCollisionDetection(int mode)
{
    m_CollisionDetection = uint8_t(mode == 1 ? 1 : 0);
    if (m_Body != nullptr)
        m_Body->SetBullet(m_CollisionDetection == 1);
}

Vector2f Rigidbody2D::GetPosition() const
{
    if (m_Body == nullptr)
        return Vector2f(0.0f, 0.0f);
    return Vector2f(m_Body->GetPosition().x, m_Body->GetPosition().y);
}

// Teleports the body: the angle and the velocities stay, and it is woken so that contacts at the
// new place are handled.
void Rigidbody2D::SetPosition(const Vector2f& position)
{
    if (m_Body == nullptr)
        return;
    if (!IsFinite2D(position))
    {
        ErrorStringWithContext("Rigidbody2D.position: the position must be finite; the body keeps its place",
                               GetInstanceID());
        return;
    }
    m_Body->SetTransform(b2Vec2(position.x, position.y), m_Body->GetAngle());
    m_Body->SetAwake(true);
}

float Rigidbody2D::GetRotation() const
{
    return m_Body != nullptr ? m_Body->GetAngle() * kRadiansToDegrees2D : 0.0f;
}

// The angle is not wrapped, so setting 720 stores about 12.57 radians and GetRotation returns
// about 720 again.
void Rigidbody2D::SetRotation(float degrees)
{
    if (m_Body == nullptr)
        return;
    if (!IsFinite2D(degrees))
    {
        ErrorStringWithContext("Rigidbody2D.rotation: the angle must be finite; the body keeps its rotation",
                               GetInstanceID());
        return;
    }
    m_Body->SetTransform(m_Body->GetPosition(), degrees * kDegreesToRadians2D);
    m_Body->SetAwake(true);
}

Vector2f Rigidbody2D::GetVelocity() const
{
    if (m_Body == nullptr)
        return Vector2f(0.0f, 0.0f);
    const b2Vec2& velocity = m_Body->GetLinearVelocity();
    return Vector2f(velocity.x, velocity.y);
}

void Rigidbody2D::SetVelocity(const Vector2f& velocity)
{
    if (m_Body == nullptr || m_Body->GetType() == b2_staticBody)
        return;
    if (!IsFinite2D(velocity))
    {
        ErrorStringWithContext(
            "Rigidbody2D.velocity: the velocity must be finite; the body keeps its velocity",
            GetInstanceID());
        return;
    }
    // Setting zero does not wake a sleeping body, so a script may do it every frame without
    // keeping the body awake.
    if (velocity.x != 0.0f || velocity.y != 0.0f)
        m_Body->SetAwake(true);
    m_Body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float Rigidbody2D::GetAngularVelocity() const
{
    return m_Body != nullptr ? m_Body->GetAngularVelocity() * kRadiansToDegrees2D : 0.0f;
}

// Takes degrees and stores radians: 180 becomes about 3.14 radians per second.
void Rigidbody2D::SetAngularVelocity(float degreesPerSecond)
{
    if (m_Body == nullptr || m_Body->GetType() == b2_staticBody)
        return;
    if (!IsFinite2D(degreesPerSecond))
    {
        ErrorStringWithContext(
            "Rigidbody2D.angularVelocity: the angular velocity must be finite; the body keeps its velocity",
            GetInstanceID());
        return;
    }
    const float radians = degreesPerSecond * kDegreesToRadians2D;
    if (radians != 0.0f)
        m_Body->SetAwake(true);
    m_Body->SetAngularVelocity(radians);
}

// Only dynamic bodies respond. With kForce the force builds up until the next step and acts over
// its length; any other mode changes the velocity at once by force / mass, so 10 on a mass of 2
// adds 5.
void Rigidbody2D::AddForce(const Vector2f& force, int mode)
{
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody)
        return;
    if (!IsFinite2D(force))
    {
        ErrorStringWithContext("Rigidbody2D.AddForce: the force must be finite", GetInstanceID());
        return;
    }
    if (mode == kForce)
        m_Body->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
    else
        m_Body->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
}

// The position is a world-space point. Off the centre of mass the force also turns the body: (0,
// 10) applied 0.5 to the right of the centre gives a torque of 5.
void Rigidbody2D::AddForceAtPosition(const Vector2f& force, const Vector2f& position, int mode)
{
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody)
        return;
    if (!IsFinite2D(force) || !IsFinite2D(position))
    {
        ErrorStringWithContext("Rigidbody2D.AddForceAtPosition: the force and position must be finite",
                               GetInstanceID());
        return;
    }
    if (mode == kForce)
        m_Body->ApplyForce(b2Vec2(force.x, force.y), b2Vec2(position.x, position.y), true);
    else
        m_Body->ApplyLinearImpulse(b2Vec2(force.x, force.y), b2Vec2(position.x, position.y), true);
}

// Has no effect on the spin of a body with fixed rotation, whose inverse inertia is 0 in Box2D.
void Rigidbody2D::AddTorque(float torque, int mode)
{
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody)
        return;
    if (!IsFinite2D(torque))
    {
        ErrorStringWithContext("Rigidbody2D.AddTorque: the torque must be finite", GetInstanceID());
        return;
    }
    if (mode == kForce)
        m_Body->ApplyTorque(torque, true);
    else
        m_Body->ApplyAngularImpulse(torque, true);
}

// Reaches the angle by velocity instead of a teleport, so contacts still act during the turn.
// RestoreSavedAngularVelocity has to run afterwards to end the override.
void Rigidbody2D::MoveRotation(float angle)
{
    if (m_Body == nullptr || !IsFinite2D(angle))
        return;
    // A second call before the restore must not save again, or the velocity set by the first call
    // would replace the body's real one.
    if (!m_Interpolation.angularVelocitySaved)
        m_Interpolation.savedAngularVelocity = m_Body->GetAngularVelocity();
    if (m_Body->GetType() != b2_staticBody)
    {
        const float difference = angle - m_Body->GetAngle();
        // Wraps the difference into -pi to pi to turn the short way. From -3 to 3 radians the
        // difference is 6, which becomes about -0.283; over a step of 0.02 that is about -14.2
        // radians per second.
        const float shortest = std::atan2(std::sin(difference), std::cos(difference));
        const float velocity = shortest / FixedStepLength();
        if (velocity != 0.0f)
            m_Body->SetAwake(true);
        m_Body->SetAngularVelocity(velocity);
    }
    // Damping would slow the turn and stop it short of the target angle.
    m_Body->SetAngularDamping(0.0f);
    m_Interpolation.angularVelocitySaved = true;
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->NoteSavedAngularVelocity();
}

// Undoes MoveRotation. The flag is cleared even without a body, so a body made later does not
// start with its drag updates held back.
void Rigidbody2D::RestoreSavedAngularVelocity()
{
    m_Interpolation.angularVelocitySaved = false;
    if (m_Body == nullptr)
        return;
    const float saved = m_Interpolation.savedAngularVelocity;
    if (saved != 0.0f)
        m_Body->SetAwake(true);
    m_Body->SetAngularVelocity(saved);
    m_Body->SetAngularDamping(m_AngularDrag);
}

void Rigidbody2D::ResetNonFiniteBody()
{
    if (m_Body == nullptr)
        return;
    // The pose is replaced before the joints are rebuilt, since they must not be set up from
    // non-finite values.
    m_Body->SetTransform(b2Vec2(0.0f, 0.0f), 0.0f);
    if (m_Body->GetType() != b2_staticBody)
    {
        m_Body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        m_Body->SetAngularVelocity(0.0f);
    }
    // Box2D joints carry their impulses from step to step for warm starting, so a joint that took
    // part in the failure could pass bad values back; new joints start from zero.
    RecreateJointsAttachedTo(*m_Body);
}

// Covers the enabled 2D colliders on this game object only, not those on its children. The class
// is checked before the cast because the component list holds every kind.
void Rigidbody2D::RecreateColliders()
{
    Ardyn::GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr)
        return;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        if (!IsDerivedFrom(gameObject->GetComponentClassIDAtIndex(i), ClassID::Collider2D))
            continue;
        Collider2D* collider = static_cast<Collider2D*>(gameObject->GetComponentAtIndex(i));
        if (collider != nullptr && collider->GetEnabled())
            collider->Recreate(0, nullptr);
    }
}

bool Rigidbody2D::IsBodyActive() const
{
    return m_Body != nullptr && m_Body->IsEnabled();
}

// False without a body, so IsAwake is true in that case.
bool Rigidbody2D::IsSleeping() const
{
    return m_Body != nullptr && !m_Body->IsAwake();
}

// Box2D also clears the velocities and pending forces of a body put to sleep, so WakeUp does not
// bring the motion back.
void Rigidbody2D::Sleep()
{
    if (m_Body != nullptr)
        m_Body->SetAwake(false);
}

void Rigidbody2D::WakeUp()
{
    if (m_Body != nullptr)
        m_Body->SetAwake(true);
}

// Follows a transform change by teleporting the body. Components that did not change keep the
// body's own value, so a pure move leaves the simulated angle as it is.
void Rigidbody2D::OnTransformChanged(int mask)
{
    if (m_Body == nullptr)
        return;
    Physics2DManager* manager = GetPhysics2DManager();
    const bool messagesEnabled = manager == nullptr || manager->GetTransformMessagesEnabled();
    if (!messagesEnabled)
    {
        // With messages disabled, the module's own pose writes must not come back as teleports,
        // and an awake dynamic body is led by the simulation and not by its transform.
        if (m_Interpolation.writingTransform)
            return;
        if (m_Body->GetType() == b2_dynamicBody && m_Body->IsAwake())
            return;
    }
    // A new parent can change the depth in the hierarchy, so the body is filed again.
    if ((mask & kParentChanged) != 0 && manager != nullptr)
        manager->AddToDepthBucket(*this);
    const bool moved = (mask & kPositionChanged) != 0;
    const bool turned = (mask & kRotationChanged) != 0;
    if (moved || turned)
    {
        b2Vec2 position = m_Body->GetPosition();
        float angle = m_Body->GetAngle();
        Vector3f worldPosition;
        Quaternionf worldRotation;
        GetGameObject()->GetTransform()->GetPositionAndRotation(worldPosition, worldRotation);
        if (moved)
            position.Set(worldPosition.x, worldPosition.y);
        if (turned)
            angle = ZAngleOf(worldRotation);
        if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(angle))
        {
            ErrorStringWithContext(
                "Rigidbody2D: the transform moved to a non-finite pose; the body keeps its place",
                GetInstanceID());
            return;
        }
        m_Body->SetTransform(position, angle);
        m_Body->SetAwake(true);
        if (messagesEnabled)
        {
            // Interpolating from the pose before the teleport would sweep the object across the
            // gap.
            m_Interpolation.poseValid = false;
            // An explicit turn overrides the root-motion rotation, whose velocity was worked out
            // for the old angle.
            if (turned && m_Interpolation.angularVelocitySaved)
                RestoreSavedAngularVelocity();
        }
    }
    // A change of parent alone needs no new joints, but a change of scale does, even though the
    // body has not moved.
    if (!moved && !turned && (mask & kScaleChanged) == 0)
        return;
    RecreateJointsAttachedTo(*m_Body);
}

// Applies one animation step of root motion. The handled flag makes sure that it is applied once,
// and stays unset without a body so that another receiver may still act on it.
void Rigidbody2D::OnAnimatorMoveBuiltin(MessageData& data)
{
    RootMotionData* motion = data.GetPointer<RootMotionData>();
    if (m_Body == nullptr || motion == nullptr || motion->handled)
        return;
    if (m_Body->GetType() == b2_kinematicBody)
    {
        // A kinematic body is not pushed by forces or contacts, so the motion can be written
        // straight into its pose.
        const b2Vec2 position =
            m_Body->GetPosition() + b2Vec2(motion->deltaPosition.x, motion->deltaPosition.y);
        m_Body->SetTransform(position, ZAngleOf(motion->targetRotation));
    }
    else
    {
        const float g = motion->gravityWeight;
        Matrix3x3f rotation;
        QuaternionToMatrix3x3(GetGameObject()->GetTransform()->GetRotation(), rotation);
        const TimeManager* time = static_cast<TimeManager*>(GetManagerPtrByIndex(kTimeManagerSlot));
        // Turns the step's displacement into a velocity: 0.1 units at an inverse delta of 50 is 5
        // units per second. Without a time manager the wanted velocity is zero.
        const float k = time != nullptr ? time->GetInvDeltaTime() : 0.0f;
        Vector3f wanted = MultiplyTransposed(rotation, motion->deltaPosition * k);
        const b2Vec2& velocity = m_Body->GetLinearVelocity();
        const Vector3f current = MultiplyTransposed(rotation, Vector3f(velocity.x, velocity.y, 0.0f));
        // Blends along the object's own up axis: weight 1 keeps the body's current speed, 0 takes
        // the animation's. With g 0.25, current -4 and wanted 2 the result is 0.25 * -4 + 0.75 * 2
        // = 0.5.
        wanted.y = g * current.y + (1.0f - g) * wanted.y;
        if (m_GravityScale > 0.0f)
        {
            Vector2f gravity(0.0f, -9.81f);
            if (const Physics2DSettings* settings = GetPhysics2DSettings())
                gravity = settings->GetGravity();
            // Cancels the share of gravity that the animation replaces. With g 0.25, scale 1 and
            // mass 2 the factor is -1.5, so gravity of -9.81 gives an upward force of 14.715
            // against a weight of 19.62.
            const float factor = -(1.0f - g) * m_GravityScale * m_Mass;
            AddForce(Vector2f(gravity.x * factor, gravity.y * factor), kForce);
        }
        if (m_Body->GetType() != b2_staticBody)
        {
            const Vector3f world = rotation.MultiplyVector3(wanted);
            if (world.x != 0.0f || world.y != 0.0f)
                m_Body->SetAwake(true);
            m_Body->SetLinearVelocity(b2Vec2(world.x, world.y));
        }
        MoveRotation(ZAngleOf(motion->targetRotation));
    }
    m_Body->SetAwake(true);
    motion->handled = true;
}

// The order and names define the serialized layout, so a change here affects stored data. The
// centre of mass override and all body state are left out; the body is rebuilt from these
// settings.
template <class TransferFunction> void Rigidbody2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mass, "m_Mass");
    transfer.Transfer(m_LinearDrag, "m_LinearDrag");
    transfer.Transfer(m_AngularDrag, "m_AngularDrag");
    transfer.Transfer(m_GravityScale, "m_GravityScale");
    transfer.Transfer(m_FixedAngle, "m_FixedAngle");
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Transfer(m_SleepingMode, "m_SleepingMode");
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
    transfer.Align();
}

IMPLEMENT_OBJECT_CLASS(Rigidbody2D, &Rigidbody2D::InitializeClass)
