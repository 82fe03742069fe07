#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/ListNode.h"

class b2Body;
class Rigidbody2D;
class Transform;
struct MessageData;

// What the fixed step keeps per body to interpolate it between steps, and
// the flags that keep the module's own transform writes from teleporting the
// body back.
struct InterpolationRecord
{
    explicit InterpolationRecord(Rigidbody2D* owner) : link(owner) {}

    ListNode<Rigidbody2D> link;
    Vector3f previousPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf previousRotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    // Radians per second, while a root-motion rotation overrides it.
    float savedAngularVelocity = 0.0f;
    bool writingTransform = false;
    bool poseValid = false;
    bool angularVelocitySaved = false;
};

// The component that gives a game object a moving Box2D body: it owns the
// body, keeps its settings, pushes script changes into it, follows teleports
// of its transform and applies forces.
class Rigidbody2D : public Ardyn::Component
{
    DECLARE_OBJECT_CLASS(Rigidbody2D, Ardyn::Component)
public:
    enum Interpolation
    {
        kInterpolateNone = 0,
        kInterpolate = 1,
        kExtrapolate = 2
    };
    enum SleepingMode
    {
        kNeverSleep = 0,
        kStartAwake = 1,
        kStartAsleep = 2
    };
    enum ForceMode
    {
        kForce = 0,
        kImpulse = 1
    };

    Rigidbody2D(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();

    void OnLoaded(int mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(int reason) override;

    void CreateBody();
    void DestroyBody();
    b2Body* GetBody() const { return m_Body; }
    // The game object's transform, kept while the body exists: a game
    // object's transform stays for its whole life and the body goes when
    // the game object stops being active, before any of its components is
    // destroyed. Null without a game object or transform.
    Transform* GetBodyTransform()
    {
        return m_BodyTransform != nullptr ? m_BodyTransform : FindBodyTransform();
    }

    float GetMass() const { return m_Mass; }
    void SetMass(float mass);
    // Local space; only with a body.
    void SetCenterOfMass(const Vector2f& centre);
    // The body's local centre of mass; (0, 0) without a body in the world.
    Vector2f GetCenterOfMass() const;
    float GetLinearDrag() const { return m_LinearDrag; }
    void SetLinearDrag(float drag);
    float GetAngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag);
    float GetGravityScale() const { return m_GravityScale; }
    void SetGravityScale(float scale);
    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetIsKinematic(bool kinematic);
    bool GetFixedAngle() const { return m_FixedAngle; }
    void SetFixedAngle(bool fixedAngle);
    int GetInterpolation() const { return m_Interpolate; }
    void SetInterpolation(int mode);
    int GetSleepingMode() const { return m_SleepingMode; }
    void SetSleepingMode(int mode);
    int GetCollisionDetection() const { return m_CollisionDetection; }
    void SetCollisionDetection(int mode);

    // World-space pose of the body; non-finite values are refused with an
    // error and the body keeps its state.
    Vector2f GetPosition() const;
    void SetPosition(const Vector2f& position);
    // Degrees, as scripts see it.
    float GetRotation() const;
    void SetRotation(float degrees);

    Vector2f GetVelocity() const;
    void SetVelocity(const Vector2f& velocity);
    // Degrees per second.
    float GetAngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    void AddForce(const Vector2f& force, int mode);
    void AddTorque(float torque, int mode);
    void AddForceAtPosition(const Vector2f& force, const Vector2f& position, int mode);
    // Radians; the root-motion rotation of one fixed step.
    void MoveRotation(float angle);

    void RecreateColliders();
    bool IsBodyActive() const;
    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }
    void Sleep();
    void WakeUp();

    // Imposes the engine's mass rule on the body (after every library call
    // that resets the mass data).
    void UpdateMassData();

    InterpolationRecord& GetInterpolationRecord() { return m_Interpolation; }
    ListNode<Rigidbody2D>& GetDepthBucketLink() { return m_DepthBucketLink; }

    // Restores a root-motion step's saved angular velocity and the drag.
    void RestoreSavedAngularVelocity();
    // Places a body whose pose went non-finite at the origin, at rest.
    void ResetNonFiniteBody();

    // Only the library's world clean-up uses it: the body is already gone.
    void ForgetBody();

    void OnTransformChanged(int mask);
    void OnAnimatorMoveBuiltin(MessageData& data);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~Rigidbody2D() override;

private:
    bool IsGameObjectActive() const;
    Transform* FindBodyTransform();
    void RecreateAttachedJoints();
    void DestroyAttachedJoints();

    b2Body* m_Body;
    Transform* m_BodyTransform;
    InterpolationRecord m_Interpolation;
    ListNode<Rigidbody2D> m_DepthBucketLink;
    Vector2f m_CenterOfMass;
    bool m_CenterOfMassSet;

    float m_Mass;
    float m_LinearDrag;
    float m_AngularDrag;
    float m_GravityScale;
    bool m_FixedAngle;
    bool m_IsKinematic;
    uint8_t m_Interpolate;
    uint8_t m_SleepingMode;
    uint8_t m_CollisionDetection;
};

// The Rigidbody2D in a Box2D body's user data (null for the ground body).
Rigidbody2D* GetRigidbody2DOfBody(const b2Body* body);
