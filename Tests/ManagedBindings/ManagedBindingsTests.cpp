#include <gtest/gtest.h>

#include <string>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Tests/Core/CapturedLog.h"
#include "Tests/ManagedHost/ManagedTestHost.h"

namespace
{
// The suite's host starts the runtime in main; the bindings must be in place
// before it does.
const bool gBindingsInstalled = (SetEngineInternalCallRegistration(RegisterAllInternalCalls), true);

// Runs a static test method of the suite's C# assembly; its exception, if
// any, is the failure text.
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

std::string RunManaged(const char* className, const char* methodName)
{
    MonoImage* image = TestImage();
    MonoClass* klass = image != nullptr ? mono_class_from_name(image, "BindingTests", className) : nullptr;
    if (klass == nullptr)
        return std::string("no class ") + className;
    MonoMethod* method = mono_class_get_method_from_name(klass, methodName, 0);
    if (method == nullptr)
        return std::string("no method ") + methodName;
    MonoObject* exception = nullptr;
    mono_runtime_invoke(method, nullptr, nullptr, &exception);
    if (exception == nullptr)
        return std::string();
    MonoObject* inner = nullptr;
    MonoString* text = mono_object_to_string(exception, &inner);
    return ScriptingStringToStdString(text);
}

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
    ASSERT_TRUE(gBindingsInstalled);
    EXPECT_EQ(RunManaged(GetParam().className, GetParam().methodName), "");
}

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
};

INSTANTIATE_TEST_SUITE_P(Cases, ManagedBindings, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ManagedCase>& info) {
                             return std::string(info.param.className) + "_" + info.param.methodName;
                         });
}
