#include "Classes/Ardyn/ScriptMessageQueue.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/IScripting.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Tests/Player/EngineTestFixture.h"
#include "Tests/Support/CapturedLog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace
{
// Stands for the script behaviours: objects named here have a receiver for
// every method, and each delivery is written down.
class ReceivingScripting : public IScripting
{
public:
    // The result tells the queue whether a receiver was found; false leads to the "does not have
    // receiver" line in the log.
    bool SendScriptMessage(Ardyn::GameObject& gameObject, const char* method,
                           const ScriptMessageArgument& argument) override
    {
        const std::string name = gameObject.GetName();
        if (name != "Receiver")
            return false;
        received.push_back(FormatString("%s.%s(%s)", name.c_str(), method, argument.textValue.c_str()));
        // Runs after the delivery is recorded and while the queue is still being drained, so a
        // post made here comes in the middle of a drain.
        if (onDelivery)
            onDelivery(method);
        return true;
    }
    std::vector<std::string> received;
    std::function<void(const std::string&)> onDelivery;
};

class ScriptMessageQueueTest : public EngineTests::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        SetIScripting(&scripting);
        log = std::make_unique<CapturedLog>();
    }
    void TearDown() override
    {
        log.reset();
        // The scripting pointer refers to a member of this fixture, so it is cleared before the
        // fixture goes away.
        SetIScripting(nullptr);
        EngineTest::TearDown();
    }
    ReceivingScripting scripting;
    std::unique_ptr<CapturedLog> log;
};

TEST_F(ScriptMessageQueueTest, MessagesArriveInPostingOrderOncePerFrame)
{
    CreateGameObject("Receiver", "Transform", nullptr);
    ScriptMessageQueue& queue = GetScriptMessageQueue();
    std::string text = "first";
    queue.Post("Receiver", "OnRecording", text.c_str());
    // The queue keeps its own copy of what was posted.
    text = "changed";
    queue.Post("Receiver", "OnRecording", "second");
    EXPECT_TRUE(scripting.received.empty());

    PlayerLoop();
    EXPECT_EQ(scripting.received,
              (std::vector<std::string>{"Receiver.OnRecording(first)", "Receiver.OnRecording(second)"}));
    EXPECT_EQ(queue.GetQueuedCount(), 0u);
    // A second frame finds an empty queue, so the count stays at 2.
    PlayerLoop();
    EXPECT_EQ(scripting.received.size(), 2u);
}

TEST_F(ScriptMessageQueueTest, AMessagePostedDuringDeliveryArrivesInTheSameFrame)
{
    CreateGameObject("Receiver", "Transform", nullptr);
    // The check for "First" ends the chain: a callback that posted on each delivery would keep
    // refilling the queue it is called from.
    scripting.onDelivery = [](const std::string& method)
    {
        if (method == "First")
            GetScriptMessageQueue().Post("Receiver", "Second", "from a script");
    };
    GetScriptMessageQueue().Post("Receiver", "First", "");
    SendMessage(GetScriptMessageQueue());
    EXPECT_EQ(scripting.received,
              (std::vector<std::string>{"Receiver.First()", "Receiver.Second(from a script)"}));
}

TEST_F(ScriptMessageQueueTest, MissingInactiveAndDeafObjectsAreReported)
{
    CreateGameObject("Receiver", "Transform", nullptr);
    CreateGameObject("Deaf", "Transform", nullptr);
    Ardyn::GameObject* sleeping = CreateGameObject("Sleeping", "Transform", nullptr);
    // A deactivated object is reported in the same words as a name that does not exist.
    sleeping->Deactivate(0);
    ScriptMessageQueue& queue = GetScriptMessageQueue();
    queue.Post("Nobody", "Hello", "x");
    queue.Post("Sleeping", "Hello", "x");
    queue.Post("Deaf", "Hello", "x");
    // A null name is handled as an empty one, which is why the last expected line has two spaces
    // after "object".
    queue.Post(nullptr, "Hello", "x");
    queue.Post("Receiver", "Hello", "still delivered");
    SendMessage(queue);
    EXPECT_EQ(log->GetLines(),
              (std::vector<std::string>{
                  "SendMessage: object Nobody not found!\n", "SendMessage: object Sleeping not found!\n",
                  "SendMessage: object Deaf does not have receiver for function Hello!\n",
                  "SendMessage: object  not found!\n"}));
    EXPECT_EQ(scripting.received, std::vector<std::string>{"Receiver.Hello(still delivered)"});
}
} // namespace
