#include "Runtime/Mono/ScriptReferenceWalker.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/object.h>
#include <mono/metadata/tokentype.h>
#include <mono/utils/mono-error.h>

#include <cstring>
#include <string>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingRuntime.h"

// Exported by the runtime without a public declaration: a class's static
// data for a domain, read without running its static constructor.
extern "C" void* mono_vtable_get_static_field_data(MonoVTable* vtable);
// Exported likewise: the class of a token, reporting a failure (a base class
// or field type in an assembly that cannot be found) instead of asserting.
extern "C" MonoClass* mono_class_get_checked(MonoImage* image, uint32_t typeToken, MonoError* error);

namespace
{
enum : uint32_t
{
    kFieldStatic = 0x10,
    kFieldLiteral = 0x40
};

// The report of the walk in progress (the walks run on the main thread).
IScripting::ScriptReferenceReport gReport = nullptr;
void* gReportUser = nullptr;
} // namespace

void ReportScriptReferenceBatch(MonoArray* instanceIDs, int count)
{
    if (gReport == nullptr || instanceIDs == nullptr)
        return;
    const int length = int(mono_array_length(instanceIDs));
    for (int i = 0; i < count && i < length; ++i)
        gReport(mono_array_get(instanceIDs, int32_t, i), gReportUser);
}

namespace
{
// A generic definition, or a class nested in one (generic too, though its
// own name carries no arity).
bool IsInsideGenericDefinition(MonoClass* klass)
{
    for (MonoClass* outer = klass; outer != nullptr; outer = mono_class_get_nesting_type(outer))
    {
        if (std::strchr(mono_class_get_name(outer), '`') != nullptr)
            return true;
    }
    return false;
}

MonoMethod* WalkerMethod(const char* name)
{
    MonoManager* manager = GetMonoManagerPtr();
    MonoClass* walker = manager != nullptr ? manager->GetEngineClass("LivenessWalker", true) : nullptr;
    return walker != nullptr ? mono_class_get_method_from_name(walker, name, -1) : nullptr;
}

void InvokeWalker(const char* name, void** arguments)
{
    MonoMethod* method = WalkerMethod(name);
    if (method == nullptr)
        return;
    MonoObject* exception = nullptr;
    mono_runtime_invoke(method, nullptr, arguments, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, nullptr);
}

bool MayHoldReference(MonoType* type)
{
    switch (mono_type_get_type(type))
    {
    case MONO_TYPE_CLASS:
    case MONO_TYPE_OBJECT:
    case MONO_TYPE_ARRAY:
    case MONO_TYPE_SZARRAY:
        return true;
    case MONO_TYPE_VALUETYPE:
    case MONO_TYPE_GENERICINST:
        return !mono_class_is_enum(mono_class_from_mono_type(type));
    default:
        return false;
    }
}

// The class of a row of the image's type table, or null when it cannot be
// loaded: a script assembly built against an assembly the data folder lacks
// still loads, but its classes that need the missing one do not; with report
// the class is named.
MonoClass* LoadScriptClass(MonoImage* image, int row, const std::string& assemblyName, bool report)
{
    MonoError error;
    mono_error_init(&error);
    MonoClass* klass = mono_class_get_checked(image, MONO_TOKEN_TYPE_DEF | uint32_t(row + 1), &error);
    std::string reason;
    if (klass == nullptr || !mono_error_ok(&error))
    {
        const char* message = mono_error_get_message(&error);
        reason = message != nullptr && *message != '\0' ? message : "its type cannot be resolved";
        klass = nullptr;
    }
    else if (!mono_class_init(klass))
    {
        reason = "its fields or base classes cannot be resolved";
        klass = nullptr;
    }
    mono_error_cleanup(&error);
    if (klass != nullptr || !report)
        return klass;

    uint32_t columns[MONO_TYPEDEF_SIZE] = {};
    mono_metadata_decode_row(mono_image_get_table_info(image, MONO_TABLE_TYPEDEF), row, columns, MONO_TYPEDEF_SIZE);
    const char* nameSpace = mono_metadata_string_heap(image, columns[MONO_TYPEDEF_NAMESPACE]);
    const char* name = mono_metadata_string_heap(image, columns[MONO_TYPEDEF_NAME]);
    const std::string fullName =
        nameSpace != nullptr && *nameSpace != '\0' ? std::string(nameSpace) + "." + name : std::string(name);
    ErrorStringMsg("The script class %s of %s cannot be loaded (%s): the unused-asset collection skips its static "
                   "fields",
                   fullName.c_str(), assemblyName.c_str(), reason.c_str());
    return nullptr;
}

// Visits the static fields of the script assemblies' classes that may hold a
// reference; visit(value) gets each reference, or each struct boxed.
template <class Visit> void ForEachStaticReference(MonoDomain* domain, bool reportUnloadable, Visit&& visit)
{
    MonoManager* manager = GetMonoManagerPtr();
    if (manager == nullptr)
        return;
    for (size_t i = 0; i < manager->GetAssemblyNames().size(); ++i)
    {
        MonoImage* image = manager->GetImage(int(i));
        if (image == nullptr || image == mono_get_corlib())
            continue;
        // Row 1 is the module's own pseudo class.
        const int rows = mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF);
        for (int row = 1; row < rows; ++row)
        {
            MonoClass* klass = LoadScriptClass(image, row, manager->GetAssemblyNames()[i], reportUnloadable);
            // Open generic definitions have no static data of their own.
            if (klass == nullptr || IsInsideGenericDefinition(klass))
                continue;
            void* iterator = nullptr;
            MonoVTable* vtable = nullptr;
            char* data = nullptr;
            while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
            {
                const uint32_t flags = mono_field_get_flags(field);
                MonoType* type = mono_field_get_type(field);
                if ((flags & kFieldStatic) == 0 || (flags & kFieldLiteral) != 0 || !MayHoldReference(type))
                    continue;
                const int offset = int(mono_field_get_offset(field));
                if (offset == -1)
                    continue;
                if (vtable == nullptr)
                {
                    vtable = mono_class_vtable(domain, klass);
                    data = vtable != nullptr ? static_cast<char*>(mono_vtable_get_static_field_data(vtable))
                                             : nullptr;
                }
                if (data == nullptr)
                    break;
                MonoClass* fieldClass = mono_class_from_mono_type(type);
                if (mono_class_is_valuetype(fieldClass))
                    visit(mono_value_box(domain, fieldClass, data + offset));
                else if (MonoObject* value = *reinterpret_cast<MonoObject**>(data + offset))
                    visit(value);
            }
        }
    }
}
} // namespace

