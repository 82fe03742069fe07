// Fuzzes the serialized-file reader with arbitrary files held in memory: the
// header and metadata checks, the object table, external references, and
// every object's read transfer through the persistent manager, on the main
// thread and as a scene read for the loading thread. The scene classes are
// the build's own (GameObject, Transform, the data-only components, the 2D
// physics bodies, colliders and joints, script behaviours, legacy Animation
// components over their clips, animators, the animator's avatars and
// controllers over their clips, the UI's rectangle transforms, canvases and
// UI renderers, GUI layers and GUI texts, mesh renderers and the scene
// settings with their occlusion data, LOD groups, flare layers and the
// halo manager) and meshes, so broken hierarchies, component lists and
// parent chains go through the load-time repairs and the wake-up after them,
// and a stored mesh through its load check; two fixture classes add fields
// of every other shape a file can hold. Every input must be refused
// with an error or read inside its bytes: never a crash, a read outside the
// file, a hang or a huge allocation.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animator/AnimatorModule.h"
#include "Tests/Fuzz/AvatarEvaluation.h"
#include "Runtime/Camera/Halos.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/LensFlares.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Core/EngineString.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/GUIElements/GUILayer.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DataOnlyComponents.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/ObjectClasses.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/UI/Canvas.h"

namespace FuzzFixtures
{
// Classes with fields of the shapes the scene classes do not have, under the
// IDs of two asset classes the fuzzer does not otherwise read.
class Texture2D : public NamedObject
{
    DECLARE_OBJECT_CLASS(Texture2D, NamedObject)
public:
    Texture2D(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Width, "m_Width");
        transfer.Transfer(m_Reference, "m_Reference");
        transfer.Transfer(m_Pixels, "m_Pixels");
        transfer.Align();
        transfer.Transfer(m_Flag, "m_Flag");
        transfer.Align();
    }

    int m_Width = 0;
    PPtr<Object> m_Reference;
    std::vector<unsigned char> m_Pixels;
    bool m_Flag = false;
};

class PhysicMaterial : public NamedObject
{
    DECLARE_OBJECT_CLASS(PhysicMaterial, NamedObject)
public:
    PhysicMaterial(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Weights, "m_Weights");
        transfer.Transfer(m_Names, "m_Names");
        transfer.Transfer(m_Children, "m_Children");
        transfer.Transfer(m_Scale, "m_Scale");
    }

    std::map<int, float> m_Weights;
    std::vector<EngineString> m_Names;
    std::vector<PPtr<PhysicMaterial>> m_Children;
    double m_Scale = 0.0;
};

IMPLEMENT_OBJECT_CLASS(Texture2D)
IMPLEMENT_OBJECT_CLASS(PhysicMaterial)
} // namespace FuzzFixtures

namespace
{
int DiscardConsole(int, const char*, va_list)
{
    return 0;
}

const size_t kBlockSize = 102400;
// Objects read per input: enough to cover the table code, bounded so that a
// table of thousands of tiny objects does not slow every run.
const size_t kMaximumObjectsRead = 64;

void DestroyFileObjects()
{
    std::vector<Object*> objects;
    Object::FindAllDerivedObjectPointers(ClassID::Object, &objects, false);
    for (Object* object : objects)
    {
        if (object->GetInstanceID() > 0)
            DeleteObjectLocked(object);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Thread::SetMainThreadID();
    InitializeThreadMemory();
    RunInitCallbacks();
    RegisterObjectModelClasses();
    RegisterDataOnlyComponentClasses();
    RegisterPhysics2DClasses();
    RegisterScriptingClasses();
    RegisterAnimationModuleClasses();
    RegisterAnimatorClasses();
    RegisterUIModuleClasses();
    RegisterGUIElementClasses();
    FuzzFixtures::Texture2D::RegisterKeptClass();
    FuzzFixtures::PhysicMaterial::RegisterKeptClass();
    ::Mesh::RegisterKeptClass();
    // Scene classes of the rendering library that read no asset: renderers
    // join the scene the scene settings make, with the occlusion data they
    // carry.
    Renderer::RegisterKeptClass();
    MeshRenderer::RegisterKeptClass();
    SceneSettings::RegisterKeptClass();
    LODGroup::RegisterKeptClass();
    FlareLayer::RegisterKeptClass();
    HaloManager::RegisterKeptClass();
    RunClassRegistration();
    CreateMessageHandlerTable();
    InitializeManagerContext();
    RunClassInitialization();
    // Refusals are logged for every broken input; they are not the output.
    SetConsoleRedirect(DiscardConsole);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The file lies in blocks like a file of a downloaded archive.
    std::vector<std::vector<uint8_t>> blocks;
    std::vector<uint8_t*> table;
    for (size_t offset = 0; offset < size || blocks.empty(); offset += kBlockSize)
    {
        const size_t length = size - offset < kBlockSize ? size - offset : kBlockSize;
        blocks.emplace_back(data + offset, data + offset + length);
        blocks.back().resize(kBlockSize);
        if (size == 0)
            break;
    }
    for (std::vector<uint8_t>& block : blocks)
        table.push_back(block.data());

    CreatePersistentManager(2);
    PersistentManager& manager = GetPersistentManager();
    const std::string path = "fuzz.assets";
    if (manager.LoadFileFromStream(path, table.data(), 0, size))
    {
        std::vector<int> pathIDs;
        manager.Lock();
        if (SerializedAssetFile* file = manager.GetSerializedFileForPath(path))
        {
            for (const SerializedObjectEntry& entry : file->GetObjectTable())
            {
                if (pathIDs.size() == kMaximumObjectsRead)
                    break;
                pathIDs.push_back(entry.pathID);
            }
        }
        manager.Unlock();

        for (int pathID : pathIDs)
        {
            const int instanceID = manager.GetInstanceIDFromPathAndPathID(path, pathID);
            Object* object = DereferencePPtr(instanceID);
            if (object != nullptr)
                manager.IsObjectAvailable(instanceID);
            if (object != nullptr && object->GetClassID() == ClassID::Avatar)
                FuzzFixtures::EvaluateAvatar(*static_cast<Avatar*>(object));
        }
        DestroyFileObjects();

        // The same objects as a scene read on the loading thread's path.
        std::vector<int> instanceIDs(pathIDs.size());
        LoadProgress progress(nullptr, 0.9f, float(pathIDs.size()));
        manager.ReadFileThreaded(path, pathIDs.data(), instanceIDs.data(), int(pathIDs.size()), true, progress);
        manager.IntegrateAllThreadedObjects();
        DestroyFileObjects();
        manager.UnloadStream(path);
    }
    DestroyPersistentManager();
    return 0;
}
