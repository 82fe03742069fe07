/*
 * Turns the engine's calls on a behaviour into notifications a test can check. Update passes,
 * messages, loading and deactivation each go to one observer shared by the whole process, and some
 * go on to a hook on the object itself. The observer and the collision settings are file-wide
 * variables, so they outlive single objects and hold until they are set again. InitializeClass
 * must have run before messages reach ReceiveMessage.
 */
#include "Tests/Support/MonoBehaviourStandIn.h"

#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/MessageHandler.h"

namespace TestSupport
{
namespace
{
MonoBehaviour::Observer* gObserver = nullptr;
bool gTakesCollisions2D = false;
uint32_t gCollisionMask = 0;

void ReceiveMessage(Object* receiver, int messageID, MessageData& data)
{
    MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(receiver);
    if (gObserver != nullptr)
        gObserver->Received(behaviour, messageID, data);
    // The hook takes the name, not the number, so the ID is looked up in the message table, and
    // only when a hook is set.
    if (behaviour.onMessage)
        behaviour.onMessage(GetMessageHandlerTable()->GetMessageName(messageID));
}

bool TakesEveryMessage(Object* receiver, int messageID, MessageData& data)
{
    return true;
}
} // namespace

const char* MonoBehaviour::GetPassName(Pass pass)
{
    switch (pass)
    {
    case kUpdate:
        return "Update";
    case kFixedUpdate:
        return "FixedUpdate";
    case kLateUpdate:
        return "LateUpdate";
    }
    return "";
}

void MonoBehaviour::SetObserver(Observer* observer)
{
    gObserver = observer;
}

MonoBehaviour::MonoBehaviour(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_UpdateNode(this), m_FixedUpdateNode(this), m_LateUpdateNode(this)
{
}

MonoBehaviour::~MonoBehaviour() = default;

void MonoBehaviour::InitializeClass()
{
    RegisterAllMessagesHandler(kClassID, ReceiveMessage, TakesEveryMessage);
}

uint32_t MonoBehaviour::GetEventMask() const
{
    return (gTakesCollisions2D ? uint32_t(Ardyn::GameObject::kCollision2DEventMask) : 0u) | gCollisionMask;
}

void MonoBehaviour::SetTakesCollisions(uint32_t mask)
{
    gCollisionMask = mask;
}

void MonoBehaviour::SetTakesCollisions2D(bool takes)
{
    gTakesCollisions2D = takes;
}

void MonoBehaviour::Update()
{
    if (gObserver != nullptr)
        gObserver->Called(*this, kUpdate);
    if (onUpdate)
        onUpdate();
}

void MonoBehaviour::FixedUpdate()
{
    if (gObserver != nullptr)
        gObserver->Called(*this, kFixedUpdate);
}

void MonoBehaviour::LateUpdate()
{
    if (gObserver != nullptr)
        gObserver->Called(*this, kLateUpdate);
}

void MonoBehaviour::Enlist()
{
    // Each list has its own node, so one object can be in all three at once. Delist must name the
    // same node for the same list.
    GetBehaviourManager().AddBehaviour(m_UpdateNode, executionOrder);
    GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, executionOrder);
    GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, executionOrder);
}

void MonoBehaviour::Delist()
{
    GetBehaviourManager().RemoveBehaviour(m_UpdateNode);
    GetFixedBehaviourManager().RemoveBehaviour(m_FixedUpdateNode);
    GetLateBehaviourManager().RemoveBehaviour(m_LateUpdateNode);
}

void MonoBehaviour::OnLoaded(int mode)
{
    // The base class goes first, so the observer sees the object after the base has handled
    // loading.
    Super::OnLoaded(mode);
    if (gObserver != nullptr)
        gObserver->Loaded(*this, mode);
}

void MonoBehaviour::Deactivate(int reason)
{
    // The order is base class, observer, then the object's own hook.
    Super::Deactivate(reason);
    if (gObserver != nullptr)
        gObserver->Deactivated(*this, reason);
    if (onDeactivate)
        onDeactivate();
}

template <class TransferFunction> void MonoBehaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_CLASS(MonoBehaviour, &MonoBehaviour::InitializeClass)
} // namespace TestSupport
