// GUI windows frame by frame: declared in layout passes, routed events,
// dragged, focused, ordered and made modal. The window functions are native
// stand-ins reached through the windows' scripting seam.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIWindowList.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Tests/GUIDrawing/GUIDrawingFixture.h"
#include "Tests/Support/EngineLogCapture.h"

namespace
{
// References are the numbers tests pass as objects; a window's function is
// the stand-in registered for its ID.
class StandInWindowScripting : public GUIWindowScripting
{
public:
    StandInWindowScripting() { SetGUIWindowScripting(this); }
    ~StandInWindowScripting() override { SetGUIWindowScripting(nullptr); }
    // The reference is the number itself, so nothing is really held and Release has nothing to do.
    uint32_t Retain(MonoObject* object) override { return uint32_t(reinterpret_cast<uintptr_t>(object)); }
    void Release(uint32_t reference) override {}
    // The count comes first because operator[] would add a null entry for an unknown reference.
    GUIStyle* GetStyle(uint32_t style) override { return styles.count(style) != 0 ? styles[style] : nullptr; }
    // The call is recorded even when no function is registered for the ID, so tests can check
    // routing and order without supplying one.
    void CallWindowFunction(GUIState& state, GUIWindow& window) override
    {
        calls.push_back(window.m_ID);
        if (functions.count(window.m_ID) != 0)
            functions[window.m_ID](state, window);
    }

    // The styles belong to the tests; the map only points at them.
    std::map<uint32_t, GUIStyle*> styles;
    std::map<int, std::function<void(GUIState&, GUIWindow&)>> functions;
    std::vector<int> calls;
};

MonoObject* Reference(uintptr_t number)
{
    return reinterpret_cast<MonoObject*>(number);
}

class GUIWindows : public GUIDrawingTest
{
protected:
    void SetUp() override
    {
        GUIDrawingTest::SetUp();
        InstallGUIWindows();
        objects.function = Reference(1);
    }

    GUIWindowList& List() { return *State().m_Windows; }

    // One frame's layout pass: the windows' begin step, the declarations,
    // the windows' end step, as the GUI manager runs them.
    void Layout(const std::function<void()>& declarations)
    {
        InputEvent event;
        event.type = InputEvent::kLayout;
        State().SetEvent(event);
        BeginWindows(State(), true, false);
        Send(InputEvent::kLayout, 0, 0, declarations);
        SendToWindowsAfter(InputEvent::kLayout, 0, 0);
    }
    // One input event to the windows before the behaviours; the type the
    // behaviours then see. Window functions run only for events that follow
    // a layout pass, as in the GUI manager's dispatch.
    int SendToWindows(uint32_t type, float x, float y)
    {
        InputEvent event;
        event.type = type;
        event.mousePosition[0] = x;
        event.mousePosition[1] = y;
        State().SetEvent(event);
        BeginWindows(State(), true, false);
        // Read between the two steps: this is the type the begin step leaves for the behaviours,
        // kUsed when a window took the event or kIgnore under a modal one.
        const int seen = int(Event().type);
        State().m_ClipState.BeginOnGUI(Event());
        EndWindows(State(), false);
        State().m_ClipState.EndOnGUI(Event());
        return seen;
    }
    // Runs the end step on the event already in the state, so that event has to be set and the
    // begin step run beforehand.
    void SendToWindowsAfter(uint32_t type, float x, float y)
    {
        State().m_ClipState.BeginOnGUI(Event());
        EndWindows(State(), false);
        State().m_ClipState.EndOnGUI(Event());
    }
    // Returns the rectangle the window really has, which differs from the one passed in after a
    // drag or a move.
    Rectf Declare(int id, const Rectf& rect, bool modal = false)
    {
        return DoWindow(State(), id, rect, objects, title, false, modal);
    }

    StandInWindowScripting scripting;
    GUIWindowScriptObjects objects;
    GUIContentNative title = Content("Title");
};
} // namespace

TEST_F(GUIWindows, AWindowNotDeclaredInALayoutPassIsDestroyed)
{
    Layout([&] {
        Declare(1, Rectf(0, 0, 50, 50));
        Declare(2, Rectf(100, 0, 50, 50));
    });
    ASSERT_EQ(2u, List().m_WindowList.size());
    Layout([&] { Declare(1, Rectf(0, 0, 50, 50)); });
    ASSERT_EQ(1u, List().m_WindowList.size());
    EXPECT_EQ(1, List().m_WindowList[0]->m_ID);
    // An ID without a window answers with a zero rectangle.
    ExpectRect(Rectf(0, 0, 0, 0), GetWindowRect(State(), 2));
    // Declared again it starts afresh at the given rectangle.
    Layout([&] {
        Declare(1, Rectf(0, 0, 50, 50));
        Declare(2, Rectf(7, 8, 9, 10));
    });
    ExpectRect(Rectf(7, 8, 9, 10), GetWindowRect(State(), 2));
}

