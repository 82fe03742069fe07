/*
 * Checks how scripted input text becomes events and how those events are handed out. LoadText or
 * LoadFile fills the queue, and TakeEventsUpTo removes and returns what is due by a given frame,
 * so the order of the calls within a test matters. A rejected line adds no event but leaves a
 * message in the log, which the tests read through CapturedLog.
 */
#include "Platform/Shell/ScriptedInput.h"

#include "Tests/Support/CapturedLog.h"

#include <gtest/gtest.h>

TEST(ScriptedInputTest, EventsComeOutByFrameInLineOrder)
{
    ScriptedInput input;
    input.LoadText("# a tap and a drag\n"
                   "2 up 0 10 20\n"
                   "0 down 0 10 20   # finger 0\n"
                   "\n"
                   "2 down 1 -5.5 7e2\n"
                   "3 resign\n"
                   "3 activate\n"
                   "9 quit\n");
    // Of the eight lines, the comment and the blank one give no event.
    ASSERT_EQ(6u, input.GetEventCount());

    std::vector<ScriptedEvent> first = input.TakeEventsUpTo(1);
    ASSERT_EQ(1u, first.size());
    EXPECT_EQ(ScriptedEvent::kTouchDown, first[0].kind);
    EXPECT_EQ(3, first[0].line);

    // Frames 2 and 3 are both due by now, which gives two events from each.
    std::vector<ScriptedEvent> next = input.TakeEventsUpTo(3);
    ASSERT_EQ(4u, next.size());
    EXPECT_EQ(ScriptedEvent::kTouchUp, next[0].kind);
    EXPECT_EQ(ScriptedEvent::kTouchDown, next[1].kind);
    EXPECT_EQ(1, next[1].finger);
    EXPECT_FLOAT_EQ(-5.5f, next[1].x);
    EXPECT_FLOAT_EQ(700.0f, next[1].y);
    EXPECT_EQ(ScriptedEvent::kResign, next[2].kind);
    EXPECT_EQ(ScriptedEvent::kActivate, next[3].kind);

    // An empty result does not mean an empty queue: the quit for frame 9 is still waiting.
    EXPECT_TRUE(input.TakeEventsUpTo(8).empty());
    EXPECT_FALSE(input.IsEmpty());
    EXPECT_EQ(ScriptedEvent::kQuit, input.TakeEventsUpTo(9).at(0).kind);
    EXPECT_TRUE(input.IsEmpty());
}

TEST(ScriptedInputTest, BadLinesAreSkippedWithTheirLineAndReason)
{
    struct Case
    {
        const char* line;
        const char* reason;
    } cases[] = {
        {"x down 0 1 2", "the frame \"x\" is not a whole number"},
        {"-1 quit", "the frame \"-1\" is not a whole number"},
        {"4", "an event kind is missing"},
        {"4 jump", "unknown event kind \"jump\""},
        {"4 down 0 1", "\"down\" takes 3 argument(s)"},
        {"4 quit now", "\"quit\" takes 0 argument(s)"},
        {"4 cancel -2", "the finger \"-2\" is not a number from 0 to 1000"},
        {"4 down 0 1 nan", "the position is not two numbers"},
        {"4 down 0 1e40 2", "the position is not two numbers"},
        {"4 move 0 1,5 2", "the position is not two numbers"},
        {"4 keydown 0", "the key code \"0\" is not a number from 1 to 569"},
        {"4 keyup 570", "the key code \"570\" is not a number from 1 to 569"},
        {"4 keydown up", "the key code \"up\" is not a number from 1 to 569"},
        {"4 keyup", "\"keyup\" takes 1 argument(s)"},
        {"4 mousemove 0 1 2", "\"mousemove\" takes 2 argument(s)"},
        {"4 mousemove 1 inf", "the position is not two numbers"},
        {"4 wheel", "\"wheel\" takes 1 argument(s)"},
        {"4 wheel 1 2", "\"wheel\" takes 1 argument(s)"},
        {"4 wheel up", "the amount is not a number"},
    };
    // Numbers must be finite and fit a float: 1e40 is refused because it is above the float range
    // of about 3.4e38. Key codes are accepted from 1 to 569, so 0 and 570 test both edges.
    for (const Case& c : cases)
    {
        // A new log for each case keeps the count of 1 from including messages of earlier cases.
        CapturedLog log;
        ScriptedInput input;
        input.LoadText(std::string("0 quit\n") + c.line + "\n", "taps.txt");
        EXPECT_EQ(1u, input.GetEventCount()) << c.line;
        EXPECT_EQ(1, log.Count(std::string("taps.txt line 2 skipped: ") + c.reason)) << c.line;
    }
}

TEST(ScriptedInputTest, AMissingFileIsReported)
{
    CapturedLog log;
    ScriptedInput input;
    EXPECT_FALSE(input.LoadFile("/nonexistent/taps.txt"));
    EXPECT_EQ(1, log.Count("Scripted input \"/nonexistent/taps.txt\" cannot be read"));
    EXPECT_TRUE(input.IsEmpty());
}

TEST(ScriptedInputTest, SensorTextAndKeyEventsCarryTheirArguments)
{
    CapturedLog log;
    ScriptedInput input;
    input.LoadText("0 accel 0.1 -0.9 0\n"
                   "1 text hello  world\n"
                   "2 key backspace\n"
                   "2 key return\n"
                   "3 key delete\n"
                   "3 text\n"
                   "3 accel 1 2\n"
                   "3 wheel -1.5\n");
    ASSERT_EQ(5u, input.GetEventCount());
    std::vector<ScriptedEvent> events = input.TakeEventsUpTo(2);
    EXPECT_EQ(ScriptedEvent::kAcceleration, events[0].kind);
    EXPECT_FLOAT_EQ(-0.9f, events[0].y);
    EXPECT_EQ(ScriptedEvent::kText, events[1].kind);
    // Both spaces survive, so the text is the rest of the line and not words joined again.
    EXPECT_EQ("hello  world", events[1].text);
    EXPECT_EQ("backspace", events[2].text);
    EXPECT_EQ("return", events[3].text);
    EXPECT_EQ(1, log.Count("line 5 skipped: unknown key \"delete\""));
    EXPECT_EQ(1, log.Count("line 6 skipped: \"text\" needs the text to type"));
    EXPECT_EQ(1, log.Count("line 7 skipped: \"accel\" takes 3 argument(s)"));
    events = input.TakeEventsUpTo(4);
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(ScriptedEvent::kWheel, events[0].kind);
    // A wheel event carries its amount in x.
    EXPECT_FLOAT_EQ(-1.5f, events[0].x);
}
