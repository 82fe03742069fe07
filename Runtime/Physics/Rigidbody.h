#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Physics/PhysicsKit.h"

struct RigidbodyInterpolationInfo;
struct RootMotionData;

// Makes its game object a simulated body: one dynamic kit actor that carries
// the shapes of the colliders on the game object and below it (those without
// a body of their own). The physics manager steps it and writes its pose back;
// the body follows every move that scripts, animation or the hierarchy make
// to the transform. Its actor moves to the inactive scene while the game
// object is inactive, so velocities survive.
class Rigidbody : public Ardyn::Component
{
    DECLARE_OBJECT_CLASS(Rigidbody, Ardyn::Component)
public:
    Rigidbody(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();
    void OnLoaded(int mode) override;
    // A mass of 1e-7 or less (or NaN) becomes 1e-7.
    void CheckConsistency() override;
    void Reset() override;
    void OnEventMaskChanged(uint32_t mask) override;
    void Deactivate(int reason) override;

    // Makes sure the actor exists in the main scene (true) or the inactive
    // one, moving it with its state when it is in the other.
    void Create(bool active);
    void ReleaseActor(bool reattach);
    void SetPoseFromTransform();
    void UpdateMassDistribution();

    NxActor* GetActor() const { return m_Actor; }
    bool IsInMainScene() const { return m_InMainScene; }
    // Off once a script set the centre of mass: shapes no longer move it.
    bool GetAutomaticMassDistribution() const { return m_AutomaticMassDistribution; }
    float GetMass() const;
    float GetStoredMass() const { return m_Mass; }
    float GetDrag() const { return m_Drag; }
    float GetAngularDrag() const { return m_AngularDrag; }
    bool GetUseGravity() const { return m_UseGravity; }
    bool GetIsKinematic() const { return m_IsKinematic; }
    int GetConstraints() const { return m_Constraints; }
    int GetCollisionDetectionMode() const { return m_CollisionDetection; }
    int GetInterpolation() const { return m_Interpolate; }
    bool GetPoseFromTransform() const { return m_PoseFromTransform != 0; }
    RigidbodyInterpolationInfo* GetInterpolationInfo() const { return m_InterpolationInfo; }
    ListNode<Rigidbody>& GetDepthNode() { return m_DepthNode; }

    void SetMass(float mass);
    void SetDrag(float drag);
    void SetAngularDrag(float drag);
    void SetIsKinematic(bool kinematic);
    void SetUseGravity(bool useGravity);
    // Bits 0x7E freeze position x, y, z and rotation x, y, z; others drop.
    void SetConstraints(int constraints);
    void SetCollisionDetectionMode(int mode);
    // 0 none, 1 interpolate, 2 extrapolate.
    void SetInterpolation(int interpolation);
    // Fixes the centre from now on: later shapes change neither it nor the
    // inertia. A non-finite centre is refused with an error.
    void SetCenterOfMass(const Vector3f& centre);
    Vector3f GetCenterOfMass() const;

    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    Vector3f GetVelocity() const;
    Vector3f GetAngularVelocity() const;
    bool IsSleeping() const;
    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    void MoveRotation(const Quaternionf& rotation);
    // Non-finite velocities are refused with an error.
    void SetVelocity(const Vector3f& velocity);
    void SetAngularVelocity(const Vector3f& velocity);

    // Nothing for a kinematic body; a non-finite vector is refused.
    void AddForce(const Vector3f& force, int mode);
    void AddRelativeForce(const Vector3f& force, int mode);
    void AddTorque(const Vector3f& torque, int mode);
    void AddRelativeTorque(const Vector3f& torque, int mode);

    void OnTransformChanged(int flags);
    void OnAnimatorMoveBuiltin(RootMotionData& motion);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~Rigidbody() override;

private:
    // The game object's world pose for the kit; logs and answers false when
    // it is not finite (or there is no transform, silently).
    bool TransformPose(NxMat34& pose) const;
    void UpdateInterpolationEntry();
    void UpdateDepthOrder();
    void MarkTeleported();

    ListNode<Rigidbody> m_DepthNode;
    NxActor* m_Actor;
    float m_Mass;
    float m_Drag;
    float m_AngularDrag;
    bool m_InMainScene;
    bool m_AutomaticMassDistribution;
    bool m_UseGravity;
    bool m_IsKinematic;
    int m_Constraints;
    int m_CollisionDetection;
    int m_AppliedCollisionDetection;
    uint8_t m_Interpolate;
    int m_PoseFromTransform;
    RigidbodyInterpolationInfo* m_InterpolationInfo;
};