TEST_F(GUIWindows, ADraggedWindowReturnsItsDraggedRectangleOnce)
{
    // The handle is the window's top 20 rows in its own coordinates. The press at (20, 15) falls
    // at (10, 5) inside the window at (10, 10), so it hits.
    scripting.functions[1] = [](GUIState& state, GUIWindow&) { DragWindow(state, Rectf(0, 0, 100, 20)); };
    const Rectf client(10, 10, 100, 50);
    // As scripts do, the rectangle the window returns is declared next time.
    Rectf rect = client;
    auto declare = [&] { rect = Declare(1, rect); };
    Layout(declare);
    EXPECT_EQ(InputEvent::kUsed, SendToWindows(InputEvent::kMouseDown, 20, 15));
    EXPECT_NE(0, GetGUIPermanentState().m_HotControl);
    // Another layout pass is needed before the drag, as window functions run only for events that
    // follow one.
    Layout(declare);
    // The mouse goes from (20, 15) to (50, 45), so the window moves by (30, 30) from (10, 10) to
    // (40, 40).
    EXPECT_EQ(InputEvent::kUsed, SendToWindows(InputEvent::kMouseDrag, 50, 45));
    ExpectRect(Rectf(40, 40, 100, 50), GetWindowRect(State(), 1));

    Rectf first, second;
    // Both passes declare the old rectangle. The first still answers with the dragged one; after
    // that the declared rectangle counts again.
    Layout([&] { first = Declare(1, client); });
    Layout([&] { second = Declare(1, client); });
    ExpectRect(Rectf(40, 40, 100, 50), first);
    ExpectRect(client, second);

    EXPECT_EQ(InputEvent::kUsed, SendToWindows(InputEvent::kMouseUp, 50, 45));
    EXPECT_EQ(0, GetGUIPermanentState().m_HotControl);
}

TEST_F(GUIWindows, AClickFocusesAWindowAndBringsItToTheFrontAClickOutsideClearsTheFocus)
{
    Layout([&] {
        Declare(1, Rectf(0, 0, 100, 100));
        Declare(2, Rectf(50, 50, 100, 100));
    });
    // The list runs front to back, and the window declared first starts in front.
    ASSERT_EQ(1, List().m_WindowList[0]->m_ID);
    // Only window 2 is under (120, 120).
    SendToWindows(InputEvent::kMouseDown, 120, 120);
    EXPECT_EQ(2, List().m_FocusedWindow);
    EXPECT_EQ(2, List().m_WindowList[0]->m_ID);
    EXPECT_EQ(0, List().m_WindowList[0]->m_Depth);
    // Both are under (60, 60): the front one takes it.
    SendToWindows(InputEvent::kMouseDown, 60, 60);
    // Window 1 was in front before the first click and would have taken this one; window 2 gets it
    // because it was raised.
    EXPECT_EQ(2, List().m_FocusedWindow);
    SendToWindows(InputEvent::kMouseDown, 300, 300);
    // -1 stands for no focused window.
    EXPECT_EQ(-1, List().m_FocusedWindow);
}

TEST_F(GUIWindows, KeysGoToTheFocusedWindow)
{
    Layout([&] {
        Declare(1, Rectf(0, 0, 100, 100));
        Declare(2, Rectf(200, 0, 100, 100));
    });
    FocusWindow(State(), 2);
    scripting.calls.clear();
    // The mouse position (0, 0) lies in window 1, yet the key goes to window 2: focus decides, not
    // position.
    SendToWindows(InputEvent::kKeyDown, 0, 0);
    // Routed to 2 before the behaviours; no window runs after them for a key.
    EXPECT_EQ(std::vector<int>{2}, scripting.calls);
}

TEST_F(GUIWindows, ASecondModalWindowIsRefusedWithItsMessage)
{
    EngineLogCapture log;
    Rectf answered;
    Layout([&] {
        Declare(5, Rectf(0, 0, 100, 100), true);
        answered = Declare(6, Rectf(1, 2, 3, 4), true);
    });
    // The refused window gets its own rectangle back unchanged, and no window is created for it.
    ExpectRect(Rectf(1, 2, 3, 4), answered);
    EXPECT_EQ(nullptr, List().FindWindowWithID(6));
    bool found = false;
    for (const EngineLogCapture::Entry& entry : log.GetEntries())
    {
        if (entry.message.find("You cannot show two modal windows at once") == std::string::npos)
            continue;
        found = true;
        EXPECT_EQ("Runtime/IMGUI/GUIWindows", entry.file);
        EXPECT_EQ(145, entry.line);
        // Masked, so the entry may carry other mode bits besides the error bit.
        EXPECT_EQ(unsigned(kLogModeError), entry.mode & kLogModeError);
    }
    EXPECT_TRUE(found);

    // An ordinary window asked to be modal while another is stays ordinary.
    Layout([&] {
        // Window 7 first exists as an ordinary window; asking for modal in the next pass then logs
        // a different message and leaves window 5 the modal one.
        Declare(5, Rectf(0, 0, 100, 100), true);
        Declare(7, Rectf(0, 0, 10, 10));
    });
    Layout([&] {
        Declare(5, Rectf(0, 0, 100, 100), true);
        Declare(7, Rectf(0, 0, 10, 10), true);
    });
    EXPECT_EQ(1, log.Count("Attempting to show modal windows at once; the newer windows will not be modal"));
    EXPECT_EQ(5, List().m_ModalWindow->m_ID);
    EXPECT_NE(nullptr, List().FindWindowWithID(7));
}