void ReportScriptReferencesFromStatics(IScripting::ScriptReferenceReport report, void* user)
{
    if (!IsScriptingRuntimeStarted())
        return;
    MonoDomain* domain = mono_domain_get();
    // The values go straight into a managed array: the collector does not
    // see native containers.
    int count = 0;
    // Classes that cannot be loaded are named once per walk, in its first pass.
    ForEachStaticReference(domain, true, [&](MonoObject*) { ++count; });
    MonoArray* values = mono_array_new(domain, mono_get_object_class(), uintptr_t(count));
    int index = 0;
    ForEachStaticReference(domain, false,
                           [&](MonoObject* value)
                           {
                               if (index < count)
                                   mono_array_setref(values, index++, value);
                           });
    gReport = report;
    gReportUser = user;
    void* arguments[1] = {values};
    InvokeWalker("WalkFromStatics", arguments);
    gReport = nullptr;
    gReportUser = nullptr;
}

void ReportScriptReferencesFromBehaviour(MonoBehaviour& behaviour, IScripting::ScriptReferenceReport report,
                                         void* user)
{
    MonoObject* instance = behaviour.GetInstance();
    if (instance == nullptr || !IsScriptingRuntimeStarted())
        return;
    gReport = report;
    gReportUser = user;
    void* arguments[1] = {instance};
    InvokeWalker("WalkFromRoot", arguments);
    List<Coroutine>& coroutines = behaviour.GetCoroutines();
    for (const ListNode<Coroutine>* node = coroutines.front(); node != nullptr && node != coroutines.end();
         node = node->GetNext())
    {
        const Coroutine* coroutine = node->GetOwner();
        if (coroutine == nullptr || coroutine->enumerator == nullptr)
            continue;
        arguments[0] = coroutine->enumerator;
        InvokeWalker("WalkFromRoot", arguments);
    }
    gReport = nullptr;
    gReportUser = nullptr;
}

void EndScriptReferenceWalk()
{
    if (IsScriptingRuntimeStarted())
        InvokeWalker("EndPass", nullptr);
}

void RegisterScriptReferenceWalkerInternalCalls()
{
    mono_add_internal_call("ArdynEngine.LivenessWalker::ReportInstanceIDs",
                           reinterpret_cast<const void*>(&ReportScriptReferenceBatch));
}
