#pragma once

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourList.h"

// Pushes its game object's body with the same forces and torques at every
// fixed step: in world space and in the body's own space.
class ConstantForce : public Behaviour
{
    DECLARE_OBJECT_CLASS(ConstantForce, Behaviour)
public:
    ConstantForce(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    void FixedUpdate() override;
    void Enlist() override;
    void Delist() override;

    Vector3f m_Force;
    Vector3f m_RelativeForce;
    Vector3f m_Torque;
    Vector3f m_RelativeTorque;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~ConstantForce() override;

private:
    BehaviourListNode m_FixedUpdateNode;
};