TEST_F(GUIWindows, AModalWindowTakesEveryClickAndTheBehavioursSeeIgnore)
{
    Layout([&] {
        Declare(1, Rectf(0, 0, 100, 100));
        Declare(5, Rectf(300, 300, 50, 50), true);
    });
    scripting.calls.clear();
    // The click lies inside window 1 and outside window 5, but the modal window takes it and also
    // the focus.
    EXPECT_EQ(InputEvent::kIgnore, SendToWindows(InputEvent::kMouseDown, 10, 10));
    EXPECT_EQ(std::vector<int>{5}, scripting.calls);
    EXPECT_EQ(5, List().m_FocusedWindow);
    // Unfocusing does nothing under a modal window.
    FocusWindow(State(), -1);
    EXPECT_EQ(5, List().m_FocusedWindow);
    EXPECT_TRUE(HasModalWindow(State()));
}

TEST_F(GUIWindows, BringingToTheFrontAndToTheBack)
{
    Layout([&] {
        Declare(1, Rectf(0, 0, 10, 10));
        Declare(2, Rectf(0, 0, 10, 10));
        Declare(3, Rectf(0, 0, 10, 10));
    });
    ASSERT_EQ(2, List().m_WindowList[2]->m_Depth);
    BringWindowToFront(State(), 3);
    // Raising only gives the window a depth one below the front's 0. Its place in the list changes
    // when SortByDepth runs, which also renumbers the depths from 0.
    EXPECT_EQ(-1, List().FindWindowWithID(3)->m_Depth);
    List().SortByDepth();
    EXPECT_EQ(3, List().m_WindowList[0]->m_ID);
    EXPECT_EQ(0, List().m_WindowList[0]->m_Depth);
    BringWindowToBack(State(), 3);
    // Likewise one past the last depth: with three windows at 0 to 2, the back is 3.
    EXPECT_EQ(3, List().FindWindowWithID(3)->m_Depth);
    List().SortByDepth();
    EXPECT_EQ(3, List().m_WindowList[2]->m_ID);
    // Unknown IDs do nothing.
    BringWindowToFront(State(), 99);
    // The flag is clear after the sort and stays so, since an unknown ID asks for no reordering.
    EXPECT_FALSE(List().m_LayoutNeedsReordering);
}

TEST_F(GUIWindows, RepaintPaintsBackToFrontWithTheWindowStyleAndMovingKeepsTheRectangle)
{
    Texture2D* background = MakeGUITestTexture(4, 4);
    textures = {background};
    GUIStyle windowStyle;
    windowStyle.m_Normal.m_Background = background;
    windowStyle.m_Font = font.get();
    // The key has to match the number in Reference(9), because that is what Retain hands to the
    // windows and GetStyle looks up.
    scripting.styles[9] = &windowStyle;
    objects.style = Reference(9);
    Layout([&] {
        Declare(1, Rectf(0, 0, 10, 10));
        Declare(2, Rectf(20, 0, 10, 10));
    });
    scripting.calls.clear();
    // The mouse is kept outside both windows, so neither is under it while painting.
    SendToWindows(InputEvent::kRepaint, -5, -5);
    // Window 1 is in front and so comes last, painting over window 2 where they overlap.
    EXPECT_EQ((std::vector<int>{2, 1}), scripting.calls);
    ASSERT_EQ(2u, drawing.draws.size());
    ExpectRect(Rectf(20, 0, 10, 10), drawing.draws[0].rect);
    // The references are released after the repaint: no style, no painting.
    drawing.draws.clear();
    SendToWindows(InputEvent::kRepaint, -5, -5);
    EXPECT_TRUE(drawing.draws.empty());

    // A move wins over the rectangle declared in the next pass, so a script that still passes the
    // old one does not undo it.
    MoveWindow(State(), 1, Rectf(5, 5, 10, 10));
    Rectf kept;
    Layout([&] { kept = Declare(1, Rectf(0, 0, 10, 10)); });
    ExpectRect(Rectf(5, 5, 10, 10), kept);
}

TEST_F(GUIWindows, DragWindowOutsideAWindowFunctionOnlyLogs)
{
    EngineLogCapture log;
    // The declarations run outside any window function. The mouse is within the drag area, yet no
    // control becomes hot.
    Send(InputEvent::kMouseDown, 0, 0, [&] { DragWindow(State(), Rectf(0, 0, 100, 100)); });
    EXPECT_EQ(1, log.Count("Dragwindow can only be called within a window callback"));
    EXPECT_EQ(0, GetGUIPermanentState().m_HotControl);
}
