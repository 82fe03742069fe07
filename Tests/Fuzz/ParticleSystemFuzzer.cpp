// Particle systems and their renderers arrive in scene files: arbitrary
// stored fields are read into one of the two classes (the first byte
// chooses), made consistent, written back and read again, and what was read
// plays for a bounded simulated time and is drawn into a device whose
// dynamic buffer is plain memory. Settings out of range are clamped at
// load: never a crash, never a read outside the stored bytes.
//
// ARDYN_FUZZ_WRITE_CORPUS=<folder> writes its corpus (a system with every
// module set, the default system and renderer, and systems whose stored
// particle caps lie below and past the load check's limit) into the folder
// and exits.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Classes/Ardyn/HostServices.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/GfxDevice/ChannelBindings.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexLayout.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tests/Fuzz/FuzzSupport.h"
#include "Tests/Support/RecordingGfxDevice.h"

namespace
{
const int kClasses[] = {ClassID::ParticleSystem, ClassID::ParticleSystemRenderer};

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
    object->Reset();
    return object;
}

void WriteCorpusFile(const std::string& folder, const char* name, int selector, Object& object,
                     int32_t storedParticleCap = 0)
{
    dynamic_array<unsigned char> bytes(kMemTempAllocId);
    // Writing passes the particle cap through the load check: a cap past
    // its limit is written as a marker and patched into the bytes.
    const int32_t marker = 987654;
    ParticleSystem* system = dynamic_cast<ParticleSystem*>(&object);
    if (storedParticleCap != 0 && system != nullptr)
        system->GetInitialModule().maxNumParticles = marker;
    Write(object, bytes);
    if (storedParticleCap != 0)
        for (size_t i = 0; i + 4 <= bytes.size(); ++i)
            if (std::memcmp(&bytes[i], &marker, 4) == 0)
                std::memcpy(&bytes[i], &storedParticleCap, 4);
    std::vector<unsigned char> input = {uint8_t(selector)};
    input.insert(input.end(), bytes.begin(), bytes.end());
    WriteBytesToFile(input.data(), input.size(), JoinPath(folder, name));
}

void WriteCorpus(const std::string& folder)
{
    ParticleSystem* system = static_cast<ParticleSystem*>(Make(ClassID::ParticleSystem));
    WriteCorpusFile(folder, "default-system", 0, *system);
    system->GetShapeModule().type = ShapeModule::kConeVolume;
    system->GetEmissionModule().m_BurstCount = 2;
    system->GetInitialModule().startLifetime.SetRandomConstants(0.5f, 2.0f);
    ParticleSystemModule* modules[] = {&system->GetSizeModule(), &system->GetRotationModule(),
                                       &system->GetColorModule(), &system->GetUVModule(),
                                       &system->GetVelocityModule(), &system->GetForceModule(),
                                       &system->GetExternalForcesModule(), &system->GetClampVelocityModule(),
                                       &system->GetSizeBySpeedModule(), &system->GetRotationBySpeedModule(),
                                       &system->GetColorBySpeedModule(), &system->GetCollisionModule(),
                                       &system->GetSubModule()};
    for (ParticleSystemModule* module : modules)
        module->enabled = true;
    system->GetUVModule().tilesX = 4;
    WriteCorpusFile(folder, "every-module", 0, *system);
    DeleteObject(system);
    // Large particle counts at a rate that reaches them in the first step:
    // one below the load check's limit, kept, and one past it, lowered.
    ParticleSystem* counted = static_cast<ParticleSystem*>(Make(ClassID::ParticleSystem));
    counted->GetShapeModule().enabled = false;
    counted->GetEmissionModule().rate.SetScalar(1e5f);
    WriteCorpusFile(folder, "uncapped-count", 0, *counted, 200000);
    WriteCorpusFile(folder, "capped-count", 0, *counted, 0x7FFFFFFF);
    DeleteObject(counted);
    ParticleSystemRenderer* renderer = static_cast<ParticleSystemRenderer*>(Make(ClassID::ParticleSystemRenderer));
    WriteCorpusFile(folder, "default-renderer", 1, *renderer);
    renderer->GetDataForEditing().renderMode = ParticleSystemRenderer::kStretched;
    WriteCorpusFile(folder, "stretched-renderer", 1, *renderer);
    DeleteObject(renderer);
}
// A device whose dynamic buffer lends plain memory, so that drawing writes
// every vertex.
class MemoryDynamicVBO : public DynamicVBO
{
public:
    bool GetChunk(uint32_t mask, uint32_t maxVertices, uint32_t maxIndices, DynamicVBOMode, void** outVertices,
                  void** outIndices) override
    {
        vertices.resize(size_t(maxVertices) * size_t(GetChannelMaskStride(mask)));
        indices.resize(maxIndices);
        *outVertices = vertices.data();
        if (outIndices != nullptr)
            *outIndices = indices.data();
        return true;
    }
    void ReleaseChunk(uint32_t, uint32_t) override {}
    void DrawChunk(const ChannelBindings&) override {}
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
};

