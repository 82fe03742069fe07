/*
 * Keeps the settings of a vehicle wheel and mirrors them into a PhysX wheel shape. CreateShape
 * builds the shape from the stored fields; from then on the setters store a value and push it into
 * the live shape, while OnTransformChanged and OnScaleChanged renew its pose and its scaled
 * lengths. Lengths are stored unscaled and go through GetGlobalRadius or
 * GetGlobalSuspensionDistance on their way to the kit. Without a shape the setters just store, so
 * settings may be given before CreateShape runs.
 */
#include "Runtime/Physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/LocalBounds.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
const char* const kNeedsBody = "WheelCollider requires an attached Rigidbody to function.";
// The physics manager's frictionless kit material.
const NxU16 kFrictionlessMaterial = 2;
// With these flags the kit feeds the tire functions a slip velocity in both directions, so the
// slip values of a WheelFrictionCurve are speeds, not ratios or angles.
const NxU32 kWheelFlags = NX_WF_INPUT_LAT_SLIPVELOCITY | NX_WF_INPUT_LNG_SLIPVELOCITY;

WheelFrictionCurve ResetCurve()
{
    // These numbers differ from the member defaults of WheelFrictionCurve, for example an
    // extremumValue of 20000 here against 0.02 there, so a wheel that was constructed but neither
    // reset nor loaded has other curves than one after Reset.
    return WheelFrictionCurve{1, 20000, 2, 10000, 1};
}

// One NaN or infinity among the five values makes the setters refuse the whole curve, so a stored
// curve is not half replaced.
bool Finite(const WheelFrictionCurve& c)
{
    return std::isfinite(c.extremumSlip) && std::isfinite(c.extremumValue) && std::isfinite(c.asymptoteSlip) &&
           std::isfinite(c.asymptoteValue) && std::isfinite(c.stiffnessFactor);
}
} // namespace

NxTireFunctionDesc ToKitTire(const WheelFrictionCurve& curve)
{
    NxTireFunctionDesc kit;
    kit.extremumSlip = curve.extremumSlip;
    kit.extremumValue = curve.extremumValue;
    kit.asymptoteSlip = curve.asymptoteSlip;
    kit.asymptoteValue = curve.asymptoteValue;
    kit.stiffnessFactor = curve.stiffnessFactor;
    return kit;
}

WheelCollider::WheelCollider(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Center(0, 0, 0), m_Radius(1), m_SuspensionDistance(0.1f), m_Mass(1)
{
}

WheelCollider::~WheelCollider() {}

// No common collider part: the wheel has no material and no trigger flag.
template <class TransferFunction> void WheelCollider::Transfer(TransferFunction& transfer)
{
    Ardyn::Component::Transfer(transfer);
    transfer.Transfer(m_Center, "m_Center");
    transfer.Transfer(m_Radius, "m_Radius", 0x800);
    transfer.Transfer(m_SuspensionDistance, "m_SuspensionDistance", 0x800);
    transfer.Transfer(m_SuspensionSpring, "m_SuspensionSpring", 0x800);
    transfer.Transfer(m_Mass, "m_Mass", 0x800);
    transfer.Transfer(m_ForwardFriction, "m_ForwardFriction");
    transfer.Transfer(m_SidewaysFriction, "m_SidewaysFriction");
    // The Collider level is bypassed above, so m_Enabled has to be listed here or it would not be
    // carried over.
    transfer.Transfer(m_Enabled, "m_Enabled", 0x101);
    transfer.Align();
}

void WheelCollider::OnLoaded(int mode)
{
    // Transfer writes the members without touching the kit, so a shape that already exists still
    // holds the old values; passing each field through its own setter renews it. With no shape
    // there is nothing to do, as CreateShape reads the fields itself.
    if (m_Shape != nullptr)
    {
        SetCenter(m_Center);
        SetRadius(m_Radius);
        SetSuspensionDistance(m_SuspensionDistance);
        SetSuspensionSpring(m_SuspensionSpring);
        SetForwardFriction(m_ForwardFriction);
        SetSidewaysFriction(m_SidewaysFriction);
        SetMass(m_Mass);
    }
    Super::OnLoaded(mode);
}

void WheelCollider::Reset()
{
    Super::Reset();
    m_Center = Vector3f(0, 0, 0);
    m_SuspensionSpring = JointSpring{1, 0, 0};
    m_ForwardFriction = m_SidewaysFriction = ResetCurve();
    m_Radius = 1;
    m_SuspensionDistance = 0.1f;
    m_Mass = 1;
}

void WheelCollider::ResetFromContext()
{
    AABB bounds;
    Ardyn::GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && CalculateLocalBounds(*gameObject, bounds))
    {
        SetCenter(bounds.m_Center);
        // m_Extent is a half size, so half the height of the bounds becomes the radius and a tenth
        // of that the travel: an extent.y of 0.4 gives a radius of 0.4 and a distance of 0.04.
        SetRadius(bounds.m_Extent.y);
        SetSuspensionDistance(bounds.m_Extent.y * 0.1f);
    }
    else
    {
        SetCenter(Vector3f(0, 0, 0));
        SetRadius(1);
        SetSuspensionDistance(0.1f);
    }
    SetForwardFriction(ResetCurve());
    SetSidewaysFriction(ResetCurve());
}

