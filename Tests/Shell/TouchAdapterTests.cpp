/*
 * Feeds pointer events with explicit times into a touch adapter and checks the touch reports that
 * the view's responder gets. The fixture connects the three: the adapter is given the view, and
 * the view passes the touches to a recording responder. Because the times are arguments, the tap
 * timing does not depend on how fast the test runs.
 */
#include "Platform/Shell/TouchAdapter.h"
#include "Platform/Shell/ShellView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Holds the touch's values as they were during the call, so later phases of the same touch cannot
// change an earlier record.
struct Call
{
    std::string kind;
    int phase;
    int tapCount;
    ShellPoint location;
    ShellPoint previous;
    size_t allTouches;
    bool changedIsInAll;
};

class RecordingResponder : public ShellTouchResponder
{
public:
    std::vector<Call> calls;

    void touchesBegan(const ShellTouchSet& t, const ShellTouchSet& all) override { Record("began", t, all); }
    void touchesMoved(const ShellTouchSet& t, const ShellTouchSet& all) override { Record("moved", t, all); }
    void touchesEnded(const ShellTouchSet& t, const ShellTouchSet& all) override { Record("ended", t, all); }
    void touchesCancelled(const ShellTouchSet& t, const ShellTouchSet& all) override
    {
        Record("cancelled", t, all);
    }

private:
    void Record(const char* kind, const ShellTouchSet& touches, const ShellTouchSet& all)
    {
        // Each report carries one changed touch, even when several are down. A failure here leaves
        // only Record, and the call is then not recorded.
        ASSERT_EQ(1u, touches.size());
        const ShellTouch& touch = *touches[0];
        bool inAll = false;
        // Compares pointers: the changed touch must be the same object in both sets, not an equal
        // copy.
        for (ShellTouch* other : all)
            inAll = inAll || other == touches[0];
        calls.push_back({kind, touch.phase, touch.tapCount, touch.location, touch.previousLocation, all.size(),
                         inAll});
    }
};

class TouchAdapterTest : public testing::Test
{
protected:
    TouchAdapterTest() : view(320, 480), adapter(&view) { view.SetResponder(&responder); }

    // Declared before the adapter because members are built in this order and the adapter is given
    // the view's address.
    ShellView view;
    RecordingResponder responder;
    ShellTouchAdapter adapter;
};
} // namespace

// Seven pointer events give five reports: the move without movement and the up after the cancel
// give none.
TEST_F(TouchAdapterTest, ATouchIsReportedThroughItsPhasesWithEveryTouchOnTheScreen)
{
    adapter.PointerDown(7, {10, 20}, 1.0);
    adapter.PointerDown(8, {100, 200}, 1.0);
    adapter.PointerMove(7, {15, 25}, 1.1);
    adapter.PointerMove(7, {15, 25}, 1.2); // no movement: nothing to report
    adapter.PointerUp(7, {16, 26}, 1.3);
    adapter.PointerCancel(8, 1.4);
    adapter.PointerUp(8, {0, 0}, 1.5); // no longer down

    ASSERT_EQ(5u, responder.calls.size());
    const char* kinds[] = {"began", "began", "moved", "ended", "cancelled"};
    const int phases[] = {kShellTouchBegan, kShellTouchBegan, kShellTouchMoved, kShellTouchEnded,
                          kShellTouchCancelled};
    // A touch that ends still counts in its own report: lifting 7 reports two touches, and
    // cancelling 8 afterwards reports one.
    const size_t all[] = {1, 2, 2, 2, 1};
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(kinds[i], responder.calls[i].kind) << i;
        EXPECT_EQ(phases[i], responder.calls[i].phase) << i;
        EXPECT_EQ(all[i], responder.calls[i].allTouches) << i;
        EXPECT_TRUE(responder.calls[i].changedIsInAll) << i;
    }
    EXPECT_FLOAT_EQ(15.0f, responder.calls[2].location.x);
    EXPECT_FLOAT_EQ(10.0f, responder.calls[2].previous.x);
    // An up brings a position of its own: y goes from 25 to 26 without a move in between.
    EXPECT_FLOAT_EQ(26.0f, responder.calls[3].location.y);
    EXPECT_FLOAT_EQ(25.0f, responder.calls[3].previous.y);
    EXPECT_EQ(0u, adapter.GetActiveTouchCount());
}

// The first tap ends at 10.1. A second down at 10.3, about 11 points away, counts 2; one at 10.6,
// or one 40 points away, starts again at 1.
TEST_F(TouchAdapterTest, TapCountsContinueOnlyForQuickNearbyTaps)
{
    struct Case
    {
        const char* what;
        double secondDownAfter; // seconds after the first tap ended
        ShellPoint secondAt;
        ShellPoint firstLiftedAt; // the first touch went down at (50, 50)
        int expected;
    } cases[] = {
        {"quick and close", 0.2, {60, 55}, {50, 50}, 2},
        {"too late", 0.5, {50, 50}, {50, 50}, 1},
        {"too far", 0.1, {90, 50}, {50, 50}, 1},
        {"first touch moved away: no tap", 0.1, {80, 50}, {80, 50}, 1},
    };
    for (const Case& c : cases)
    {
        // A new adapter for each case, so no earlier tap is remembered.
        ShellTouchAdapter fresh(&view);
        responder.calls.clear();
        fresh.PointerDown(1, {50, 50}, 10.0);
        if (c.firstLiftedAt.x != 50)
            fresh.PointerMove(1, c.firstLiftedAt, 10.05);
        fresh.PointerUp(1, c.firstLiftedAt, 10.1);
        // The second tap uses another pointer number, so the count depends on time and place and
        // not on the pointer.
        fresh.PointerDown(2, c.secondAt, 10.1 + c.secondDownAfter);
        ASSERT_FALSE(responder.calls.empty());
        EXPECT_EQ(c.expected, responder.calls.back().tapCount) << c.what;
    }

    // A third quick tap counts 3.
    ShellTouchAdapter triple(&view);
    for (int i = 0; i < 3; ++i)
    {
        triple.PointerDown(i, {20, 20}, 1.0 + i * 0.2);
        triple.PointerUp(i, {20, 20}, 1.1 + i * 0.2);
    }
    // The last call is the third touch's end, so the count stays with the touch until it is
    // lifted.
    EXPECT_EQ(3, responder.calls.back().tapCount);
}

TEST_F(TouchAdapterTest, CancellingAllReportsEveryTouch)
{
    adapter.PointerDown(1, {1, 1}, 0.0);
    adapter.PointerDown(2, {2, 2}, 0.0);
    adapter.PointerDown(2, {3, 3}, 0.0); // already down
    // Drops the reports of the downs, so that only those of CancelAll are counted.
    responder.calls.clear();
    adapter.CancelAll(0.5);
    // The repeated down of pointer 2 has not added a third touch.
    ASSERT_EQ(2u, responder.calls.size());
    EXPECT_EQ("cancelled", responder.calls[0].kind);
    EXPECT_EQ("cancelled", responder.calls[1].kind);
    EXPECT_EQ(0u, adapter.GetActiveTouchCount());
}
