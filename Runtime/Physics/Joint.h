#pragma once

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/Rigidbody.h"

class Transform;

namespace Ardyn
{
// Ties the body on its game object to a connected body, or to a fixed point
// of the world when it names none, through one kit joint of the main scene.
// The base computes the joint frame (anchor, axis, normal) in world space,
// turns it into each body's frame, fills what every kit descriptor shares
// and decides when the kit joint is made, reloaded or released; each
// subclass adds its settings. A kit joint never changes its bodies: a change
// of either means a new kit joint with fresh frames.
class Joint : public Component
{
    DECLARE_OBJECT_CLASS(Joint, Component)
public:
    Joint(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();
    void OnLoaded(int mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(int reason) override;

    // Non-finite values are refused with an error; the kit joint stays.
    virtual void SetAxis(const Vector3f& axis);
    virtual void SetAnchor(const Vector3f& anchor);
    virtual void SetConnectedAnchor(const Vector3f& anchor);
    virtual void SetAutoConfigureConnectedAnchor(bool value);
    virtual void SetEnableCollision(bool enable);
    // World-space anchor point, axis and normal.
    virtual void CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal);
    // Builds the subclass's descriptor and creates or reloads the kit joint.
    virtual void Create() = 0;
    // Rewrites the kit joint's local frames: 1 axes, 2 anchors, 3 both.
    virtual void UpdateFrames(int which) = 0;

    void SetConnectedBody(PPtr<Rigidbody> body) { m_ConnectedBody = body; }
    void SetBreakForce(float force) { m_BreakForce = force; }
    void SetBreakTorque(float torque) { m_BreakTorque = torque; }
    PPtr<Rigidbody> GetConnectedBody() const { return m_ConnectedBody; }
    const Vector3f& GetAnchor() const { return m_Anchor; }
    const Vector3f& GetAxis() const { return m_Axis; }
    const Vector3f& GetConnectedAnchor() const { return m_ConnectedAnchor; }
    bool GetAutoConfigureConnectedAnchor() const { return m_AutoConfigureConnectedAnchor; }
    float GetBreakForce() const { return m_BreakForce; }
    float GetBreakTorque() const { return m_BreakTorque; }
    bool GetEnableCollision() const { return m_EnableCollision; }
    NxJoint* GetKitJoint() const { return m_Joint; }

    void ReleaseKitJoint();
    // The kit released the joint itself (it broke).
    void ForgetKitJoint() { m_Joint = nullptr; }
    // Fills the shared descriptor fields and both actors; own side 0, or 1
    // for a configurable joint that swaps its bodies. False without a body.
    bool FillCommonDesc(NxJointDesc& desc, int ownSide);
    void FillFrames(NxJointDesc& desc, int which);
    Vector3f GetWorldConnectedAnchor(bool autoConfigure);

    // Before an actor goes away: every kit joint on it is released, so none
    // names a dead actor; the joints are made anew when next created.
    static void ReleaseKitJointsOn(NxActor* actor);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~Joint() override;

    // Logs that the named vector is not finite and was ignored; true then.
    bool RefuseNonFinite(const Vector3f& value, const char* what) const;

    // The creation steps around the subclass's settings: save a simulating
    // kit joint into desc first (prepare), then fill the shared part and
    // reload or create.
    template <class Desc> void PrepareDesc(Desc& desc);
    template <class Desc> void FinishCreate(Desc& desc, int ownSide);
    // The frame-update and collision-switch patterns; adjust (may be null)
    // edits the saved descriptor first.
    template <class Desc> void UpdateFramesOf(int which, void (*adjust)(Desc&));
    template <class Desc> void SetEnableCollisionOf(bool enable, void (*adjust)(Desc&));
    void LoadOrCreate(const NxJointDesc& desc);
    bool IsActiveWithKitJoint() const;
    ::Transform* GetOwnTransform() const;
    ::Transform* GetConnectedTransform() const;

    // The stored layout: connected body, then the frame fields a class keeps,
    // its own fields, then the break limits and the collision switch.
    template <class TransferFunction> void TransferConnectedBody(TransferFunction& transfer)
    {
        transfer.Transfer(m_ConnectedBody, "m_ConnectedBody", 0x800);
    }
    template <class TransferFunction> void TransferFrame(TransferFunction& transfer, bool withAxis)
    {
        transfer.Transfer(m_Anchor, "m_Anchor", 0x800);
        if (withAxis)
            transfer.Transfer(m_Axis, "m_Axis", 0x800);
        transfer.Transfer(m_AutoConfigureConnectedAnchor, "m_AutoConfigureConnectedAnchor", 0x800);
        transfer.Align();
        transfer.Transfer(m_ConnectedAnchor, "m_ConnectedAnchor", 0x800);
    }
    template <class TransferFunction> void TransferBreakLimits(TransferFunction& transfer)
    {
        transfer.Transfer(m_BreakForce, "m_BreakForce");
        transfer.Transfer(m_BreakTorque, "m_BreakTorque");
        transfer.Transfer(m_EnableCollision, "m_EnableCollision");
    }

    NxJoint* m_Joint;
    bool m_AutoConfigureConnectedAnchor;
    Vector3f m_Anchor;
    Vector3f m_ConnectedAnchor;
    Vector3f m_Axis;
    bool m_DidSetupFrames;
    // Set by FillCommonDesc when it computed the frames anew.
    bool m_FramesFilled = false;
    float m_BreakForce;
    float m_BreakTorque;
    bool m_EnableCollision;
    PPtr<Rigidbody> m_ConnectedBody;
};

// The frame of a joint whose primary axis is a and second axis b (the
// anchor for the base joints): a falls back to (1, 0, 0) when degenerate,
// and both are made orthonormal.
void JointAxes(const Vector3f& axis, const Vector3f& second, Vector3f& a, Vector3f& n);
} // namespace Ardyn
