/*
 * Sends messages through the logging functions with capturing functions installed as console
 * redirect, script callback, listener and entry hook, then compares what each one received.
 * Console output lands in gConsole, callback and listener calls in gCallbacks, and entry hook
 * calls in gEntries. The fixture empties the first two and installs the redirect before each test,
 * and removes the hooks afterwards. Tests that use gEntries clear it themselves.
 */
#include "Runtime/Core/Log.h"
#include "Runtime/Core/Thread.h"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Keeps the format beside the finished text, so a test can tell which format was chosen as well as
// what it produced.
struct ConsoleLine
{
    int level;
    std::string format;
    std::string text;
};

// CapturingRedirect and RecordingCallback take this because one test logs from worker threads. The
// tests read the vectors without it, after join().
std::mutex gCaptureMutex;
std::vector<ConsoleLine> gConsole;
// What CapturingRedirect returns to the logger. With 1 the console stream prints too; with 0 or 2
// it stays silent.
int gRedirectResult = 0;

int CapturingRedirect(int level, const char* format, va_list args)
{
    // Longer text is cut at 8191 characters; the longest message logged here, 6000 characters plus
    // its position, still fits.
    char text[8192];
    vsnprintf(text, sizeof(text), format, args);
    std::lock_guard<std::mutex> lock(gCaptureMutex);
    gConsole.push_back({level, format, text});
    return gRedirectResult;
}

// Owns copies of the strings, so the record stays valid after the callback returns.
struct CallbackCall
{
    std::string message;
    std::string stackTrace;
    LogType type;
};
std::vector<CallbackCall> gCallbacks;

void RecordingCallback(const char* message, const char* stackTrace, LogType type)
{
    std::lock_guard<std::mutex> lock(gCaptureMutex);
    gCallbacks.push_back({message, stackTrace, type});
}

// Records before logging again, so the outer message comes first. If the logger did not drop the
// inner message, this would recurse without end.
void ReenteringCallback(const char* message, const char* stackTrace, LogType type)
{
    RecordingCallback(message, stackTrace, type);
    LogMessage("inner message", 0, "Inner.cpp", 2, 1);
}

class LogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Makes the thread running the test the main one, which the callback restricted to the
        // main thread depends on.
        Thread::SetMainThreadID();
        gConsole.clear();
        gCallbacks.clear();
        gRedirectResult = 0;
        SetConsoleRedirect(CapturingRedirect);
    }
    // The hooks outlive a single test, so each is reset here, even when a test stops early at a
    // failed assertion.
    void TearDown() override
    {
        SetConsoleRedirect(nullptr);
        SetConsoleStream(nullptr);
        SetManagedLogCallback(nullptr);
        SetLogPreprocessCallback(nullptr);
        SetLogEntryHook(nullptr);
        CleanupLogListeners();
        SetOptionalHook(nullptr);
    }
};

// A nonzero error number adds the Error field. A console stack trace that is not null, even an
// empty one, puts a line break after the message and so selects the multi-line form: "Hello" with
// "" prints "Hello\n" followed by " \n(Filename: ...".
TEST_F(LogTest, ConsoleFormatsDependOnErrorNumberAndLineBreak)
{
    struct Case
    {
        const char* message;
        const char* consoleStackTrace; // null = not given
        int errorNum;
        const char* expectedFormat;
        const char* expectedText;
    };
    const Case cases[] = {
        {"Hello", nullptr, 0, "%s (Filename: %s Line: %li)\n", "Hello (Filename: File.cpp Line: 12)\n"},
        {"Hello", nullptr, 5, "%s (Error: %li Filename: %s Line: %li)\n",
         "Hello (Error: 5 Filename: File.cpp Line: 12)\n"},
        {"Hello", "", 0, "%s \n(Filename: %s Line: %li)\n\n", "Hello\n \n(Filename: File.cpp Line: 12)\n\n"},
        {"Hello", "", 5, "%s \n(Error: %li Filename: %s Line: %li)\n\n",
         "Hello\n \n(Error: 5 Filename: File.cpp Line: 12)\n\n"},
        {"Hello", "at Foo()", 0, "%s \n(Filename: %s Line: %li)\n\n",
         "Hello\nat Foo() \n(Filename: File.cpp Line: 12)\n\n"},
        // A break inside the message alone also selects the multi-line form.
        {"two\nlines", nullptr, 0, "%s \n(Filename: %s Line: %li)\n\n",
         "two\nlines \n(Filename: File.cpp Line: 12)\n\n"},
    };
    for (const Case& c : cases)
    {
        gConsole.clear();
        LogMessageCore(c.message, "", c.consoleStackTrace, c.errorNum, "File.cpp", 12, 1, 0, 0);
        ASSERT_EQ(gConsole.size(), 1u) << c.expectedText;
        EXPECT_EQ(gConsole[0].format, c.expectedFormat);
        EXPECT_EQ(gConsole[0].text, c.expectedText);
    }
}

