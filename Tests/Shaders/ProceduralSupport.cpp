/*
 * Builds the objects the procedural tests work on: materials, textures, a package holding a
 * written assembly, and an installed kit and queue. A scene writes its assembly to bytes, loads
 * them into a package and makes materials whose inputs and textures mirror one graph of that
 * assembly. Install the queue before using code that reaches for the global kit or queue.
 * TestWorker then plays the consumer: its thread takes linking requests, links them together,
 * generates each record and posts it back.
 */
#include "Tests/Shaders/ProceduralSupport.h"

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Shaders/PackSubstances.h"
#include "Runtime/Shaders/ProceduralGeneration.h"

namespace ProceduralTests
{
namespace
{
// Creates an object by hand in the order the tests rely on: allocate, give it an instance ID, then
// Reset it to defaults. The ID comes from here, and the scene later finds its objects through it.
template <class T> T* Produce()
{
    Object* object = ProduceObject<T>(kMemBaseObject, kCreateObjectDefault);
    object->AssignNewInstanceID();
    object->Reset();
    return static_cast<T*>(object);
}
} // namespace

ProceduralMaterial* MakeProceduralMaterial()
{
    return Produce<ProceduralMaterial>();
}

void DestroyProceduralMaterial(ProceduralMaterial* material)
{
    DestroyObjectImmediate(material);
}

void DestroyProceduralObject(Object* object)
{
    DestroyObjectImmediate(object);
}

SubstanceInput MakeInput(const char* name, int internalType, uint32_t flags)
{
    SubstanceInput input;
    input.name = name;
    input.internalType = internalType;
    input.flags = flags;
    return input;
}

LinkedSubstanceData* NewLinkedRecord()
{
    LinkedSubstanceData* record = ARDYN_NEW(LinkedSubstanceData, kMemSubstance)();
    record->referenceCount = 1;
    return record;
}

namespace
{
// Runs inside the constructor's initialiser list, because the queue needs a context and the
// context can only come from a kit that is already installed. It relies on kitContext being
// declared before queue.
SubstanceContext* InstallKitAndMakeContext()
{
    SetProceduralTextureKit(&ProceduralTextureKit::GetStandInKit());
    SubstanceContext* context = nullptr;
    GetProceduralTextureKit().CreateContext(&context);
    return context;
}
} // namespace

InstalledQueue::InstalledQueue() : kitContext(InstallKitAndMakeContext()), queue(kitContext)
{
    SetProceduralTextureQueue(&queue);
}

// Undoes the set-up in reverse: the queue is withdrawn first, then the context is released through
// the kit, which must still be installed at that point, and the kit goes last.
InstalledQueue::~InstalledQueue()
{
    SetProceduralTextureQueue(nullptr);
    GetProceduralTextureKit().ReleaseContext(kitContext);
    SetProceduralTextureKit(nullptr);
}

ProceduralTextureKit::Assembly MakeTestAssembly()
{
    using namespace ProceduralTextureKit;
    Assembly assembly;
    AssemblyGraph bricks;
    bricks.name = "Bricks";
    // Each input is given as UID, type, name and four defaults. The UIDs are unique across both
    // graphs, and tests refer to them by number.
    bricks.inputs = {{10, 0, "a", {0.25f, 0, 0, 0}},
                     {11, 0, "b", {0.5f, 0, 0, 0}},
                     {12, 3, "colour", {1.0f, 0.0f, 0.0f, 1.0f}},
                     {13, 8, "$outputsize", {2, 2, 0, 0}},
                     {14, 4, "$randomseed", {0, 0, 0, 0}}};
    AssemblyOutput diffuse;
    diffuse.uid = 20;
    diffuse.name = "diffuse";
    // Channel c of the output reads component c of input 12, so the output shows the colour
    // unchanged.
    for (uint32_t c = 0; c < 4; ++c)
        diffuse.channels[c] = {12, c, 0.0f};
    AssemblyOutput height;
    height.uid = 21;
    height.name = "height";
    height.channels[0] = {10, 0, 0.0f};
    height.channels[1] = {11, 0, 0.0f};
    // UID 0 names no input, so the third field is the channel's constant: 0 for the third channel
    // and 1 for the fourth.
    height.channels[2] = {0, 0, 0.0f};
    height.channels[3] = {0, 0, 1.0f};
    bricks.outputs = {diffuse, height};

    AssemblyGraph tiles;
    tiles.name = "Tiles";
    tiles.inputs = {{30, 3, "tint", {0.0f, 0.0f, 1.0f, 1.0f}}};
    AssemblyOutput tileDiffuse;
    tileDiffuse.uid = 40;
    tileDiffuse.name = "diffuse";
    for (uint32_t c = 0; c < 4; ++c)
        tileDiffuse.channels[c] = {30, c, 0.0f};
    tiles.outputs = {tileDiffuse};
    assembly.graphs = {bricks, tiles};
    return assembly;
}

ProceduralScene::ProceduralScene(const ProceduralTextureKit::Assembly& assembly) : m_Assembly(assembly)
{
    const std::vector<uint8_t> bytes = ProceduralTextureKit::WriteAssembly(assembly);
    m_Package = Produce<SubstanceArchive>();
    m_Package->SetAssembly(bytes.data(), bytes.size());
    m_Others.push_back(m_Package->GetInstanceID());
}

ProceduralScene::~ProceduralScene()
{
    // Materials first, then textures and the package.
    for (const std::vector<int>* list : {&m_Materials, &m_Others})
        for (int instanceID : *list)
            DestroyProceduralObject(FindObjectForInstanceID(instanceID));
}

// The format and the alpha source are set before ComputeFormat so that it works from the final
// settings. The texture is recorded in m_Others and so is destroyed with the scene.
ProceduralTexture* ProceduralScene::MakeTexture(uint32_t outputUID, int format)
{
    ProceduralTexture* texture = ProceduralTexture::Create(0, kMemBaseObject);
    texture->m_SubstanceTextureUID = MakeUID(outputUID, outputUID);
    texture->m_Format = format;
    // Colour outputs: alpha from their own alpha channel.
    texture->m_AlphaSourceIsGrayscale = false;
    texture->ComputeFormat();
    m_Others.push_back(texture->GetInstanceID());
    return texture;
}

ProceduralMaterial* ProceduralScene::MakeMaterial(const std::string& prototype, int format, bool knownUIDs)
{
    ProceduralMaterial* material = MakeProceduralMaterial();
    m_Materials.push_back(material->GetInstanceID());
    material->SetPrototypeName(prototype);
    material->m_SubstancePackage.SetInstanceID(m_Package->GetInstanceID());
    material->m_Width = material->m_Height = 2;
    material->m_GenerateMipmaps = false;
    // Indices count through the inputs of every graph, as in a link of the
    // whole assembly.
    int index = 0;
    // Skipped graphs still advance the index. "Bricks" has five inputs, so its own get 0 to 4 and
    // the "tint" of "Tiles" gets 5, although it is the first input of its graph.
    for (const ProceduralTextureKit::AssemblyGraph& graph : m_Assembly.graphs)
    {
        if (graph.name != prototype)
        {
            index += int(graph.inputs.size());
            continue;
        }
        for (const ProceduralTextureKit::AssemblyInput& from : graph.inputs)
        {
            SubstanceInput input = MakeInput(from.name.c_str(), from.type);
            // 0 stands for a UID not yet learnt; the index and the name are then what is left to
            // identify the input.
            input.internalIdentifier = knownUIDs ? from.uid : 0;
            input.internalIndex = uint32_t(index++);
            for (int c = 0; c < 4; ++c)
                input.value.scalar[c] = from.defaults[c];
            material->GetInputs().push_back(input);
        }
        int type = 1;
        for (const ProceduralTextureKit::AssemblyOutput& output : graph.outputs)
        {
            ProceduralTexture* texture = MakeTexture(output.uid, format);
            texture->m_Type = type++;
            texture->SetName((prototype + "_" + output.name).c_str());
            material->GetTextureReferences().push_back(PPtr<ProceduralTexture>::FromInstanceID(texture->GetInstanceID()));
        }
    }
    // Comes last, since it works on the package and texture references set above.
    material->ResolveReferences(false);
    return material;
}

void ProceduralScene::Link(const std::vector<ProceduralMaterial*>& materials)
{
    Mutex::AutoLock lock(SubstanceInputLock());
    PackSubstances(materials);
}

// m_Thread is the last member declared, so the queue reference, the stop flag and the counter are
// ready before Run starts on the new thread. Keep it last.
TestWorker::TestWorker(ProceduralTextureQueueImpl& queue) : m_Queue(queue), m_Thread([this] { Run(); }) {}

// The stop flag is set before the signal, so the woken thread sees it and leaves. Joining here
// keeps the members alive until Run has returned.
TestWorker::~TestWorker()
{
    m_Stop.store(true);
    m_Queue.GetWorkerSemaphore().Signal();
    m_Thread.join();
}

void TestWorker::Run()
{
    while (!m_Stop.load())
    {
        // The wait ends on a signal or after a short timeout, and both lead to the same pass over
        // the lists. The flag is cleared before the lists are read, so work added later can signal
        // again.
        m_Queue.GetWorkerSemaphore().WaitForSignal(0.01);
        m_Queue.ClearWorkerSignalled();
        // The whole linking list is linked as one.
        const std::vector<ProceduralRequest*> linking = m_Queue.TakeLinkingList();
        if (!linking.empty())
        {
            std::vector<ProceduralMaterial*> materials;
            for (ProceduralRequest* record : linking)
                materials.push_back(record->material);
            ProceduralScene::Link(materials);
            // Generates from the last record to the first. The index is unsigned, so it is tested
            // before the decrement: three records give 2, 1, 0 and then stop.
            for (size_t i = linking.size(); i-- > 0;)
                Generate(linking[i]);
        }
        while (ProceduralRequest* request = m_Queue.TakeNextRequest())
            Generate(request);
    }
}

// A broken material generates nothing but is still counted and posted, so whoever waits for the
// record gets it back. The count rises before the post, so a test that has seen the result also
// sees it counted.
void TestWorker::Generate(ProceduralRequest* request)
{
    if (!request->material->IsBroken())
        GenerateProceduralRequest(*request);
    m_Generated.fetch_add(1);
    m_Queue.PostResult(request);
}
} // namespace ProceduralTests