float WheelCollider::GetGlobalRadius() const
{
    Transform* transform = GetOwnTransform();
    const float sy = transform != nullptr ? transform->GetWorldScaleLossy().y : 1.0f;
    // A mirrored scale must not give a negative radius, nor a flattened one a zero radius: radius
    // 0.5 under a y scale of -2 gives 1, and under a y scale of 0 gives 1e-5.
    return std::max(1e-5f, std::fabs(m_Radius * sy));
}

float WheelCollider::GetGlobalSuspensionDistance() const
{
    Transform* transform = GetOwnTransform();
    const float sy = transform != nullptr ? transform->GetWorldScaleLossy().y : 1.0f;
    return std::max(1e-5f, std::fabs(m_SuspensionDistance * sy));
}

NxWheelShape* WheelCollider::GetWheel() const
{
    // Null both without a shape and when the shape is not a wheel, so callers need a single test
    // before they push a setting.
    return m_Shape != nullptr ? m_Shape->isWheel() : nullptr;
}

void WheelCollider::WakeBody()
{
    // A sleeping actor is not simulated, so without this a changed setting would have no visible
    // effect until something else woke the body.
    if (m_Shape != nullptr)
        m_Shape->getActor().wakeUp(0.4f);
}

void WheelCollider::CreateShape(Rigidbody* ignore)
{
    // The old shape goes before the body is looked up, so a wheel that finds no Rigidbody ends up
    // without a shape rather than with one built from old settings.
    if (m_Shape != nullptr)
        DestroyShape();
    NxWheelShapeDesc desc;
    desc.radius = GetGlobalRadius();
    desc.suspensionTravel = GetGlobalSuspensionDistance();
    desc.suspension.spring = m_SuspensionSpring.spring;
    desc.suspension.damper = m_SuspensionSpring.damper;
    desc.suspension.targetValue = m_SuspensionSpring.targetPosition;
    desc.longitudalTireForceFunction = ToKitTire(m_ForwardFriction);
    desc.lateralTireForceFunction = ToKitTire(m_SidewaysFriction);
    // The kit wants the inverse mass: 20 becomes 0.05. The floor guards the division, because
    // m_Mass can arrive through Transfer without the clamp in SetMass.
    desc.inverseWheelMass = 1.0f / std::max(m_Mass, 1e-5f);
    desc.wheelFlags = kWheelFlags;
    desc.motorTorque = desc.brakeTorque = desc.steerAngle = 0;
    desc.materialIndex = kFrictionlessMaterial;
    m_IsTrigger = false;
    if (FindAttachedRigidbody(ignore) == nullptr)
    {
        LogMessage(kNeedsBody, 0, __FILE__, __LINE__, kLogModeError, GetInstanceID(), 0);
        return;
    }
    FinishCreateShape(desc, false, ignore);
}

void WheelCollider::OnScaleChanged()
{
    if (NxWheelShape* wheel = GetWheel())
    {
        wheel->setRadius(GetGlobalRadius());
        wheel->setSuspensionTravel(GetGlobalSuspensionDistance());
        WakeBody();
    }
}

bool WheelCollider::ComputeLocalPose(Transform& own, Transform& body, Matrix4x4f& out)
{
    return ComputeLocalPoseWithCenter(own, body, m_Center, out);
}