// At most 32 lines are printed, and the rest become a count. An unterminated last line counts too:
// 40 frames plus one such line make 41, so 9 are left over. A run of equal frames uses one of the
// 32, and its count line uses none: 31 frames and a run fill the limit, leaving the 5 that follow.
TEST_F(LogTest, ConsoleShortensLongStackTraces)
{
    // Numbered frames all differ, so none of them are merged as a repeat.
    auto frames = [](int first, int count)
    {
        std::string trace;
        for (int i = first; i < first + count; ++i)
            trace += "at Frame" + std::to_string(i) + "()\n";
        return trace;
    };
    auto repeated = [](int count)
    {
        std::string trace;
        for (int i = 0; i < count; ++i)
            trace += "at Deeper()\n";
        return trace;
    };
    struct Case
    {
        std::string trace;
        std::string expected;
    };
    const Case cases[] = {
        {frames(0, 32), frames(0, 32)},
        {frames(0, 33), frames(0, 32) + "  (and 1 frames more)\n"},
        {frames(0, 40) + "no newline at the end", frames(0, 32) + "  (and 9 frames more)\n"},
        // A recursion's alike frames are one line with their count.
        {repeated(9347) + "at Update()\n" + "at Invoke()\n",
         "at Deeper()\n  (and the frame above 9346 times more)\nat Update()\nat Invoke()\n"},
        {"at Start()\n" + repeated(2), "at Start()\nat Deeper()\n  (and the frame above 1 times more)\n"},
        {frames(0, 31) + repeated(50) + frames(31, 5),
         frames(0, 31) + "at Deeper()\n  (and the frame above 49 times more)\n  (and 5 frames more)\n"},
    };
    SetManagedLogCallback(RecordingCallback);
    for (const Case& c : cases)
    {
        gConsole.clear();
        gCallbacks.clear();
        // Passes the same trace for the callback and the console, so any difference between the
        // two outputs comes from the shortening.
        LogMessageCore("overflow", c.trace.c_str(), c.trace.c_str(), 0, "File.cpp", 12, 1, 0, 0);
        ASSERT_EQ(gConsole.size(), 1u);
        EXPECT_EQ(gConsole[0].text, "overflow\n" + c.expected + " \n(Filename: File.cpp Line: 12)\n\n");
        // The scripts' own log callback still gets every frame.
        ASSERT_EQ(gCallbacks.size(), 1u);
        EXPECT_EQ(gCallbacks[0].stackTrace, c.trace);
    }
}

// LogMessage takes no stack trace, yet its output matches the form for an empty console trace, not
// for a null one. An empty file name leaves two spaces after "Filename:".
TEST_F(LogTest, LogMessageWithoutStackTracesPrintsMultiLineForm)
{
    LogMessage("Something failed", 0, "Runtime/Foo.cpp", 42, 1);
    LogMessage(std::string("Numbered"), 5, "", 7, 1);
    ASSERT_EQ(gConsole.size(), 2u);
    EXPECT_EQ(gConsole[0].text, "Something failed\n \n(Filename: Runtime/Foo.cpp Line: 42)\n\n");
    EXPECT_EQ(gConsole[1].text, "Numbered\n \n(Error: 5 Filename:  Line: 7)\n\n");
}

