#pragma once

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/JointTypes.h"

// A tire's force along its slip (the kit's tire function).
struct WheelFrictionCurve
{
    float extremumSlip = 1;
    float extremumValue = 0.02f;
    float asymptoteSlip = 2;
    float asymptoteValue = 0.01f;
    float stiffnessFactor = 1000000;

    bool operator==(const WheelFrictionCurve& o) const
    {
        return extremumSlip == o.extremumSlip && extremumValue == o.extremumValue &&
               asymptoteSlip == o.asymptoteSlip && asymptoteValue == o.asymptoteValue &&
               stiffnessFactor == o.stiffnessFactor;
    }
    static const char* GetTypeString() { return "WheelFrictionCurve"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(extremumSlip, "extremumSlip", 0x800);
        transfer.Transfer(extremumValue, "extremumValue", 0x800);
        transfer.Transfer(asymptoteSlip, "asymptoteSlip", 0x800);
        transfer.Transfer(asymptoteValue, "asymptoteValue", 0x800);
        transfer.Transfer(stiffnessFactor, "stiffnessFactor", 0x800);
    }
};

// A vehicle wheel on a body: a kit wheel shape with radius, suspension
// travel and spring, forward and sideways friction curves and a mass. It
// needs a body up its hierarchy, is never a trigger, takes the frictionless
// kit material and wakes its body whenever a setting or its transform
// changes. Motor, brake and steering stay at zero in this system.
class WheelCollider : public Collider
{
    DECLARE_OBJECT_CLASS(WheelCollider, Collider)
public:
    WheelCollider(MemoryLabel label, ObjectCreationMode mode);

    void OnLoaded(int mode) override;
    void Reset() override;
    void ResetFromContext() override;
    bool SupportsMaterial() const override { return false; }
    void CreateShape(Rigidbody* ignore) override;
    void OnScaleChanged() override;
    bool ComputeLocalPose(Transform& own, Transform& body, Matrix4x4f& out) override;
    void OnTransformChanged(int mask) override;
    void SyncGlobalPose() override;

    // Each stores a changed value, then rewrites the kit wheel and wakes its
    // body; non-finite values are refused with an error.
    void SetCenter(const Vector3f& centre);
    void SetRadius(float radius);
    void SetSuspensionDistance(float distance);
    void SetSuspensionSpring(const JointSpring& spring);
    void SetForwardFriction(const WheelFrictionCurve& curve);
    void SetSidewaysFriction(const WheelFrictionCurve& curve);
    // Stores at least 1e-5.
    void SetMass(float mass);

    const Vector3f& GetCenter() const { return m_Center; }
    float GetRadius() const { return m_Radius; }
    float GetSuspensionDistance() const { return m_SuspensionDistance; }
    const JointSpring& GetSuspensionSpring() const { return m_SuspensionSpring; }
    const WheelFrictionCurve& GetForwardFriction() const { return m_ForwardFriction; }
    const WheelFrictionCurve& GetSidewaysFriction() const { return m_SidewaysFriction; }
    float GetMass() const { return m_Mass; }
    // max(1e-5, |value x the world scale's y|).
    float GetGlobalRadius() const;
    float GetGlobalSuspensionDistance() const;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~WheelCollider() override;

private:
    NxWheelShape* GetWheel() const;
    void WakeBody();

    Vector3f m_Center;
    JointSpring m_SuspensionSpring;
    WheelFrictionCurve m_ForwardFriction;
    WheelFrictionCurve m_SidewaysFriction;
    float m_Radius;
    float m_SuspensionDistance;
    float m_Mass;
};

NxTireFunctionDesc ToKitTire(const WheelFrictionCurve& curve);
