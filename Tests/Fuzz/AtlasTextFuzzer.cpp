// Fuzzes the sprite kit's atlas description reader: arbitrary bytes, each
// one character, are read as an atlas text by the kit assembly in the real
// managed runtime. The reader may refuse only with the runtime's format or
// index-out-of-range errors, and what it accepts is consistent; any other
// escaping error is a finding.

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Objects/ScriptingUtility.h"
#include "Tests/Fuzz/FuzzSupport.h"
#include "Tests/Fuzz/ManagedFuzzHost.h"

namespace
{
MonoMethod* gRead = nullptr;
} // namespace


extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Index 1 is never loaded (a slot the scripting manager keeps free).
    MonoManager* manager = StartManagedFuzzHost(ARDYN_FUZZ_KIT_DATA_FOLDER,
                                                {"ArdynEngine.dll", "Unused.dll", "SpriteKit.dll", "KitFuzzScripts.dll"});
    MonoClass* harness = manager->FindClassInAllImages("KitFuzz", "AtlasText");
    gRead = harness != nullptr ? mono_class_get_method_from_name(harness, "Read", 1) : nullptr;
    if (manager->GetLoadResult() != MonoManager::kReloadSucceeded || gRead == nullptr)
    {
        std::fprintf(stderr, "the kit or its fuzz harness did not load\n");
        std::exit(1);
    }
    // Refusals may be logged; they are not the output.
    QuietFuzzConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<mono_unichar2> characters(data, data + size);
    MonoString* text = mono_string_new_utf16(mono_domain_get(), characters.data(), static_cast<int32_t>(characters.size()));
    void* arguments[] = {text};
    MonoObject* exception = nullptr;
    mono_runtime_invoke(gRead, nullptr, arguments, &exception);
    if (exception != nullptr)
    {
        MonoObject* inner = nullptr;
        std::fprintf(stderr, "the atlas text reader threw: %s\n",
                     ScriptingStringToStdString(mono_object_to_string(exception, &inner)).c_str());
        std::abort();
    }
    return 0;
}