// Type and level are chosen from the mode bits by separate rules, so they can follow different
// bits. 0x3 combines 0x1 and 0x2: the type is the error of 0x1, the level the 1 of 0x2. 0x202
// gives the assert type with the warning level 2. A mode without bits gives a plain log at level
// 0.
TEST_F(LogTest, ModeSelectsLogTypeAndConsoleLevel)
{
    struct Case
    {
        unsigned mode;
        LogType type;
        int level;
    };
    const Case cases[] = {
        {0x1, kLogTypeError, 0},       {0x2, kLogTypeAssert, 1},        {0x4, kLogTypeLog, 3},
        {0x200, kLogTypeWarning, 2},   {0x11, kLogTypeError, 0},        {0x8011, kLogTypeError, 0},
        {0x40001, kLogTypeError, 0},   {0x4100, kLogTypeError, 0},      {0x4200, kLogTypeWarning, 2},
        {0x4400, kLogTypeLog, 3},      {0x20104, kLogTypeException, 3}, {0x80, kLogTypeWarning, 2},
        {0x1000, kLogTypeWarning, 0},  {0x400, kLogTypeLog, 3},         {0x100000, kLogTypeError, 0},
        {0x2000, kLogTypeError, 0},    {0x800, kLogTypeError, 0},       {0x40, kLogTypeError, 0},
        {0x0, kLogTypeLog, 0},         {0x3, kLogTypeError, 1},         {0x202, kLogTypeAssert, 2},
    };
    SetManagedLogCallback(RecordingCallback);
    for (const Case& c : cases)
    {
        gConsole.clear();
        gCallbacks.clear();
        LogMessage("m", 0, "f", 1, c.mode);
        ASSERT_EQ(gCallbacks.size(), 1u);
        ASSERT_EQ(gConsole.size(), 1u);
        EXPECT_EQ(gCallbacks[0].type, c.type) << std::hex << c.mode;
        EXPECT_EQ(gConsole[0].level, c.level) << std::hex << c.mode;
    }
}

TEST_F(LogTest, MessageLoggedFromScriptsCallbackIsDroppedAndOuterPrints)
{
    SetManagedLogCallback(ReenteringCallback);
    LogMessage("outer message", 0, "Outer.cpp", 1, 1);
    // The inner message reaches neither the callback nor the console, so both counts stay at one.
    ASSERT_EQ(gCallbacks.size(), 1u);
    EXPECT_EQ(gCallbacks[0].message, "outer message");
    ASSERT_EQ(gConsole.size(), 1u);
    EXPECT_EQ(gConsole[0].text, "outer message\n \n(Filename: Outer.cpp Line: 1)\n\n");

    // The guard is released afterwards: the next message is handled normally.
    LogMessage("next", 0, "Outer.cpp", 3, 1);
    EXPECT_EQ(gCallbacks.size(), 2u);
    EXPECT_EQ(gConsole.size(), 2u);
}

TEST_F(LogTest, WorkerThreadWarningSkipsMainThreadOnlyCallback)
{
    // With false the callback runs only for messages from the main thread; with true it also runs
    // for the worker's. The console gets the warning even when the callback is skipped.
    SetManagedLogCallback(RecordingCallback, false);
    // join() must come before the checks, so the worker has finished writing to the vectors.
    std::thread([] { LogMessage("worker warning", 0, "Worker.cpp", 9, 0x200); }).join();
    EXPECT_TRUE(gCallbacks.empty());
    ASSERT_EQ(gConsole.size(), 1u);
    EXPECT_EQ(gConsole[0].level, 2);
    EXPECT_EQ(gConsole[0].text, "worker warning\n \n(Filename: Worker.cpp Line: 9)\n\n");

    SetManagedLogCallback(RecordingCallback, true);
    std::thread([] { LogMessage("worker warning", 0, "Worker.cpp", 9, 0x200); }).join();
    ASSERT_EQ(gCallbacks.size(), 1u);
    EXPECT_EQ(gCallbacks[0].type, kLogTypeWarning);
}

TEST_F(LogTest, ScriptsCallbackReceivesCallbackStackTraceNotConsoleOne)
{
    SetManagedLogCallback(RecordingCallback);
    // The second argument goes to the scripts' callback and the third to the console.
    LogMessageCore("boom", "managed trace", "console trace", 0, "f", 1, 0x20104, 0, 0);
    ASSERT_EQ(gCallbacks.size(), 1u);
    EXPECT_EQ(gCallbacks[0].stackTrace, "managed trace");
    EXPECT_EQ(gCallbacks[0].type, kLogTypeException);
    ASSERT_EQ(gConsole.size(), 1u);
    EXPECT_EQ(gConsole[0].text, "boom\nconsole trace \n(Filename: f Line: 1)\n\n");
}

// The default width is 1023 characters, not counting the line break: 3000 splits into 1023, 1023
// and 954.
TEST_F(LogTest, PrintLongTextCutsLinesAtWidth)
{
    std::string text(3000, 'x');
    PrintLongText(text.c_str());
    ASSERT_EQ(gConsole.size(), 3u);
    const std::string fullLine = std::string(1023, 'x').append(1, '\n');
    EXPECT_EQ(gConsole[0].text, fullLine);
    EXPECT_EQ(gConsole[1].text, fullLine);
    EXPECT_EQ(gConsole[2].text, std::string(954, 'x').append(1, '\n'));
    for (const ConsoleLine& line : gConsole)
    {
        EXPECT_EQ(line.level, 5);
        EXPECT_EQ(line.format, "%s\n");
    }
}

