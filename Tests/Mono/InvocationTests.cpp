/*
 * Exercises calls from native code into managed methods and back: refused calls, thrown
 * exceptions, argument matching, string conversion and the reading of stack traces. The managed
 * targets are classes of the test host's MonoTestScripts, and results are judged by return values,
 * by text counted in a captured log or by whole log entries. Those entries travel through a hook
 * into one vector shared by the file, which LogEntries empties when it is created, so two of them
 * must not be alive at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/exception.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Log.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Objects/ScriptingUtility.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/ManagedHost/ManagedTestHost.h"

namespace
{
struct LoggedEntry
{
    std::string message;
    std::string file;
    int line;
    unsigned mode;
};
std::vector<LoggedEntry> gEntries;

void RecordEntry(const char* message, int, const char* file, int line, unsigned mode, int, int)
{
    gEntries.push_back(LoggedEntry{message, file != nullptr ? file : "", line, mode});
}

// Records what reaches the log while it lives.
struct LogEntries
{
    LogEntries()
    {
        // Clearing first keeps entries of an earlier test out of this one. The destructor leaves
        // the vector alone, so its contents last until the next LogEntries.
        gEntries.clear();
        SetLogEntryHook(RecordEntry);
    }
    ~LogEntries() { SetLogEntryHook(nullptr); }
};

MonoClass* Thrower()
{
    return ManagedTestHost::FindClass("MonoTestScripts", "Thrower");
}

void RaiseArgumentFromNative(int value)
{
    RaiseArgumentException("value %d is not allowed", value);
}

void RaiseArdynFromNative(MonoString* text)
{
    // The text is passed as an argument to %s and not as the format itself, so percent signs in it
    // are not interpreted.
    RaiseArdynException("%s", ScriptingStringToTempString(text).c_str());
}

TEST(ScriptingInvocation, MalformedCallsAreRefusedWithTheirMessages)
{
    ScriptingManager& manager = GetScriptingManager();
    MonoClass* shapes = ManagedTestHost::FindClass("MonoTestScripts", "MethodShapes");
    CapturedLog log;

    // Each of the three calls has one thing wrong: no method, an instance method without an
    // object, a static method with one. Each gives null and its own message, counted once below.
    ScriptingInvocationNoArgs noMethod;
    EXPECT_EQ(nullptr, noMethod.InvokeChecked());
    ScriptingInvocationNoArgs noObject(manager.GetMethodRegistry().GetMethod(shapes, "Empty"));
    EXPECT_EQ(nullptr, noObject.InvokeChecked());
    ScriptingInvocationNoArgs staticWithObject(manager.GetMethodRegistry().GetMethod(shapes, "StaticEmpty"));
    staticWithObject.object = manager.NewObjectOfClass(shapes);
    EXPECT_EQ(nullptr, staticWithObject.InvokeChecked());

    EXPECT_EQ(1, log.Count("Failed to call function because it was null"));
    EXPECT_EQ(1, log.Count("Failed to call instance function Empty because the no object was provided"));
    EXPECT_EQ(1, log.Count("Failed to call static function StaticEmpty because an object was provided"));
}

TEST(ScriptingInvocation, AThrownExceptionIsLoggedOnceWithItsFileAndLine)
{
    ScriptingManager& manager = GetScriptingManager();
    ScriptingInvocation invocation(Thrower(), "Throw");
    // Throw is an instance method, so without an object the call would be refused before any
    // managed code ran.
    invocation.object = manager.NewObjectOfClass(Thrower());
    LogEntries entries;
    EXPECT_EQ(nullptr, invocation.InvokeChecked());
    ASSERT_NE(nullptr, invocation.exception);
    ASSERT_EQ(1u, gEntries.size());
    EXPECT_EQ(0u, gEntries[0].message.find("InvalidOperationException: thrown on purpose"));
    EXPECT_NE(std::string::npos, gEntries[0].message.find("Thrower.Throw ()")) << gEntries[0].message;
    EXPECT_NE(std::string::npos, gEntries[0].file.find("Thrower.cs"));
    // This is the line of the throw statement in Thrower.cs; adding or removing lines above it
    // there changes the number.
    EXPECT_EQ(10, gEntries[0].line);
    EXPECT_EQ(0x20104u, gEntries[0].mode);
}

TEST(ScriptingInvocation, WithoutLoggingTheExceptionIsOnlyKept)
{
    ScriptingInvocation invocation(Thrower(), "Throw");
    invocation.object = GetScriptingManager().NewObjectOfClass(Thrower());
    invocation.logException = false;
    LogEntries entries;
    EXPECT_EQ(nullptr, invocation.InvokeChecked());
    EXPECT_NE(nullptr, invocation.exception);
    EXPECT_TRUE(gEntries.empty());
}

TEST(ScriptingInvocation, AnExceptionWithoutStackTraceLogsLineMinusOne)
{
    // The exception is created but not thrown, so the runtime has recorded no stack trace in it.
    // With no frame to name, the file is empty and the line is -1.
    MonoException* unthrown = mono_get_exception_invalid_operation("never thrown");
    LogEntries entries;
    LogScriptingException(reinterpret_cast<MonoObject*>(unthrown), nullptr);
    ASSERT_EQ(1u, gEntries.size());
    EXPECT_EQ(-1, gEntries[0].line);
    EXPECT_EQ("", gEntries[0].file);
    EXPECT_EQ(0u, gEntries[0].message.find("InvalidOperationException: never thrown"));
}

TEST(ScriptingInvocation, ArgumentsMatchOnlyObjectKindsAgainstParameters)
{
    MonoMethod* twice = mono_class_get_method_from_name(
        ManagedTestHost::FindClass("MonoTestScripts", "MethodShapes"), "Twice", 1);
    ScriptingArguments none;
    // Twice has one parameter, so an empty list already fails on the number of arguments.
    EXPECT_FALSE(none.Matches(twice));
    ScriptingArguments anInt;
    anInt.AddInt(4);
    EXPECT_TRUE(anInt.Matches(twice));
    // Only object arguments are compared with their parameter's class.
    ScriptingArguments aFloat;
    aFloat.AddFloat(1.5f);
    EXPECT_TRUE(aFloat.Matches(twice));
    ScriptingArguments anObject;
    anObject.AddObject(reinterpret_cast<MonoObject*>(mono_string_new(mono_domain_get(), "text")));
    EXPECT_FALSE(anObject.Matches(twice));
}

TEST(ScriptingUtilities, NativeCallsRaiseManagedExceptionsThatScriptsCatch)
{
    // The names bind methods of Thrower to the native functions above. This has to happen before
    // CatchArgument and CatchArdyn run, because the runtime looks internal calls up by name when
    // they are needed.
    mono_add_internal_call("MonoTestScripts.Thrower::RaiseArgument",
                           reinterpret_cast<const void*>(&RaiseArgumentFromNative));
    mono_add_internal_call("MonoTestScripts.Thrower::RaiseArdyn",
                           reinterpret_cast<const void*>(&RaiseArdynFromNative));
    // A value type is passed as the address of its value, whereas the string further down goes in
    // as the object pointer itself.
    int value = 7;
    void* intArgument[1] = {&value};
    MonoObject* argument = CallScriptingMethodByName(Thrower(), "CatchArgument", intArgument);
    EXPECT_EQ("ArgumentException: value 7 is not allowed",
              ScriptingStringToStdString(reinterpret_cast<MonoString*>(argument)));

    // The engine's own exception class, with a long message cut at 5119 bytes.
    const std::string longText(6000, 'x');
    void* textArgument[1] = {CreateScriptingString(longText.c_str())};
    MonoObject* ardyn = CallScriptingMethodByName(Thrower(), "CatchArdyn", textArgument);
    const std::string caught = ScriptingStringToStdString(reinterpret_cast<MonoString*>(ardyn));
    EXPECT_EQ("ArdynEngine.ArdynException: " + std::string(5119, 'x'), caught);
}

TEST(ScriptingUtilities, StringsConvertBothWays)
{
    struct Case
    {
        std::string text;
    } cases[] = {{""}, {std::string(256, 'a')}, {std::string(257, 'b')}, {"caf\xC3\xA9 \xE2\x82\xAC"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text.size());
        MonoString* managed = CreateScriptingString(c.text.c_str());
        ASSERT_NE(nullptr, managed);
        EXPECT_EQ(c.text, ScriptingStringToStdString(managed));
    }
    // The length counts UTF-16 units: c, a, f, the accented e, the space and the euro sign make 6,
    // although the same text takes 9 bytes in UTF-8.
    EXPECT_EQ(6, GetScriptingStringLength(CreateScriptingString("caf\xC3\xA9 \xE2\x82\xAC")));
    // Bytes that are not UTF-8 give the empty managed string, not null.
    MonoString* invalid = CreateScriptingString("bad \xE9 byte");
    ASSERT_NE(nullptr, invalid);
    EXPECT_EQ(0, GetScriptingStringLength(invalid));
    EXPECT_EQ("", ScriptingStringToStdString(nullptr));

    const uint16_t ascii[] = {'a', 'b'};
    const uint16_t accented[] = {'a', 0xE9, 'b'};
    char copied[3] = {};
    EXPECT_TRUE(IsAsciiUtf16(ascii, 2));
    EXPECT_FALSE(IsAsciiUtf16(accented, 3));
    // The copy stops at 0xE9, the first unit outside ASCII, but the 'a' before it has already been
    // written. A false result can therefore leave a partly filled buffer.
    EXPECT_FALSE(CopyAsciiUtf16(copied, accented, 3));
    EXPECT_EQ('a', copied[0]);
}

TEST(ScriptingUtilities, TheUsersFrameIsTakenFromEngineTraces)
{
    struct Case
    {
        const char* trace;
        bool answer;
        const char* file;
        int line;
    } cases[] = {
        {"A:B () (at /engine/Lib.cs:10)\nC:D () (at Assets/Game.cs:42)\n", true, "Assets/Game.cs", 42},
        {"C:D () (at Assets\\Game.cs:7)\nA:B () (at /engine/Lib.cs:10)\n", false, "Assets/Game.cs", 7},
        {"no location here", false, "", -1},
    };
    // In the first trace the frame at /engine/Lib.cs:10 is passed over for Assets/Game.cs:42. The
    // second gives Assets/Game.cs:7, its backslash turned into a slash, yet answers false, so a
    // false return does not mean that file and line were left unset.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.trace);
        int line = -1;
        std::string file;
        EXPECT_EQ(c.answer, ExtractFileAndLineFromStackTrace(c.trace, line, file));
        EXPECT_EQ(c.file, file);
        EXPECT_EQ(c.line, line);
    }
}
} // namespace
