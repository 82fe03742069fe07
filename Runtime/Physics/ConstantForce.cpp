/*
 * Applies four stored vectors to the Rigidbody on the same game object at each fixed step. Enlist
 * and Delist put the component's list node into the fixed behaviour manager and take it out again.
 * The body is looked up afresh in every FixedUpdate, so no pointer to it is kept between steps.
 */
#include "Runtime/Physics/ConstantForce.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Physics/Rigidbody.h"

ConstantForce::ConstantForce(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Force(0, 0, 0), m_RelativeForce(0, 0, 0), m_Torque(0, 0, 0), m_RelativeTorque(0, 0, 0),
      m_FixedUpdateNode(this)
{
}

ConstantForce::~ConstantForce()
{
    // The node is a member, so it has to leave the list before its memory goes; otherwise the list
    // would still link to it.
    m_FixedUpdateNode.RemoveFromList();
}

template <class TransferFunction> void ConstantForce::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Force, "m_Force");
    transfer.Transfer(m_RelativeForce, "m_RelativeForce");
    transfer.Transfer(m_Torque, "m_Torque");
    transfer.Transfer(m_RelativeTorque, "m_RelativeTorque");
}

void ConstantForce::Reset()
{
    Super::Reset();
    m_Force = m_RelativeForce = m_Torque = m_RelativeTorque = Vector3f(0, 0, 0);
}

void ConstantForce::FixedUpdate()
{
    // A missing game object is handled like a missing body: an error is logged at that step and
    // nothing is applied.
    Ardyn::GameObject* gameObject = GetGameObject();
    auto* body = gameObject != nullptr ? static_cast<Rigidbody*>(gameObject->GetComponentOfClass(ClassID::Rigidbody))
                                       : nullptr;
    if (body == nullptr)
    {
        LogMessage("ConstantForce requires a Rigidbody component, but non is present.", 0, __FILE__, __LINE__,
                   kLogModeError, GetInstanceID(), 0);
        return;
    }
    body->AddForce(m_Force, 0);
    body->AddRelativeForce(m_RelativeForce, 0);
    body->AddTorque(m_Torque, 0);
    body->AddRelativeTorque(m_RelativeTorque, 0);
}

void ConstantForce::Enlist()
{
    GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, -1);
}

void ConstantForce::Delist()
{
    GetFixedBehaviourManager().RemoveBehaviour(m_FixedUpdateNode);
}

IMPLEMENT_OBJECT_CLASS(ConstantForce)
