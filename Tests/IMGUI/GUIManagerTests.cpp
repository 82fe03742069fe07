/*
 * Sends synthetic input events through a GUIManager and checks which behaviours it calls, in what
 * order, and what becomes of the keyboard control and the mouse-used flag. Fake targets and the
 * recording window steps append to one shared log, so a single list of strings such as "d0:down"
 * shows how behaviours and windows interleave. A test adds targets, sends events and compares the
 * log, clearing it between steps where only the newest calls matter. The GUI state, the input
 * queue and the authorization query are global, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Player/InputEvent.h"
#include "Tests/IMGUI/FakeGUITargets.h"

namespace
{
// The position is the same (20, 30) for each event unless a test overwrites it, so a different
// position seen later must come from that test.
InputEvent MakeEvent(uint32_t type, uint16_t character = 0, int modifiers = 0)
{
    InputEvent event;
    event.type = type;
    event.character = character;
    event.modifiers = modifiers;
    event.mousePosition[0] = 20;
    event.mousePosition[1] = 30;
    return event;
}

class GUIDispatch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeGUIState();
        // The queue outlives a test, since TearDown empties it but does not destroy it. It is
        // therefore created only when there is none yet.
        if (GetInputEventQueue() == nullptr)
            CreateInputEventQueue();
        ClearInputEvents(*GetInputEventQueue());
    }
    void TearDown() override
    {
        ClearInputEvents(*GetInputEventQueue());
        // The query is global. Left in place, it would send the events of later tests to a dialog
        // target that died with its own test.
        SetAuthorizationDialogQuery(nullptr);
        // The targets go while the manager holding their nodes and the log they point to are still
        // alive.
        targets.clear();
        CleanupGUIState();
    }

    FakeGUITarget& Add(const char* name, int depth, bool useGUILayout = true)
    {
        // The manager is given a node inside the target, and callers keep the returned reference.
        // Holding each target by unique_ptr keeps both addresses valid when the vector grows.
        targets.push_back(std::make_unique<FakeGUITarget>(name, depth, &log));
        targets.back()->useGUILayout = useGUILayout;
        manager.AddGUIScript(targets.back()->node);
        return *targets.back();
    }

    void Send(uint32_t type, uint16_t character = 0, int modifiers = 0)
    {
        InputEvent event = MakeEvent(type, character, modifiers);
        // Repaint is the one type sent with false. The other types, kLayout included, are sent
        // with true.
        manager.DoGUIEvent(event, type != InputEvent::kRepaint);
    }

    // The log from the first entry that is not of the layout pass.
    std::vector<std::string> EventCalls() const
    {
        // Leaves out each entry containing ":layout", wherever it stands, so the calls of several
        // events sent in a row compare as one list. An entry such as "layout:down" stays, because
        // its colon comes after the word.
        std::vector<std::string> calls;
        for (const std::string& entry : log)
            if (entry.find(":layout") == std::string::npos)
                calls.push_back(entry);
        return calls;
    }

    GUIManager manager;
    std::vector<std::string> log;
    RecordingWindowSteps windows{&log};
    std::vector<std::unique_ptr<FakeGUITarget>> targets;
};

typedef std::vector<std::string> Calls;

TEST_F(GUIDispatch, InputGoesFrontToBackWithTheWindowsBeforeTheFirstDepthOfOneOrMore)
{
    // Added out of depth order: the layout pass sorts them.
    Add("d2", 2);
    Add("d-1", -1);
    Add("d3", 3);
    Add("d0", 0);
    Send(InputEvent::kMouseDown);
    // The walk goes by rising depth: -1, 0, 2, 3. Depth 2 is the first of at least 1, so the
    // window steps enclose d2 alone.
    EXPECT_EQ(EventCalls(), (Calls{"d-1:down", "d0:down", "windows-begin", "d2:down", "windows-end", "d3:down"}));

    log.clear();
    // targets keeps the order of adding, so index 0 is "d2" and not the front-most "d-1".
    targets[0]->uses = {InputEvent::kMouseDown};
    Send(InputEvent::kMouseDown);
    EXPECT_EQ(EventCalls(), (Calls{"d-1:down", "d0:down", "windows-begin", "d2:down", "windows-end"}))
        << "the walk stops at the first behaviour that uses the event";

    log.clear();
    // A repaint walks from the highest depth to the lowest, so what is nearer is drawn later, on
    // top. The window begin now precedes d3, while the window end still follows d2.
    Send(InputEvent::kRepaint);
    EXPECT_EQ(EventCalls(), (Calls{"windows-begin", "d3:repaint", "d2:repaint", "windows-end", "d0:repaint",
                                   "d-1:repaint"}));
}

TEST_F(GUIDispatch, AllAtOneDepthPutTheWindowsJustInFrontOfTheBackMost)
{
    for (int depth : {0, 1})
    {
        log.clear();
        // Destroying the targets also takes their nodes off the manager's list. Otherwise the
        // second round would log six behaviours instead of three.
        targets.clear();
        Add("a", depth);
        Add("b", depth);
        Add("c", depth);
        Send(InputEvent::kMouseDown);
        Send(InputEvent::kRepaint);
        // Equal depths keep the order of adding for input and reverse it for repaint. At depth 0
        // nobody reaches 1, so the window steps fall around c, the last of the input walk. At
        // depth 1 the first in the walk, a, already qualifies.
        if (depth == 0)
            EXPECT_EQ(EventCalls(), (Calls{"a:down", "b:down", "windows-begin", "c:down", "windows-end",
                                           "windows-begin", "c:repaint", "windows-end", "b:repaint", "a:repaint"}));
        else
            EXPECT_EQ(EventCalls(), (Calls{"windows-begin", "a:down", "windows-end", "b:down", "c:down",
                                           "windows-begin", "c:repaint", "b:repaint", "a:repaint", "windows-end"}));
    }
}

TEST_F(GUIDispatch, BehavioursWithoutGUILayoutRunFirstOnceWithoutALayoutPass)
{
    Add("layout", 1);
    FakeGUITarget& direct = Add("direct", 5, false);
    Send(InputEvent::kMouseDown);
    // The direct behaviour has depth 5, behind the other's 1, and is still called first. This test
    // compares the whole log, because the absence of a "direct:layout" entry is part of what it
    // checks.
    EXPECT_EQ(log, (Calls{"direct:down(direct)", "layout:layout", "windows-begin", "layout:down", "windows-end"}));

    // A direct behaviour that uses a key: layout behaviours still lay out but
    // do not get the key.
    Add("direct2", 0, false);
    direct.uses = {InputEvent::kKeyDown};
    log.clear();
    Send(InputEvent::kKeyDown, 'a');
    // direct2 has depth 0 but does not appear: direct was added earlier, runs first in spite of
    // its depth 5, and uses the key. The order among behaviours without layout is thus not by
    // depth here.
    EXPECT_EQ(log, (Calls{"direct:key(direct)", "layout:layout"}));
}

TEST_F(GUIDispatch, ABehaviourThatRemovesOthersDuringItsGUIBreaksNothing)
{
    struct Remover
    {
        static bool Call(void* target, bool, int)
        {
            // Runs in the middle of the manager's walk and takes out the node that would come
            // next. Returning false leaves the event unused, so the walk must go on to "after".
            static_cast<GUIBehaviourListNode*>(target)->RemoveFromList();
            return false;
        }
        static GUIOwnerState* Owner(void*) { return nullptr; }
        static bool Layout(void*) { return false; }
    };
    Add("before", 1);
    GUIBehaviour remover{GUIDispatchEntry{nullptr, Remover::Call, Remover::Owner}, Remover::Layout};
    GUIBehaviourListNode removerNode(&remover);
    manager.AddGUIScript(removerNode);
    FakeGUITarget& removed = Add("removed", 1);
    Add("after", 1);
    // The node to remove does not exist yet when the remover is built, so the target is filled in
    // here. The remover's own node refers to the GUIBehaviour by address and sees the change.
    remover.entry.target = &removed.node;
    Send(InputEvent::kMouseDown);
    EXPECT_EQ(EventCalls(), (Calls{"windows-begin", "before:down", "windows-end", "after:down"}));
    // before, the remover and after are left. The remover writes no log entry, so only this count
    // shows that it is still listed.
    EXPECT_EQ(manager.m_GUIBehaviours.size(), 3);
}

TEST_F(GUIDispatch, WithoutGUIBehavioursEveryEventReturnsAtOnce)
{
    manager.m_MouseUsed = true;
    manager.m_KeyboardState.m_KeyboardControl = 7;
    Send(InputEvent::kMouseDown);
    // Even with nobody to call, the mouse-used flag is reset. The keyboard control stays at 7,
    // although an unused mouse down clears it when there are behaviours.
    EXPECT_FALSE(manager.m_MouseUsed);
    EXPECT_EQ(manager.m_KeyboardState.m_KeyboardControl, 7) << "the focus is kept for later events";
    EXPECT_TRUE(log.empty());
}

TEST_F(GUIDispatch, APendingAuthorizationDialogIsTheOnlyReceiver)
{
    Add("ordinary", 1);
    // Static, so that the lambda below can reach it without a capture.
    static FakeGUITarget* dialog = nullptr;
    // This target is never added to the manager. It gets events only through the query.
    FakeGUITarget dialogTarget("dialog", 1, &log);
    dialog = &dialogTarget;
    SetAuthorizationDialogQuery([](GUIDispatchEntry& out) {
        out = dialog->Entry();
        return true;
    });
    Send(InputEvent::kMouseDown);
    Send(InputEvent::kRepaint);
    EXPECT_EQ(EventCalls(), (Calls{"windows-begin", "dialog:down", "windows-end", "windows-begin", "dialog:repaint",
                                   "windows-end"}));
}

TEST_F(GUIDispatch, AnUnusedMouseDownClearsTheKeyboardControlAndAMouseUpDoesNot)
{
    FakeGUITarget& target = Add("t", 1);
    manager.m_KeyboardState.m_KeyboardControl = 5;
    Send(InputEvent::kMouseUp);
    EXPECT_EQ(manager.m_KeyboardState.m_KeyboardControl, 5);
    EXPECT_FALSE(manager.m_MouseUsed);
    target.uses = {InputEvent::kMouseDown};
    Send(InputEvent::kMouseDown);
    EXPECT_EQ(manager.m_KeyboardState.m_KeyboardControl, 5) << "a used mouse down keeps it";
    EXPECT_TRUE(manager.m_MouseUsed);
    target.uses.clear();
    Send(InputEvent::kMouseDown);
    // Nobody used this mouse down, so the focus is dropped. The mouse-used flag is still true from
    // the previous mouse down, and only the repaint resets it.
    EXPECT_EQ(manager.m_KeyboardState.m_KeyboardControl, 0);
    EXPECT_TRUE(manager.m_MouseUsed) << "mouse use accumulates until the repaint";
    Send(InputEvent::kRepaint);
    EXPECT_FALSE(manager.m_MouseUsed);
}

TEST_F(GUIDispatch, TabAndShiftTabCycleTheFocusWithWrapAround)
{
    FakeGUITarget& first = Add("first", 1);
    FakeGUITarget& second = Add("second", 1);
    first.controlHints = {10, 11};
    second.controlHints = {20};
    // This event makes the targets ask for their control IDs, one for each hint. The hints stay
    // the same through the cases below, so the IDs read here remain the ones the Tab handling
    // works with.
    Send(InputEvent::kLayout);
    const int a = first.lastIDs[0], b = first.lastIDs[1], c = second.lastIDs[0];

    // The focus order is a, b, c. Shift reverses the direction for character 9 and for 25 alike:
    // from c, 25 with Shift gives b. A from of 0 means nothing has the focus, so going forward
    // enters at a and going backward at c.
    struct Case
    {
        int from;
        uint16_t character;
        int modifiers;
        int to;
    } cases[] = {
        {a, 9, 0, b},                        {b, 9, 0, c}, {c, 9, 0, a}, // forward, wrapping
        {a, 9, InputEvent::kModifierShift, c}, {c, 25, InputEvent::kModifierShift, b},
        {0, 9, 0, a},                        {0, 9, InputEvent::kModifierShift, c},
    };
    for (const Case& test : cases)
    {
        manager.m_KeyboardState.m_KeyboardControl = test.from;
        Send(InputEvent::kKeyDown, test.character, test.modifiers);
        EXPECT_EQ(manager.m_KeyboardState.m_KeyboardControl, test.to)
            << "from " << test.from << " character " << test.character << " modifiers " << test.modifiers;
    }

    // A Tab that a control uses does not move the focus.
    first.uses = {InputEvent::kKeyDown};
    manager.m_KeyboardState.m_KeyboardControl = a;
    Send(InputEvent::kKeyDown, 9);
    EXPECT_EQ(manager.m_KeyboardState.m_KeyboardControl, a);

    // With nothing focusable the keyboard control becomes 0.
    first.uses.clear();
    first.controlHints.clear();
    second.controlHints.clear();
    manager.m_KeyboardState.m_KeyboardControl = a;
    Send(InputEvent::kKeyDown, 9);
    EXPECT_EQ(manager.m_KeyboardState.m_KeyboardControl, 0);
}

TEST_F(GUIDispatch, QueuedEventsSkipMouseMovesAndTheRepaintCarriesTheNewest)
{
    Add("t", 1);
    InputEventQueue& queue = *GetInputEventQueue();
    InputEvent move = MakeEvent(InputEvent::kMouseMove);
    move.mousePosition[0] = 111;
    QueueInputEvent(queue, move);
    // Sending does not take the event out of the queue, as the count at the end shows. It does
    // record the event as the manager's last one.
    manager.SendQueuedEvents();
    EXPECT_TRUE(log.empty()) << "no behaviour is called for mouse moves";
    EXPECT_EQ(manager.m_LastEvent.mousePosition[0], 111);

    struct PositionProbe
    {
        // The target is the address of seen, so the position of the event current during the call
        // lands straight in the test's variable.
        static bool Call(void* target, bool, int)
        {
            *static_cast<float*>(target) = GetCurrentGUIState().GetCurrentEvent().mousePosition[0];
            return false;
        }
        static GUIOwnerState* Owner(void*) { return nullptr; }
        static bool Layout(void*) { return false; }
    };
    float seen = 0;
    GUIBehaviour probe{GUIDispatchEntry{&seen, PositionProbe::Call, PositionProbe::Owner}, PositionProbe::Layout};
    GUIBehaviourListNode node(&probe);
    manager.AddGUIScript(node);
    // No position is passed in here. The 111 can only come from the last event the manager
    // recorded, as MakeEvent would have given 20.
    manager.Repaint();
    EXPECT_EQ(seen, 111);
    EXPECT_EQ(CountInputEvents(queue), 1u) << "the queue is left for scripts and the player loop";
}
} // namespace
