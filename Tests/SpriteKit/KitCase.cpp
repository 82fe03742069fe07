/*
 * Runs static C# methods by name through Mono and turns their outcome into C++ values. The three
 * public functions share one path: the test assembly is opened on first use, class and method are
 * looked up, the method is invoked, and a missing name or a thrown exception becomes failure text.
 * The internal calls are registered during static initialisation, ahead of the runtime's start in
 * main.
 */
#include "Tests/SpriteKit/KitCase.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Tests/ManagedHost/ManagedTestHost.h"

namespace
{
// The suite's host starts the runtime in main; the bindings must be in place
// before it does.
const bool gBindingsInstalled = (SetEngineInternalCallRegistration(RegisterAllInternalCalls), true);

// The image is kept once found; a failed open leaves null, so the next call tries again.
MonoImage* CaseImage()
{
    static MonoImage* image = nullptr;
    if (image == nullptr)
    {
        std::string path = ManagedTestHost::GetDataFolder() + "/Managed/SpriteKitTestScripts.dll";
        MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), path.c_str());
        image = assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
    }
    return image;
}
} // namespace

namespace
{
// A null result is ambiguous: a void method returns null too, so callers tell success by the empty
// failure text.
MonoObject* Invoke(const char* className, const char* methodName, std::string& failure)
{
    failure.clear();
    if (!gBindingsInstalled)
    {
        failure = "the bindings were not installed";
        return nullptr;
    }
    MonoImage* image = CaseImage();
    MonoClass* klass = image != nullptr ? mono_class_from_name(image, "SpriteKitTests", className) : nullptr;
    if (klass == nullptr)
    {
        failure = std::string("no class ") + className;
        return nullptr;
    }
    MonoMethod* method = mono_class_get_method_from_name(klass, methodName, 0);
    if (method == nullptr)
    {
        failure = std::string("no method ") + methodName;
        return nullptr;
    }
    // Without this out parameter Mono would not hand a managed exception back to the caller.
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, nullptr, &exception);
    if (exception != nullptr)
    {
        MonoObject* inner = nullptr;
        failure = ScriptingStringToStdString(mono_object_to_string(exception, &inner));
        return nullptr;
    }
    return result;
}
} // namespace

std::string RunKitCase(const char* className, const char* methodName)
{
    std::string failure;
    Invoke(className, methodName, failure);
    return failure;
}

// Failure also yields 0, so check the text first.
int RunKitCaseForInt(const char* className, const char* methodName, std::string& failure)
{
    MonoObject* boxed = Invoke(className, methodName, failure);
    // The method must return a 32-bit int, as the unboxed bytes are read unchecked.
    return boxed != nullptr ? *static_cast<int*>(mono_object_unbox(boxed)) : 0;
}

std::string RunKitCaseForString(const char* className, const char* methodName, std::string& failure)
{
    MonoObject* text = Invoke(className, methodName, failure);
    return text != nullptr ? ScriptingStringToStdString(reinterpret_cast<MonoString*>(text)) : std::string();
}
