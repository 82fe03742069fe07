#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"

class b2Body;
class b2Joint;
struct b2JointDef;
class Rigidbody2D;

// The base of the 2D joints: ties the body of the Rigidbody2D on its own game
// object to a connected Rigidbody2D (or to the ground body) through one Box2D
// joint, which exists while the behaviour is enabled on an active game object.
class Joint2D : public Behaviour
{
    DECLARE_OBJECT_CLASS(Joint2D, Behaviour)
public:
    enum DestroyReason
    {
        kJointGoesAway = 0,
        kJointRecreated = 1
    };

    Joint2D(MemoryLabel label, ObjectCreationMode mode);

    void OnLoaded(int mode) override;
    void Reset() override;
    void Deactivate(int reason) override;
    void Enlist() override;
    void Delist() override;

    virtual void Create() = 0;
    virtual void Recreate();
    virtual void Destroy(int reason);

    b2Joint* GetJoint() const { return m_Joint; }
    Rigidbody2D* GetConnectedBody();
    void SetConnectedBody(Rigidbody2D* body);
    bool GetCollideConnected() const { return m_CollideConnected; }
    void SetCollideConnected(bool collide);

    // Only the library's world clean-up uses it: the joint is already gone.
    void ForgetJoint() { m_Joint = nullptr; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~Joint2D() override;
    bool IsGameObjectActive() const;
    // Body A (own Rigidbody2D, made on demand) and body B (the connected one,
    // made on demand, or the ground body). False without body A.
    bool FindBodies(b2Body*& outBodyA, b2Body*& outBodyB);
    // Fills in user data and collide-connected and creates the joint between
    // the definition's bodies, unless it would connect a body to itself.
    void FinishCreate(b2JointDef& definition);
    // The connected Rigidbody2D is set but its game object is inactive.
    bool ConnectedBodyUnusable();

    PPtr<Rigidbody2D> m_ConnectedRigidBody;
    bool m_CollideConnected;
    b2Joint* m_Joint;
};

// The Joint2D in a Box2D joint's user data.
Joint2D* GetJoint2DOfJoint(const b2Joint* joint);
// Every joint attached to the body is re-created, or destroyed (the
// component stays and is rebuilt at its next re-creation).
void RecreateJointsAttachedTo(b2Body& body);
void DestroyJointsAttachedTo(b2Body& body);