TEST_F(LogTest, PrintLongTextSplitsAtLineBreaksAndSkipsEmptyLines)
{
    // The width of 4 starts afresh after each line break, so "first" gives "firs" and "t" and the
    // rest is not filled up from the next line. Carriage returns are dropped as well.
    PrintLongText("\r\n\nfirst\r\n\r\nsecond line\nabcdefghij", 4);
    std::vector<std::string> printed;
    for (const ConsoleLine& line : gConsole)
        printed.push_back(line.text);
    EXPECT_EQ(printed, (std::vector<std::string>{"firs\n", "t\n", "seco\n", "nd l\n", "ine\n", "abcd\n", "efgh\n",
                                                 "ij\n"}));
}

TEST_F(LogTest, PrintLongTextWidthsBeyondDefaultAndBelowOne)
{
    std::string text(3000, 'z');
    PrintLongText(text.c_str(), 2000);
    // A width below 1 would never advance: it falls back to the default width.
    PrintLongText(text.c_str(), 0);
    // Width 2000 gives two pieces, 2000 and 1000 characters, and the default width gives three.
    // Each size below includes the added line break.
    ASSERT_EQ(gConsole.size(), 5u);
    EXPECT_EQ(gConsole[0].text.size(), 2001u);
    EXPECT_EQ(gConsole[1].text.size(), 1001u);
    EXPECT_EQ(gConsole[2].text.size(), 1024u);
    EXPECT_EQ(gConsole[4].text.size(), 955u);
}

TEST_F(LogTest, RedirectDecidesWhetherConsoleStreamPrints)
{
    FILE* stream = tmpfile();
    ASSERT_NE(stream, nullptr);
    SetConsoleStream(stream);

    gRedirectResult = 0;
    PrintToConsole("hidden %d\n", 1);
    gRedirectResult = 2;
    LogMessage("also hidden", 0, "f", 1, 4);
    gRedirectResult = 1;
    PrintToConsole("shown %d\n", 2);
    // The redirect sees all three calls, whatever it returns; its result only decides about the
    // stream.
    ASSERT_EQ(gConsole.size(), 3u);
    EXPECT_EQ(gConsole[0].level, 5);

    // Without a redirect the text goes straight to the stream and is no longer captured.
    SetConsoleRedirect(nullptr);
    PrintToConsole("direct\n");

    char contents[256] = {};
    // Switching a stream from writing to reading needs a reposition; this also flushes the pending
    // output and starts at the beginning.
    rewind(stream);
    size_t n = fread(contents, 1, sizeof(contents) - 1, stream);
    fclose(stream);
    // The logger must not keep a pointer to the stream that was just closed.
    SetConsoleStream(nullptr);
    EXPECT_EQ(std::string(contents, n), "shown 2\ndirect\n");
}

// Listeners get a format and its arguments but no stack trace, so the format is stored in the
// stackTrace field for the test to compare.
void RecordingListener(LogType type, const char* format, va_list args)
{
    char text[256];
    vsnprintf(text, sizeof(text), format, args);
    gCallbacks.push_back({text, format, type});
}

struct EntryHookCall
{
    std::string text;
    int errorNum;
    std::string file;
    int line;
    unsigned mode;
    int context;
    int identifier;
};
// Not emptied by the fixture, so a test must clear it before logging.
std::vector<EntryHookCall> gEntries;

void RecordingEntryHook(const char* text, int errorNum, const char* file, int line, unsigned mode, int context,
                        int identifier)
{
    gEntries.push_back({text, errorNum, file, line, mode, context, identifier});
}

