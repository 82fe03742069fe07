/*
 * Checks the input event as a value that owns its command name, and the queue that stores such
 * events by copy. Events are built by a small helper, pushed through the queue functions and
 * compared after popping. The queue is obtained from the engine rather than created per test, so
 * the fixture empties it on both sides of each test.
 */
#include "Runtime/Player/InputEvent.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
InputEvent MakeEvent(InputEvent::Type type, int16_t keyCode, const char* commandName = nullptr)
{
    InputEvent event;
    event.type = type;
    event.keyCode = keyCode;
    event.SetCommandName(commandName);
    return event;
}

class InputEventQueueTest : public testing::Test
{
protected:
    void SetUp() override
    {
        queue = GetInputEventQueue();
        ASSERT_NE(nullptr, queue);
        ClearInputEvents(*queue);
    }
    void TearDown() override { ClearInputEvents(*queue); }

    InputEventQueue* queue = nullptr;
};

TEST(InputEvent, NewEventIsIgnoreKindWithEveryFieldZero)
{
    InputEvent event;
    // Type 11 is the ignore kind, which the queue refuses, so an event nobody filled in cannot be
    // queued by accident.
    EXPECT_EQ(11u, event.type);
    EXPECT_EQ(0.0f, event.mousePosition[0]);
    EXPECT_EQ(0.0f, event.mousePosition[1]);
    EXPECT_EQ(0.0f, event.delta[0]);
    EXPECT_EQ(0.0f, event.delta[1]);
    EXPECT_EQ(0, event.button);
    EXPECT_EQ(0, event.modifiers);
    EXPECT_EQ(0.0f, event.pressure);
    EXPECT_EQ(0, event.clickCount);
    EXPECT_EQ(0, event.character);
    EXPECT_EQ(0, event.keyCode);
    EXPECT_EQ(nullptr, event.commandName);
}

TEST(InputEvent, CopiesOwnTheirCommandName)
{
    // The original lives on the heap so that it can be deleted before the copies' names are read.
    InputEvent* original = new InputEvent(MakeEvent(InputEvent::kKeyDown, 32, "Copy"));
    original->mousePosition[0] = 3.0f;
    original->pressure = 1.0f;
    original->clickCount = 2;
    original->character = 'c';

    InputEvent constructed(*original);
    // The target already owns a name, so the assignment has to replace one and not merely fill an
    // empty pointer.
    InputEvent assigned = MakeEvent(InputEvent::kMouseUp, 0, "Old");
    assigned = *original;

    for (const InputEvent* copy : {&constructed, &assigned})
    {
        EXPECT_EQ(4u, copy->type);
        EXPECT_EQ(3.0f, copy->mousePosition[0]);
        EXPECT_EQ(1.0f, copy->pressure);
        EXPECT_EQ(2, copy->clickCount);
        EXPECT_EQ('c', copy->character);
        EXPECT_EQ(32, copy->keyCode);
        ASSERT_NE(nullptr, copy->commandName);
        // Equal text is not enough: a shared pointer would dangle in both copies after the delete
        // below.
        EXPECT_NE(original->commandName, copy->commandName);
    }
    delete original;
    EXPECT_STREQ("Copy", constructed.commandName);
    EXPECT_STREQ("Copy", assigned.commandName);
}

TEST(InputEvent, AssigningAnEventWithoutNameDropsTheOldName)
{
    InputEvent target = MakeEvent(InputEvent::kKeyDown, 0, "Paste");
    target = InputEvent();
    EXPECT_EQ(nullptr, target.commandName);
    EXPECT_EQ(11u, target.type);
}

TEST(InputEvent, SelfAssignmentKeepsTheName)
{
    InputEvent event = MakeEvent(InputEvent::kKeyDown, 0, "Cut");
    // Source and target are the same object here. An assignment that freed the old name before
    // copying would read released text.
    InputEvent& alias = event;
    event = alias;
    EXPECT_STREQ("Cut", event.commandName);
}

TEST_F(InputEventQueueTest, NewEventsAreNeverQueued)
{
    QueueInputEvent(*queue, InputEvent());
    EXPECT_EQ(0u, CountInputEvents(*queue));
    // The type alone decides: a key code and a name do not get an ignore event into the queue.
    QueueInputEvent(*queue, MakeEvent(InputEvent::kIgnore, 32, "Named"));
    EXPECT_EQ(0u, CountInputEvents(*queue));
}

TEST_F(InputEventQueueTest, EventsComeOutInTheOrderTheyWereQueued)
{
    for (int16_t key = 1; key <= 3; ++key)
        QueueInputEvent(*queue, MakeEvent(InputEvent::kKeyDown, key));
    ASSERT_EQ(3u, CountInputEvents(*queue));

    // Reading by index leaves the events queued.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(int16_t(i + 1), queue->At(i).keyCode);
    EXPECT_EQ(3u, CountInputEvents(*queue));

    InputEvent popped;
    for (int16_t key = 1; key <= 3; ++key)
    {
        ASSERT_TRUE(PopInputEvent(*queue, popped));
        EXPECT_EQ(key, popped.keyCode);
    }
    EXPECT_EQ(0u, CountInputEvents(*queue));
}

TEST_F(InputEventQueueTest, QueuedEventKeepsItsOwnCopyOfTheCommandName)
{
    {
        // The source is renamed and then destroyed before the pop, so the name can survive only if
        // the queue made its own copy.
        InputEvent event = MakeEvent(InputEvent::kUsed, 0, "SelectAll");
        QueueInputEvent(*queue, event);
        event.SetCommandName("Changed");
    }
    InputEvent popped;
    ASSERT_TRUE(PopInputEvent(*queue, popped));
    EXPECT_STREQ("SelectAll", popped.commandName);
}

TEST_F(InputEventQueueTest, PopFromEmptyQueueLeavesTheTargetUnchanged)
{
    InputEvent target = MakeEvent(InputEvent::kMouseDown, 7, "Keep");
    EXPECT_FALSE(PopInputEvent(*queue, target));
    // Mouse-down is type 0, so it can be told from the 11 that a target reset to a new event would
    // show.
    EXPECT_EQ(0u, target.type);
    EXPECT_EQ(7, target.keyCode);
    EXPECT_STREQ("Keep", target.commandName);
}

TEST_F(InputEventQueueTest, ClearingEmptiesTheQueue)
{
    QueueInputEvent(*queue, MakeEvent(InputEvent::kMouseDown, 0, "A"));
    QueueInputEvent(*queue, MakeEvent(InputEvent::kMouseUp, 0));
    ClearInputEvents(*queue);
    EXPECT_EQ(0u, CountInputEvents(*queue));
    InputEvent target;
    EXPECT_FALSE(PopInputEvent(*queue, target));
}
} // namespace
