#include "Tests/Physics2D/Physics2DTestReceiver.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Physics2D/Collider2D.h"

namespace Physics2DTests
{
namespace
{
// Matches by numeric id, not by the address of the identifier.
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
    // The message id decides what the data points to: a ContactRecord2D for collisions, a
    // Collider2D for triggers. The pointer must not be read before the id is known. Other messages
    // leave no event.
    void Received(MonoBehaviour& receiver, int messageID, MessageData& data) override
    {
        // Zeroed first, so a trigger event carries an empty collision.
        CollisionMessages::Event event = {};
        const Ardyn::Component* other = nullptr;
        if (IsOneOf(messageID, {&kCollisionEnter2D, &kCollisionStay2D, &kCollisionExit2D}))
        {
            BuildCollision2D(*data.GetPointer<ContactRecord2D>(), event.collision);
            other = event.collision.collider;
        }
        else if (IsOneOf(messageID, {&kTriggerEnter2D, &kTriggerStay2D, &kTriggerExit2D}))
            other = data.GetPointer<Collider2D>();
        else
            return;
        event.text = std::string(receiver.GetGameObject()->GetName()) + ":" +
                     GetMessageHandlerTable()->GetMessageName(messageID) + ":" + other->GetGameObject()->GetName();
        // Stored before the callback runs, so the callback finds its own message at the end of the
        // record.
        CollisionMessages::Events().push_back(event);
        if (CollisionMessages::OnMessage())
            CollisionMessages::OnMessage()(receiver);
    }
};
Recorder gRecorder;
} // namespace

std::vector<CollisionMessages::Event>& CollisionMessages::Events()
{
    // Built on first use, so the order in which static objects of different files start doesn't
    // matter.
    static std::vector<Event> events;
    return events;
}

std::function<void(MonoBehaviour& receiver)>& CollisionMessages::OnMessage()
{
    // Starts empty, which Received tests before calling it. Returning a reference lets a test
    // assign its own function.
    static std::function<void(MonoBehaviour&)> callback;
    return callback;
}

std::vector<std::string> CollisionMessages::EventTexts()
{
    // A copy in order of arrival, unaffected by later messages.
    std::vector<std::string> texts;
    for (const Event& event : Events())
        texts.push_back(event.text);
    return texts;
}

void CollisionMessages::Listen()
{
    // The observer is handed over by address, so it has to be an object of static lifetime like
    // this one.
    MonoBehaviour::SetObserver(&gRecorder);
    MonoBehaviour::SetTakesCollisions2D(true);
}
} // namespace Physics2DTests
