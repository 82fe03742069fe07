/*
 * Runs test methods written in C# inside the embedded Mono runtime and reports the outcome as a
 * string, empty for success and a description of the failure otherwise. RunManaged finds a class
 * and method in BindingTests.dll and goes through RunManagedWith to invoke it. The parameterised
 * cases need nothing beyond that string, while the later tests add native checks on log entries,
 * the preference store and the registered call names. A static initialiser hands over the internal
 * call registration before main starts the runtime. The log entry hook and the standard
 * preferences are process-wide, so the tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/blob.h>
#include <mono/metadata/tokentype.h>
#include <mono/metadata/object.h>

#include "Classes/Ardyn/PlayerPrefs.h"
#include "Platform/UserDefaults/UserDefaults.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Player/IntegerPreferences.h"
#include "Tests/Core/FilesTestFolder.h"
#include "Runtime/Bindings/ManagedValueLayouts.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/ManagedHost/ManagedTestHost.h"
#include "Tests/ManagedBindings/RunManaged.h"

namespace
{
// The suite's host starts the runtime in main; the bindings must be in place
// before it does.
const bool gBindingsInstalled = (SetEngineInternalCallRegistration(RegisterAllInternalCalls), true);

// Opens the test assembly on the first successful call and returns the cached image afterwards. A
// failed open leaves the cache null, so the next call tries again and callers have to cope with
// null.
MonoImage* TestImage()
{
    static MonoImage* image = nullptr;
    if (image == nullptr)
    {
        // The data folder's scripting manager names its own assemblies; this
        // suite's is opened beside them in the scripts' domain.
        std::string path = ManagedTestHost::GetDataFolder() + "/Managed/BindingTests.dll";
        MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), path.c_str());
        image = assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
    }
    return image;
}
} // namespace

namespace
{
// Looks up the method, invokes it and turns the result into text. A failed lookup also gives a
// non-empty string, so a misspelt class or method name fails its test instead of passing
// unnoticed.
std::string RunManagedWith(const char* className, const char* methodName, void** arguments, int count)
{
    MonoImage* image = TestImage();
    MonoClass* klass = image != nullptr ? mono_class_from_name(image, "BindingTests", className) : nullptr;
    if (klass == nullptr)
        return std::string("no class ") + className;
    // Matches on name and parameter count alone, so two overloads with the same count can't be
    // told apart here.
    MonoMethod* method = mono_class_get_method_from_name(klass, methodName, count);
    if (method == nullptr)
        return std::string("no method ") + methodName;
    MonoObject* exception = nullptr;
    // The null object makes this a static call, and the return value is dropped, so a managed case
    // can report failure only by throwing. The exception lands in the last argument instead of
    // travelling through this native frame.
    mono_runtime_invoke(method, nullptr, arguments, &exception);
    if (exception == nullptr)
        return std::string();
    // Not the exception's InnerException: it receives whatever ToString itself might throw while
    // the text is being made.
    MonoObject* inner = nullptr;
    MonoString* text = mono_object_to_string(exception, &inner);
    return ScriptingStringToStdString(text);
}
} // namespace

std::string RunManaged(const char* className, const char* methodName)
{
    return RunManagedWith(className, methodName, nullptr, 0);
}

std::string RunManaged(const char* className, const char* methodName, MonoObject* argument)
{
    // For a parameter of a reference type Mono expects the object pointer itself as the array
    // element. A value type would need a pointer to its data instead.
    void* arguments[1] = {argument};
    return RunManagedWith(className, methodName, arguments, 1);
}

namespace
{
struct ManagedCase
{
    const char* className;
    const char* methodName;
};

class ManagedBindings : public ::testing::TestWithParam<ManagedCase>
{
};

TEST_P(ManagedBindings, RunsInTheEmbeddedRuntime)
{
    // True once this file's static initialiser has run, which is what passes
    // RegisterAllInternalCalls to the engine.
    ASSERT_TRUE(gBindingsInstalled);
    EXPECT_EQ(RunManaged(GetParam().className, GetParam().methodName), "");
}

// Each row becomes a test of its own. A method listed here must be static and take no parameters,
// because RunManaged supplies neither an object nor arguments.
const ManagedCase kCases[] = {
    { "MathTests", "AngleAxisWithUnnormalisedAxes" },
    { "MathTests", "EulerRoundTrips" },
    { "MathTests", "ManagedRotationAgreesWithTheNativeMatrix" },
    { "MathTests", "PowerOfTwoAndRounding" },
    { "MathTests", "ColourClampingToBytes" },
    { "MathTests", "SmoothDampWithLargeVelocities" },
    { "MathTests", "BoundsRectAndRay" },
    { "MathTests", "EqualityRules" },
    { "HelperTests", "ResponseHeadersAreUpperCasedAndTheLaterRepeatWins" },
    { "HelperTests", "CharsetIsChosenFromTheContentType" },
    { "HelperTests", "FlattenedHeadersKeepTheDictionaryOrder" },
    { "HelperTests", "EngineListGrowsByDoublingFromAnyCapacity" },
    { "HelperTests", "EngineListBoundsSearchAndEnumeration" },
    { "HelperTests", "StackTraceOfAnExceptionTwoCallsDeep" },
    { "HelperTests", "PostprocessingCutsTheProjectFolderAndTurnsBackslashes" },
    { "ObjectTests", "DeadWrappersCompareAsNullAndRaiseWithAnEmptyMessage" },
    { "ObjectTests", "ComponentsAddedFromScriptsGoThroughTheRequirementPlanner" },
    { "ObjectTests", "TransformCallsAgreeWithTheHierarchy" },
    { "ObjectTests", "RandomTimeAndPreferencesFromScripts" },
    { "ObjectTests", "ApplicationFactsFromScripts" },
    { "HandlerTests", "AttributeQueriesWalkTheClassAndItsBases" },
};

INSTANTIATE_TEST_SUITE_P(Cases, ManagedBindings, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ManagedCase>& info) {
                             // GoogleTest wants unique names made of letters, digits and
                             // underscores, so the two identifiers are joined by an underscore.
                             // The first row becomes MathTests_AngleAxisWithUnnormalisedAxes.
                             return std::string(info.param.className) + "_" + info.param.methodName;
                         });
}

// Walks the type and method metadata of the engine assembly and compares the internal calls it
// declares with the names registered natively. A forgotten registration is thus found here and not
// when a script first makes the call.
TEST(InternalCallRegistration, EveryExternOfTheEngineImageHasARegisteredNativeCall)
{
    MonoImage* image = mono_image_loaded("ArdynEngine");
    ASSERT_NE(image, nullptr);
    const std::vector<std::string>& registered = GetRegisteredInternalCalls();
    // The set drops repeats, so a size below the vector's means that a name was registered twice.
    std::set<std::string> names(registered.begin(), registered.end());
    EXPECT_EQ(names.size(), registered.size()) << "a name was registered twice";

    std::vector<std::string> missing;
    int externs = 0;
    int rows = mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF);
    // Row 0 is the pseudo-class that holds a module's global members, so the walk starts after it.
    // Tokens count rows from 1 while this index counts from 0: row 1 gives token 0x02000002, the
    // second row of the table.
    for (int row = 1; row < rows; ++row)
    {
        MonoClass* klass = mono_class_get(image, MONO_TOKEN_TYPE_DEF | (row + 1));
        if (klass == nullptr)
            continue;
        // Mono keeps its position in this variable. It must start as null for each class, and the
        // call returns null after the last method.
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
        {
            // The implementation flags come back through the pointer. The return value holds the
            // ordinary method attributes, which say nothing about internal calls.
            uint32_t implementation = 0;
            mono_method_get_flags(method, &implementation);
            if ((implementation & MONO_METHOD_IMPL_ATTR_INTERNAL_CALL) == 0)
                continue;
            ++externs;
            // Builds the form used for registration, for example ArdynEngine.GUI::get_depth. The
            // signature isn't part of it, so overloads share one name.
            std::string name = std::string(mono_class_get_namespace(klass)) + "." + mono_class_get_name(klass) +
                               "::" + mono_method_get_name(method);
            if (names.count(name) == 0)
                missing.push_back(name);
        }
    }
    // Without a lower bound, a walk that found no extern methods would leave the missing list
    // empty and pass.
    EXPECT_GT(externs, 150);
    std::string list;
    for (const std::string& name : missing)
        list += "  " + name + "\n";
    EXPECT_TRUE(missing.empty()) << "extern declarations without a registered native call:\n" << list;
}

TEST(ManagedBindingsLog, LayersOutsideTheRangeAreLoggedAndTheEdgesAccepted)
{
    CapturedLog log;
    EXPECT_EQ(RunManaged("ObjectTests", "LayersOutsideTheRangeAreRefusedAndLogged"), "");
    // The exact count works both ways: a refusal that isn't logged lowers it, and a message for an
    // accepted edge layer raises it.
    EXPECT_EQ(log.Count("A game object can only be in one layer. The layer needs to be in the range [0...31]"), 3);
}

// Owns copies of both strings, so an entry stays readable whatever becomes of the pointers given
// to the hook.
struct LoggedEntry
{
    std::string message;
    std::string file;
    int line;
    unsigned mode;
};

// The hook receives no context pointer, so its entries go to a static list. The list outlives a
// test and has to be cleared before recording starts.
std::vector<LoggedEntry>& LoggedEntries()
{
    static std::vector<LoggedEntry> entries;
    return entries;
}

void RecordEntry(const char* message, int, const char* file, int line, unsigned mode, int, int)
{
    // The file may be null, and constructing a std::string from null is undefined, so it becomes
    // an empty string.
    LoggedEntries().push_back({ message, file != nullptr ? file : "", line, mode });
}

TEST(ManagedBindingsLog, ScriptMessagesAndConsoleOutputReachTheEngineLog)
{
    CapturedLog log;
    LoggedEntries().clear();
    SetLogEntryHook(RecordEntry);
    EXPECT_EQ(RunManaged("ObjectTests", "DebugLogReachesTheEngineLog"), "");
    EXPECT_EQ(log.Count("a message from a script"), 1);
    EXPECT_EQ(log.Count("a warning from a script"), 1);
    EXPECT_EQ(log.Count("Null"), 1);
    // Removed before the checks, so the ASSERT in the loop can leave the test early without the
    // hook staying installed.
    SetLogEntryHook(nullptr);
    // The binding unit's own location and the script kinds of the three
    // levels; the entry carries the script's frames with their file and line.
    const struct
    {
        const char* message;
        unsigned mode;
        int scriptLine;
    } expected[] = { { "a message from a script", 0x4400, 121 },
                     { "a warning from a script", 0x4200, 122 },
                     { "Null", 0x4100, 123 } };
    for (const auto& e : expected)
    {
        bool found = false;
        for (const LoggedEntry& entry : LoggedEntries())
        {
            // The stored message carries the stack trace after the logged text, so it's compared
            // by its beginning and not as a whole.
            if (entry.message.find(e.message) != 0)
                continue;
            found = true;
            EXPECT_EQ(entry.file, "Generated/ArdynEngineDebug");
            EXPECT_EQ(entry.line, 49);
            EXPECT_EQ(entry.mode, e.mode) << e.message;
            const std::string frame = std::string("\nBindingTests.ObjectTests:DebugLogReachesTheEngineLog() (at ");
            const size_t at = entry.message.find(frame);
            ASSERT_NE(at, std::string::npos) << entry.message;
            const std::string location = "ObjectTests.cs:" + std::to_string(e.scriptLine) + ")";
            // Searching onward from the frame leaves the folder in front of ObjectTests.cs open,
            // so the check doesn't depend on where the sources were built.
            EXPECT_NE(entry.message.find(location, at), std::string::npos) << entry.message;
            // The first newline ends the logged text, and the topmost frame must follow directly.
            // If the text is just Null, the newline is at index 4 and the frame must start at 5.
            EXPECT_EQ(entry.message.find("ArdynEngine.Debug:Log"), entry.message.find('\n') + 1) << entry.message;
        }
        EXPECT_TRUE(found) << e.message;
    }
    EXPECT_EQ(RunManaged("ObjectTests", "ConsoleOutputReachesTheEngineLog"), "");
    EXPECT_EQ(log.Count("written to the console by a script"), 1);
}

TEST(ManagedBindingsLog, AnUncaughtExceptionAndItsInnerOneAreLoggedOuterFirst)
{
    CapturedLog log;
    EXPECT_EQ(RunManaged("HandlerTests", "UncaughtExceptionsAreLoggedOuterFirst"), "");
    // Minus one means not found. A missing outer line fails the first check, and a missing inner
    // line fails the second because -1 can't exceed a valid outer index.
    int outer = -1, inner = -1;
    std::vector<std::string> lines = log.GetLines();
    for (int i = 0; i < int(lines.size()); ++i)
    {
        if (lines[i].find("Unhandled Exception: System.InvalidOperationException: outer failure") == 0)
            outer = i;
        if (lines[i].find("Inner Exception: System.ArgumentException: inner cause") == 0)
            inner = i;
    }
    EXPECT_GE(outer, 0);
    EXPECT_GT(inner, outer);
}


TEST(ManagedValueLayouts, NativeMirrorsHaveTheManagedSizes)
{
    EXPECT_TRUE(VerifyManagedValueLayouts());
}

TEST(ManagedBindingsPreferences, IntegersFromScriptsGoThroughThePlayersStore)
{
    FilesTestFolder folder;
    // The store is named after a file in the test folder before it is reset and the player's
    // preferences are installed, which keeps the script's writes apart from the usual store.
    SetStandardUserDefaultsName(folder / "config/bindings.prefs");
    ResetStandardUserDefaults();
    InstallPlayerPrefs();
    GetStandardUserDefaults().SetText("a text", "yes");
    EXPECT_EQ(RunManaged("ObjectTests", "PreferencesFromScripts"), "");
    // Reads natively what the script stored. The fallback of 0 differs from 17, so a missing key
    // can't pass as success.
    EXPECT_EQ(GetIntPreference("player_one", 0), 17);
    // The reset comes while the test's name is still set, and only then does the usual name return
    // for later tests.
    ResetStandardUserDefaults();
    SetStandardUserDefaultsName("ardyn-player");
}