class DrawingDevice : public RecordingGfxDevice
{
public:
    DynamicVBO& GetDynamicVBO() override { return dynamic; }
    MemoryDynamicVBO dynamic;
};

// Draws the system's particles with the renderer's settings in every
// render and sort mode the renderer does not choose itself, then in its own.
void Draw(ParticleSystem& system, ParticleSystemRenderer& renderer)
{
    const size_t count = system.GetParticles().GetParticleCount();
    if (count == 0)
        return;
    ChannelBindings channels;
    ParticleSystemRendererData& data = renderer.GetDataForEditing();
    const ParticleSystemRendererData own = data;
    for (int mode = 0; mode <= ParticleSystemRenderer::kMesh; ++mode)
    {
        data.renderMode = mode;
        data.sortMode = mode % 4;
        renderer.RenderParticles(system, channels, nullptr, count);
    }
    data = own;
    renderer.RenderParticles(system, channels, nullptr, count);
}

// Plays a loaded system for one simulated second in free steps, then in
// fixed steps and on the analytic path, then prewarmed. The load check has
// seen the stored particle cap; playing keeps at most 1,000 particles and
// the speed is lowered, so that an input costs milliseconds, not seconds,
// and a prewarm of a lifetime beyond 100 s (whose emission bookkeeping walks
// the whole lifetime) is left out.
void Play(ParticleSystem& system)
{
    InitialModule& initial = system.GetInitialModule();
    initial.maxNumParticles = std::min(initial.maxNumParticles, 1000);
    system.GetReadOnlyState().speed = std::min(system.GetReadOnlyState().speed, 10.0f);
    ParticleSystemState& state = system.GetState();
    state.playing = true;
    state.stopped = false;
    for (int frame = 0; frame < 10; ++frame)
        system.UpdateImmediate(0.1f, false, false, 0);
    system.UpdateImmediate(0.1f, true, false, 0);
    system.UpdateImmediate(0.1f, false, system.CanUseProcedural(), 0);
    if (initial.startLifetime.GetRange().second < 100.0f && system.GetReadOnlyState().lengthInSec < 100.0f)
    {
        float window = 0.0f;
        if (system.FastForwardSetup(2.0f, window))
            system.UpdateImmediate(std::min(window, 10.0f), true, false, 0);
    }
    ParticleSystemRenderer* renderer = static_cast<ParticleSystemRenderer*>(Make(ClassID::ParticleSystemRenderer));
    Draw(system, *renderer);
    DeleteObject(renderer);
    system.Clear(false);
}

// A default system's particles drawn with a loaded renderer's settings.
void DrawWith(ParticleSystemRenderer& renderer)
{
    ParticleSystem* system = static_cast<ParticleSystem*>(Make(ClassID::ParticleSystem));
    system->GetEmissionModule().rate.SetScalar(200.0f);
    system->GetState().playing = true;
    system->GetState().stopped = false;
    system->UpdateImmediate(0.1f, false, false, 0);
    Draw(*system, renderer);
    DeleteObject(system);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Thread::SetMainThreadID();
    SetEngineInternalCallRegistration(RegisterAllInternalCalls);
    InitializeThreadMemory();
    RunInitCallbacks();
    RegisterKeptClasses();
    RunClassRegistration();
    CreateMessageHandlerTable();
    InitializeManagerContext();
    RunClassInitialization();
    CreatePersistentManager(2);
    new DrawingDevice();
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
    if (size < 1)
        return 0;
    const int classID = kClasses[data[0] & 1];
    Object* object = Make(classID);
    Read(data + 1, size - 1, *object, kTransferFileReferences);
    object->CheckConsistency();
    object->OnLoaded(kOnLoadedReadFromFile);
    dynamic_array<unsigned char> written(kMemTempAllocId);
    Write(*object, written);
    Object* again = Make(classID);
    Read(written.data(), written.size(), *again, 0);
    // What was written reads back to the same bytes.
    dynamic_array<unsigned char> rewritten(kMemTempAllocId);
    Write(*again, rewritten);
    if (rewritten.size() != written.size() || std::memcmp(rewritten.data(), written.data(), written.size()) != 0)
        std::abort();
    DeleteObject(again);
    if (classID == ClassID::ParticleSystem)
        Play(*static_cast<ParticleSystem*>(object));
    else
        DrawWith(*static_cast<ParticleSystemRenderer*>(object));
    DeleteObject(object);
    return 0;
}
