// Fuzzes the loading of script assemblies: arbitrary bytes go through the
// metadata check the scripting manager runs before the managed runtime sees
// a file, and what the check accepts is loaded by the runtime as the
// manager loads it (an image from the bytes, then the assembly), in a domain
// of its own that is unloaded afterwards. Every type of the assembly is then
// set up the way scripts use them: the class, its field layout, its method
// signatures and its static storage, and an object of it made as the
// engine makes a behaviour's or a stored field's. An assembly the check lets
// through must never end the process in the runtime (an assertion, a
// crash): the check has to refuse what the runtime cannot take.
//
// The starting corpus is the engine's, the sprite kit's and the game's
// assemblies, built from their sources for this configuration.

#include <mono/jit/jit.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/tokentype.h>
#include <mono/utils/mono-error.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Runtime/Core/Log.h"
#include "Runtime/Mono/AssemblyMetadataCheck.h"
#include "Runtime/Objects/ScriptingUtility.h"
#include "Tests/Fuzz/ManagedFuzzHost.h"

// Exported by the runtime without a public declaration: the class lookup
// that reports a failure instead of asserting on it.
extern "C" MonoClass* mono_class_get_checked(MonoImage* image, uint32_t typeToken, MonoError* error);

namespace
{
int DiscardConsole(int, const char*, va_list)
{
    return 0;
}

unsigned gInputs = 0;

// Any method named Finalize below System.Object counts. The methods are
// walked as the host walks them: the runtime's lookup by name reads the
// method list of a class that failed to load without looking.
bool HasFinalizer(MonoClass* klass)
{
    for (MonoClass* at = klass; at != nullptr && at != mono_get_object_class(); at = mono_class_get_parent(at))
    {
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(at, &iterator))
        {
            if (std::strcmp(mono_method_get_name(method), "Finalize") == 0)
                return true;
        }
    }
    return false;
}

// What the scripting host does with a script class: its layout, the
// signatures of the methods it finds by name and calls, and its statics.
void SetUpClass(MonoDomain* domain, MonoClass* klass)
{
    const bool initialized = mono_class_init(klass);
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
    {
        mono_field_get_type(field);
        if ((mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) == 0)
            mono_field_get_offset(field);
    }
    iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
        mono_method_signature(method);
    if (mono_class_is_valuetype(klass))
        mono_class_value_size(klass, nullptr);
    // Generic definitions and the classes nested in them have no static
    // data of their own; the unused-asset walk leaves them out alike.
    for (MonoClass* outer = klass; outer != nullptr; outer = mono_class_get_nesting_type(outer))
    {
        if (std::strchr(mono_class_get_name(outer), '`') != nullptr)
            return;
    }
    mono_class_vtable(domain, klass);
    // The runtime of this program checks no method before it compiles one
    // (the player's does), so no code of the assembly runs: no constructor,
    // and no class whose finalizer would run as the domain unloads.
    const uint32_t kNotCreatable = MONO_TYPE_ATTR_ABSTRACT | MONO_TYPE_ATTR_INTERFACE;
    if (initialized && (mono_class_get_flags(klass) & kNotCreatable) == 0 && !mono_class_is_valuetype(klass) &&
        !HasFinalizer(klass))
        NewScriptingObject(klass);
}

void LoadAndSetUp(const uint8_t* data, size_t size)
{
    // A name of its own per input, so the runtime's table of open images
    // never hands back an earlier one.
    const std::string name = "/fuzz/assembly-" + std::to_string(++gInputs) + ".dll";
    MonoImageOpenStatus status = MONO_IMAGE_OK;
    MonoImage* image = mono_image_open_from_data_with_name(reinterpret_cast<char*>(const_cast<uint8_t*>(data)),
                                                           uint32_t(size), true, &status, false, name.c_str());
    if (image == nullptr || status != MONO_IMAGE_OK)
        return;
    MonoAssembly* assembly = mono_assembly_load_from_full(image, name.c_str(), &status, false);
    if (assembly != nullptr)
    {
        MonoImage* loaded = mono_assembly_get_image(assembly);
        const int types = mono_image_get_table_rows(loaded, MONO_TABLE_TYPEDEF);
        for (int row = 1; row <= types; ++row)
        {
            MonoError error;
            mono_error_init(&error);
            MonoClass* klass = mono_class_get_checked(loaded, MONO_TOKEN_TYPE_DEF | uint32_t(row), &error);
            if (klass != nullptr && mono_error_ok(&error))
                SetUpClass(mono_domain_get(), klass);
            mono_error_cleanup(&error);
        }
    }
    // The assembly keeps its own reference; the domain's unloading drops it.
    mono_image_close(image);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    MonoManager* manager = StartManagedFuzzHost(ARDYN_FUZZ_DATA_FOLDER, {"ArdynEngine.dll"});
    if (manager->GetLoadResult() != MonoManager::kReloadSucceeded)
    {
        std::fprintf(stderr, "the engine assembly did not load\n");
        std::exit(1);
    }
    // Refusals and the runtime's warnings come with every broken input.
    SetConsoleRedirect(DiscardConsole);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string problem;
    if (!CheckAssemblyMetadata(data, size, problem))
        return 0;
    MonoDomain* previous = mono_domain_get();
    MonoDomain* domain = mono_domain_create_appdomain(const_cast<char*>("Assembly fuzzing"), nullptr);
    if (domain == nullptr)
        return 0;
    mono_domain_set(domain, false);
    LoadAndSetUp(data, size);
    mono_domain_set(previous, false);
    mono_domain_unload(domain);
    return 0;
}
