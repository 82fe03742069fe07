// Every class the player stores arrives in asset files: arbitrary stored
// fields are read into an object of one of the engine's concrete classes
// (content may describe any of them; the first two bytes choose it), which is checked, loaded, written
// back and read again. Fields that do not fit each other are refused or
// repaired at load: never a crash, and never a read outside the stored bytes.
//
// ARDYN_FUZZ_WRITE_CORPUS=<folder> writes one corpus file per class (the class's
// default object) into the folder and exits.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/Ardyn/EngineClasses.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Tests/Fuzz/FuzzSupport.h"
#include "Tests/Support/RecordingGfxDevice.h"

namespace
{
std::vector<int> gClasses;

// References read from a file name objects of files; with no file open here
// they name nothing, as in a file whose targets are gone. (In-memory instance
// IDs are not something a file can hold.)
void Read(const uint8_t* data, size_t size, Object& object, uint32_t flags)
{
    dynamic_array<unsigned char> bytes(kMemTempAllocId);
    bytes.assign(data, data + size);
    MemoryCacheReader cacher(bytes);
    BinaryReadTransfer transfer(flags);
    transfer.SetInput(&cacher, 0, bytes.size());
    object.TransferRead(transfer);
}

void Write(Object& object, dynamic_array<unsigned char>& bytes)
{
    MemoryCacheWriter cacher(bytes);
    BinaryWriteTransfer transfer(0);
    transfer.SetOutput(&cacher);
    object.TransferWrite(transfer);
    transfer.CompleteWriting();
}

Object* Make(int classID)
{
    Object* object = Object::CreateObjectByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (object != nullptr)
        object->Reset();
    return object;
}

// Global managers and the scripting and build settings rule the whole
// process: one of them read from garbage would change every later input.
// Terrain data has a fuzzer of its own: a load here makes its splat maps,
// objects of their own that live until shutdown and would pile up input
// after input.
bool IsFuzzed(int classID)
{
    return !IsDerivedFrom(classID, ClassID::GlobalGameManager) && classID != ClassID::TerrainData;
}

void WriteCorpus(const std::string& folder)
{
    for (int classID : gClasses)
    {
        Object* object = Make(classID);
        if (object == nullptr)
            continue;
        dynamic_array<unsigned char> bytes(kMemTempAllocId);
        Write(*object, bytes);
        DeleteObject(object);
        std::vector<unsigned char> input = {uint8_t(classID & 0xFF), uint8_t(classID >> 8)};
        input.insert(input.end(), bytes.begin(), bytes.end());
        WriteBytesToFile(input.data(), input.size(), JoinPath(folder, ClassIDToName(classID)));
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Thread::SetMainThreadID();
    SetEngineInternalCallRegistration(RegisterAllInternalCalls);
    InitializeThreadMemory();
    RunInitCallbacks();
    RegisterEveryEngineClass();
    RunClassRegistration();
    CreateMessageHandlerTable();
    InitializeManagerContext();
    RunClassInitialization();
    CreatePersistentManager(2);
    new RecordingGfxDevice();
    std::vector<int> all;
    CollectDerivedClassIDs(ClassID::Object, all, true);
    for (int classID : all)
        if (IsFuzzed(classID))
            gClasses.push_back(classID);
    if (const char* folder = std::getenv("ARDYN_FUZZ_WRITE_CORPUS"))
    {
        WriteCorpus(folder);
        std::exit(0);
    }
    QuietFuzzConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || gClasses.empty())
        return 0;
    const int wanted = data[0] | (data[1] << 8);
    // The class of that ID, or else one chosen by it: every input tests something.
    int classID = gClasses[size_t(wanted) % gClasses.size()];
    for (int candidate : gClasses)
        if (candidate == wanted)
            classID = candidate;
    Object* object = Make(classID);
    if (object == nullptr)
        return 0;
    Read(data + 2, size - 2, *object, kTransferFileReferences);
    object->CheckConsistency();
    object->OnLoaded(kOnLoadedReadFromFile);
    dynamic_array<unsigned char> written(kMemTempAllocId);
    Write(*object, written);
    Object* again = Make(classID);
    if (again != nullptr)
    {
        Read(written.data(), written.size(), *again, 0);
        DeleteObject(again);
    }
    DeleteObject(object);
    return 0;
}
