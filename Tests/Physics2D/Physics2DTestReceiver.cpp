#include "Tests/Physics2D/Physics2DTestReceiver.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Physics2D/Collider2D.h"

namespace Physics2DTests
{
namespace
{
void OnCollision(Object* receiver, int messageID, MessageData& data)
{
    const ContactRecord2D* record = data.GetPointer<ContactRecord2D>();
    MonoBehaviour::Event event = {};
    BuildCollision2D(*record, event.collision);
    Ardyn::Component* self = static_cast<Ardyn::Component*>(receiver);
    event.text = std::string(self->GetGameObject()->GetName()) + ":" +
                 GetMessageHandlerTable()->GetMessageName(messageID) + ":" +
                 event.collision.collider->GetGameObject()->GetName();
    MonoBehaviour::Events().push_back(event);
    if (MonoBehaviour::OnMessage())
        MonoBehaviour::OnMessage()(*static_cast<MonoBehaviour*>(receiver));
}

void OnTrigger(Object* receiver, int messageID, MessageData& data)
{
    Collider2D* other = data.GetPointer<Collider2D>();
    MonoBehaviour::Event event = {};
    Ardyn::Component* self = static_cast<Ardyn::Component*>(receiver);
    event.text = std::string(self->GetGameObject()->GetName()) + ":" +
                 GetMessageHandlerTable()->GetMessageName(messageID) + ":" +
                 other->GetGameObject()->GetName();
    MonoBehaviour::Events().push_back(event);
    if (MonoBehaviour::OnMessage())
        MonoBehaviour::OnMessage()(*static_cast<MonoBehaviour*>(receiver));
}
} // namespace

std::vector<MonoBehaviour::Event>& MonoBehaviour::Events()
{
    static std::vector<Event> events;
    return events;
}

std::function<void(MonoBehaviour& receiver)>& MonoBehaviour::OnMessage()
{
    static std::function<void(MonoBehaviour&)> callback;
    return callback;
}

std::vector<std::string> MonoBehaviour::EventTexts()
{
    std::vector<std::string> texts;
    for (const Event& event : Events())
        texts.push_back(event.text);
    return texts;
}

void MonoBehaviour::InitializeClass()
{
    for (const MessageIdentifier* message : {&kCollisionEnter2D, &kCollisionStay2D, &kCollisionExit2D})
        RegisterClassMessage(kClassID, *message, OnCollision, MessageData::kMessageDataCollision2D);
    for (const MessageIdentifier* message : {&kTriggerEnter2D, &kTriggerStay2D, &kTriggerExit2D})
        RegisterClassMessage(kClassID, *message, OnTrigger, ClassID::Collider2D);
}

template <class TransferFunction> void MonoBehaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_CLASS(MonoBehaviour, &MonoBehaviour::InitializeClass)
} // namespace Physics2DTests