// Listeners receive the message, the error number if there is one, and two line breaks, without
// position or trace. The entry hook receives the message, a line break and the callback stack
// trace, with the number and the position as separate arguments. No script callback is set, so
// gCallbacks holds listener calls only.
TEST_F(LogTest, ListenersAndEntryHookReceiveTheirTexts)
{
    AddLogListener(RecordingListener);
    SetLogEntryHook(RecordingEntryHook);
    gEntries.clear();

    LogMessage("plain", 0, "A.cpp", 3, 0x200, 77, 9);
    LogMessageCore("numbered", "trace", nullptr, 5, "B.cpp", 4, 1, 0, 0);

    ASSERT_EQ(gCallbacks.size(), 2u);
    EXPECT_EQ(gCallbacks[0].message, "plain\n\n");
    EXPECT_EQ(gCallbacks[0].type, kLogTypeWarning);
    EXPECT_EQ(gCallbacks[1].message, "numbered (Error: 5)\n\n");
    EXPECT_EQ(gCallbacks[1].stackTrace, "%s (Error: %d)\n\n");

    ASSERT_EQ(gEntries.size(), 2u);
    EXPECT_EQ(gEntries[0].text, "plain\n");
    EXPECT_EQ(gEntries[0].file, "A.cpp");
    EXPECT_EQ(gEntries[0].mode, 0x200u);
    EXPECT_EQ(gEntries[0].context, 77);
    EXPECT_EQ(gEntries[0].identifier, 9);
    EXPECT_EQ(gEntries[1].text, "numbered\ntrace");
    EXPECT_EQ(gEntries[1].errorNum, 5);

    // Must be the same function pointer that was added.
    RemoveLogListener(RecordingListener);
    gCallbacks.clear();
    LogMessage("after removal", 0, "A.cpp", 3, 1);
    EXPECT_TRUE(gCallbacks.empty());
}

// The strings and the line arrive by reference, so what is assigned here replaces what the logger
// passes on. The two traces differ so that the test can see which output gets which.
void RewritingPreprocess(const char* message, std::string& stackTrace, std::string& consoleStackTrace, int,
                         std::string& file, int& line, unsigned, int)
{
    stackTrace = std::string("callback trace of ") + message;
    consoleStackTrace = "console trace";
    file = "Script.cs";
    line = 99;
}

TEST_F(LogTest, PreprocessHookRewritesPositionAndSuppliesStackTraces)
{
    SetLogPreprocessCallback(RewritingPreprocess);
    SetManagedLogCallback(RecordingCallback);
    LogMessage("msg", 0, "Engine.cpp", 1, 1);
    ASSERT_EQ(gConsole.size(), 1u);
    EXPECT_EQ(gConsole[0].text, "msg\nconsole trace \n(Filename: Script.cs Line: 99)\n\n");
    ASSERT_EQ(gCallbacks.size(), 1u);
    EXPECT_EQ(gCallbacks[0].stackTrace, "callback trace of msg");
}

TEST_F(LogTest, ConvenienceMacrosPassModeAndSourcePosition)
{
    SetLogEntryHook(RecordingEntryHook);
    gEntries.clear();
    // The eight calls must follow directly, one per line and in the order of the tables below:
    // entry i is expected at firstLine + i. A blank line or a wrapped call between them would
    // shift the numbers.
    int firstLine = __LINE__ + 1;
    ErrorString("e");
    WarningString(std::string("w"));
    LogString("l");
    AssertString("a");
    ErrorStringWithContext("c", 1234);
    ErrorStringMsg("value %d", 1);
    WarningStringMsg("value %s", "two");
    LogStringMsg("value %.1f", 3.0);

    const unsigned modes[] = {1, 0x200, 4, 2, 1, 1, 0x200, 4};
    const char* texts[] = {"e\n", "w\n", "l\n", "a\n", "c\n", "value 1\n", "value two\n", "value 3.0\n"};
    ASSERT_EQ(gEntries.size(), 8u);
    for (size_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ(gEntries[i].mode, modes[i]);
        EXPECT_EQ(gEntries[i].text, texts[i]);
        EXPECT_EQ(gEntries[i].line, firstLine + (int)i);
        EXPECT_EQ(gEntries[i].file, __FILE__);
    }
    EXPECT_EQ(gEntries[4].context, 1234);
}

// The expected size is the 6000 characters, the fixed text of the multi-line form with its fields
// left empty, the file name and the digits of the line number.
TEST_F(LogTest, FormattedMessageLongerThanScratchIsLoggedWhole)
{
    std::string longText(6000, 'y');
    ErrorStringMsg("%s", longText.c_str());
    ASSERT_EQ(gConsole.size(), 1u);
    EXPECT_EQ(gConsole[0].text.compare(0, 6000, longText), 0);
    EXPECT_EQ(gConsole[0].text.size(), 6000u + strlen("\n \n(Filename:  Line: )\n\n") + strlen(__FILE__) +
                                           std::to_string(__LINE__ - 4).size());
}

// Returns something other than its input, so the test can tell a hook call from a value passed
// through.
int Doubling(int value) { return value * 2; }

TEST_F(LogTest, OptionalHookPassesValueThroughWhenUnset)
{
    EXPECT_EQ(CallOptionalHook(21), 21);
    SetOptionalHook(Doubling);
    EXPECT_EQ(CallOptionalHook(21), 42);
}
} // namespace