void WheelCollider::SyncGlobalPose()
{
    SyncGlobalPoseWithCenter(m_Center);
}

// A parent change does not move the wheel to another body.
void WheelCollider::OnTransformChanged(int mask)
{
    if (m_Shape == nullptr)
        return;
    // On a body the pose is worked out relative to that body's transform; otherwise the shape is
    // placed in the world. If either transform is missing, the local pose stays as it was.
    if (Rigidbody* body = GetAttachedRigidbody())
    {
        Transform* own = GetOwnTransform();
        Ardyn::GameObject* bodyObject = body->GetGameObject();
        Transform* bodyTransform = bodyObject != nullptr ? bodyObject->GetTransform() : nullptr;
        Matrix4x4f local;
        if (own != nullptr && bodyTransform != nullptr && ComputeLocalPose(*own, *bodyTransform, local))
            m_Shape->setLocalPose(MatrixToKit(local));
    }
    else
        SyncGlobalPose();
    if (mask & 8)
        OnScaleChanged();
    WakeBody();
}

void WheelCollider::SetCenter(const Vector3f& centre)
{
    if (!IsFiniteVector(centre))
        return ErrorString("WheelCollider: the centre is not finite and was ignored");
    m_Center = centre;
    // The centre is part of the pose, so the pose update is reused. Mask 3 lacks bit 8, which
    // leaves radius and travel alone.
    if (m_Shape != nullptr)
        OnTransformChanged(3);
}

void WheelCollider::SetRadius(float radius)
{
    if (!std::isfinite(radius))
        return ErrorString("WheelCollider: the radius is not finite and was ignored");
    m_Radius = radius;
    if (NxWheelShape* wheel = GetWheel())
    {
        wheel->setRadius(GetGlobalRadius());
        WakeBody();
    }
}

void WheelCollider::SetSuspensionDistance(float distance)
{
    if (!std::isfinite(distance))
        return ErrorString("WheelCollider: the suspension distance is not finite and was ignored");
    m_SuspensionDistance = distance;
    if (NxWheelShape* wheel = GetWheel())
    {
        wheel->setSuspensionTravel(GetGlobalSuspensionDistance());
        WakeBody();
    }
}

void WheelCollider::SetSuspensionSpring(const JointSpring& spring)
{
    if (!std::isfinite(spring.spring) || !std::isfinite(spring.damper) || !std::isfinite(spring.targetPosition))
        return ErrorString("WheelCollider: the suspension spring is not finite and was ignored");
    m_SuspensionSpring = spring;
    if (NxWheelShape* wheel = GetWheel())
    {
        wheel->setSuspension(NxSpringDesc{spring.spring, spring.damper, spring.targetPosition});
        WakeBody();
    }
}

void WheelCollider::SetForwardFriction(const WheelFrictionCurve& curve)
{
    if (!Finite(curve))
        return ErrorString("WheelCollider: the forward friction is not finite and was ignored");
    if (!(curve == m_ForwardFriction))
        m_ForwardFriction = curve;
    // The push does not depend on the comparison above: OnLoaded passes the stored curve itself,
    // which compares equal, and the kit must still receive it.
    if (NxWheelShape* wheel = GetWheel())
    {
        wheel->setLongitudalTireForceFunction(ToKitTire(curve));
        WakeBody();
    }
}

void WheelCollider::SetSidewaysFriction(const WheelFrictionCurve& curve)
{
    if (!Finite(curve))
        return ErrorString("WheelCollider: the sideways friction is not finite and was ignored");
    if (!(curve == m_SidewaysFriction))
        m_SidewaysFriction = curve;
    if (NxWheelShape* wheel = GetWheel())
    {
        wheel->setLateralTireForceFunction(ToKitTire(curve));
        WakeBody();
    }
}

void WheelCollider::SetMass(float mass)
{
    if (std::isnan(mass))
        return ErrorString("WheelCollider: the mass is not a number and was ignored");
    // A new mass of zero or less is raised to the floor: -3 is stored as 0.00001 and sent as an
    // inverse of about 100000.
    if (mass != m_Mass)
        m_Mass = std::max(mass, 1e-5f);
    if (NxWheelShape* wheel = GetWheel())
    {
        wheel->setInverseWheelMass(1.0f / m_Mass);
        WakeBody();
    }
}

IMPLEMENT_OBJECT_CLASS(WheelCollider)
