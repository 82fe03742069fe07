#include "Tests/Physics/PhysicsTestReceiver.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsCollisionRecords.h"

namespace PhysicsTests
{
namespace
{
bool IsOneOf(int messageID, std::initializer_list<const MessageIdentifier*> messages)
{
    for (const MessageIdentifier* message : messages)
        if (message->messageID == messageID)
            return true;
    return false;
}

class Recorder : public MonoBehaviour::Observer
{
public:
    // The message id decides what the data pointer is read as: a Collision for the collision
    // messages, a Collider for the trigger ones. Other messages leave no event.
    void Received(MonoBehaviour& receiver, int messageID, MessageData& data) override
    {
        CollisionMessages::Event event;
        const Ardyn::Component* other = nullptr;
        if (IsOneOf(messageID, {&kCollisionEnter, &kCollisionStay, &kCollisionExit}))
        {
            const Collision& collision = *data.GetPointer<Collision>();
            // Side 0 is delivered to the first body and describes the second.
            const bool first = collision.side == 0;
            other = first ? collision.secondCollider : collision.firstCollider;
            // The record holds the first body's velocity minus the second's: with 3 and 1 it is 2,
            // so the first body's event gets -2 and the second's gets 2.
            event.contacts = collision.contacts.size();
            // As scripts see it: the other's velocity minus the receiver's.
            event.relativeVelocity = first ? -collision.relativeVelocity : collision.relativeVelocity;
            // Without contacts, point and normal keep their defaults.
            if (!collision.contacts.empty())
            {
                event.point = collision.contacts[0].point;
                event.normal = first ? collision.contacts[0].normal : -collision.contacts[0].normal;
            }
        }
        else if (IsOneOf(messageID, {&kTriggerEnter, &kTriggerStay, &kTriggerExit}))
            other = data.GetPointer<Collider>();
        else
            return;
        event.text = std::string(receiver.GetGameObject()->GetName()) + ":" +
                     GetMessageHandlerTable()->GetMessageName(messageID) + ":" +
                     (other != nullptr ? other->GetGameObject()->GetName() : "none");
        CollisionMessages::Events().push_back(event);
    }
};
Recorder gRecorder;
} // namespace

std::vector<CollisionMessages::Event>& CollisionMessages::Events()
{
    static std::vector<Event> events;
    return events;
}

std::vector<std::string> CollisionMessages::EventTexts()
{
    std::vector<std::string> texts;
    for (const Event& event : Events())
        texts.push_back(event.text);
    return texts;
}

void CollisionMessages::Listen(uint32_t eventMask)
{
    MonoBehaviour::SetObserver(&gRecorder);
    MonoBehaviour::SetTakesCollisions(eventMask);
}
} // namespace PhysicsTests
