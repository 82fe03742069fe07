// Fuzzes the reading of script-field data: arbitrary bytes are read as the
// stored fields of a script class that has a field of every shape (plain
// values, strings, math values, enums, references, nested classes and
// structs with callbacks, arrays and lists of all of them), through the
// class's cached command lists and the real managed runtime; the object is
// then written, remapped and described again. Every input must be read inside
// its bytes, with counts the bytes cannot hold refused before anything of
// their size is made: never a crash, a read outside the data or a huge
// allocation.

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptFieldCommands.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/ScriptingUtility.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Fuzz/ManagedFuzzHost.h"

namespace
{
int DiscardConsole(int, const char*, va_list)
{
    return 0;
}

MonoClass* gFixture = nullptr;
MonoScriptCache* gScriptCache = nullptr;

class IdentityFunctor : public GenerateIDFunctor
{
public:
    int GenerateInstanceID(int instanceID, TransferMetaFlags) override { return instanceID; }
};
} // namespace


extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Index 1 is never loaded (a slot the scripting manager keeps free).
    MonoManager* manager = StartManagedFuzzHost(ARDYN_FUZZ_DATA_FOLDER, {"ArdynEngine.dll", "Unused.dll", "FuzzScripts.dll"});
    gFixture = manager->FindClassInAllImages("FuzzScripts", "AllFields");
    if (manager->GetLoadResult() != MonoManager::kReloadSucceeded || gFixture == nullptr)
    {
        std::fprintf(stderr, "the fuzzer's script assembly did not load\n");
        std::exit(1);
    }
    gScriptCache = BuildScriptCache(gFixture, false, nullptr);
    RetainScriptCache(gScriptCache);
    // Refusals are logged for every broken input; they are not the output.
    SetConsoleRedirect(DiscardConsole);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    dynamic_array<unsigned char> input(kMemTempAllocId);
    input.assign(data, data + size);

    MonoObject* instance = mono_object_new(mono_domain_get(), gFixture);
    CallScriptingDefaultConstructor(instance);
    {
        MemoryCacheReader cacher(input);
        BinaryReadTransfer transfer(0);
        transfer.SetInput(&cacher, 0, input.size());
        TransferScriptFields(transfer, instance, gFixture, gScriptCache);
        transfer.End();
    }
    // What was read can be written, remapped and described.
    dynamic_array<unsigned char> output(kMemTempAllocId);
    {
        MemoryCacheWriter cacher(output);
        BinaryWriteTransfer transfer(0);
        transfer.SetOutput(&cacher);
        TransferScriptFields(transfer, instance, gFixture, gScriptCache);
        transfer.CompleteWriting();
    }
    {
        IdentityFunctor functor;
        ReferenceRemapTransfer transfer(0, true);
        transfer.SetGenerateIDFunctor(&functor);
        TransferScriptFields(transfer, instance, gFixture, gScriptCache);
    }
    return 0;
}
