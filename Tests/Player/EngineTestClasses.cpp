/*
 * Turns what the engine does to a script behaviour into reports a test can read. Class
 * initialisation registers a catch-all handler, which passes the name of each message to the
 * receiving object's onMessage. Enlist adds one node to each of the three behaviour managers, and
 * the matching pass methods report to a single recorder shared by all instances.
 */
#include "Tests/Player/EngineTestClasses.h"

#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/MessageHandler.h"

namespace EngineTests
{
void (*MonoBehaviour::s_RecordPass)(const char* pass) = nullptr;

namespace
{
void ReceiveMessage(Object* receiver, int messageID, MessageData& data)
{
    // The unchecked downcast relies on this handler being registered under this class's own ID.
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(receiver);
    if (behaviour->onMessage)
        behaviour->onMessage(GetMessageHandlerTable()->GetMessageName(messageID));
}

bool TakesEveryMessage(Object* receiver, int messageID, MessageData& data)
{
    return true;
}
} // namespace

MonoBehaviour::MonoBehaviour(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_UpdateNode(this), m_FixedUpdateNode(this), m_LateUpdateNode(this)
{
}

MonoBehaviour::~MonoBehaviour() {}

void MonoBehaviour::InitializeClass()
{
    RegisterAllMessagesHandler(kClassID, ReceiveMessage, TakesEveryMessage);
}

void MonoBehaviour::Update()
{
    if (s_RecordPass != nullptr)
        s_RecordPass("behaviour.Update");
}

void MonoBehaviour::FixedUpdate()
{
    if (s_RecordPass != nullptr)
        s_RecordPass("behaviour.FixedUpdate");
}

void MonoBehaviour::LateUpdate()
{
    if (s_RecordPass != nullptr)
        s_RecordPass("behaviour.LateUpdate");
}

void MonoBehaviour::Enlist()
{
    // The order is handed over on enlisting, so executionOrder has to be set before this runs.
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

template <class TransferFunction> void MonoBehaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_CLASS(MonoBehaviour, &MonoBehaviour::InitializeClass)
} // namespace EngineTests
