#include "Tests/Camera/CameraTestEnvironment.h"

#include <cmath>
#include <string>

#include "Platform/OcclusionKit/OcclusionKit.h"
#include "Runtime/Audio/AudioKit.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/TemporaryRenderTextures.h"
#include "Runtime/Objects/DataOnlyComponents.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Camera/OcclusionKitInterface.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Serialize/BuiltinResources.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/AwakeQueue.h"
#include "Tests/Support/ScriptedClock.h"
#include "Tests/Support/StandInHostServices.h"

namespace CameraTests
{
namespace
{
class EngineEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        SetIHost(&TestSupport::GetStandInHostServices());
        SetOcclusionKit(&OcclusionKit::GetStandInKit());
        Thread::SetMainThreadID();
        InitializeThreadMemory();
        RunInitCallbacks();
        // As in the headless player: the sound mixes in step and plays nowhere,
        // so no audio device is probed.
        AudioManager::SetKitOutput(AudioKit::kOutputNoSoundInStep, "");
        TestSupport::ScriptedClock::Install(100.0);
        // The engine registers no light class; the light tests add lights.
        Light::RegisterKeptClass();
        // A failed ASSERT leaves SetUp at once, so the managers are not loaded into an engine that
        // did not start.
        ASSERT_TRUE(InitializeEngine());
        ASSERT_TRUE(InitializeEngineGraphics());
        std::string error;
        LoadGlobalManagers(error, "mainData");
        ASSERT_EQ("", error);
        // The level's managers (the scene settings among them) from code.
        AwakeQueue queue(kMemTempAllocId);
        ResetManagersForLevel(queue);
    }
};

::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);
} // namespace

// Members of a derived fixture, such as its device, are already gone when this body runs. Objects
// made with Open are closed next, and the built-in textures are made again last, when none of the
// test's devices is left.
CameraTest::~CameraTest()
{
    CloseOpened();
    // A test's device may have taken the built-in textures with it: the
    // suite's device has them again for the next test.
    InitBuiltinTextures();
}

void CameraTest::TearDown()
{
    // IDs are kept instead of pointers because a test may destroy its objects itself. The lookup
    // then gives null and the entry is skipped, where a stored pointer would dangle.
    for (int id : m_Created)
    {
        if (Object* object = FindObjectForInstanceID(id))
            DestroyObjectImmediate(object);
    }
    m_Created.clear();
    // The camera list outlives the test, so a window size set by one test would otherwise carry
    // over into the next.
    GetCameraList().SetWindowRect(Rectf(0, 0, 128, 128));
    // Pooled render textures hold surfaces of the test's device, which goes
    // with the test: they go first.
    if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
        pool->ReleaseAll();
}

Ardyn::GameObject& CameraTest::MakeGameObject(const char* name)
{
    // The component names form a variable argument list that ends at the null pointer; without it
    // the call would read past its arguments.
    Ardyn::GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
    m_Created.push_back(gameObject->GetInstanceID());
    return *gameObject;
}

Light& CameraTest::MakeLight(const char* name, int type, const Vector3f& position, const Quaternionf& rotation)
{
    Ardyn::GameObject& gameObject = MakeGameObject(name);
    // The transform is set before the light is added, so the light starts out at its final
    // position and rotation.
    gameObject.GetTransform()->SetPosition(position);
    gameObject.GetTransform()->SetRotation(rotation);
    Light* light = static_cast<Light*>(AddComponentFromScript(gameObject, "Light"));
    light->SetType(type);
    return *light;
}

Camera& CameraTest::MakeTopCamera()
{
    Camera& camera = MakeCamera("Camera", Vector3f(0, 10, 0));
    // A turn of 90 degrees about X: sine and cosine of the half angle, 45 degrees, are both
    // 0.7071. It takes the forward axis (0, 0, 1) to (0, -1, 0).
    camera.GetGameObject()->GetTransform()->SetRotation(Quaternionf(0.70710678f, 0, 0, 0.70710678f));
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(3.0f);
    camera.SetClearFlags(Camera::kSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(0, 0, 1, 1));
    return camera;
}

Light& CameraTest::MakeSlantedSun()
{
    const float s = 0.70710678f;
    const float a = std::sin(0.39269908f);
    const float b = std::cos(0.39269908f);
    // The product of 45 degrees about Z and 90 degrees about X, with a and b the sine and cosine
    // of 22.5 degrees. Forward (0, 0, 1) becomes (0, -1, 0) under the first turn and (0.7071,
    // -0.7071, 0) under the second.
    return MakeLight("Sun", kLightKindDirectional, Vector3f(0, 10, 0), Quaternionf(b * s, a * s, s * a, b * s));
}

MeshRenderer& CameraTest::MakeRenderer(const char* name, const Vector3f& position, int layer)
{
    Ardyn::GameObject& gameObject = MakeGameObject(name);
    gameObject.SetLayer(layer);
    gameObject.GetTransform()->SetPosition(position);
    MeshRenderer* renderer = static_cast<MeshRenderer*>(AddComponentFromScript(gameObject, "MeshRenderer"));
    // The new renderer is still pending until this call. Tests use GetSceneHandle right after,
    // which needs the node to be in the scene.
    Renderer::UpdateAllPendingRenderers();
    return *renderer;
}

MeshRenderer& CameraTest::MakeMeshRenderer(const char* name, const Vector3f& position, const Mesh* mesh,
                                           Material& material)
{
    Ardyn::GameObject* gameObject = CreateGameObject(name, "Transform", "MeshFilter", "MeshRenderer", nullptr);
    m_Created.push_back(gameObject->GetInstanceID());
    gameObject->GetTransform()->SetPosition(position);
    static_cast<MeshFilter*>(gameObject->GetComponentOfExactClass(ClassID::MeshFilter))
        ->SetSharedMesh(PPtr<Mesh>::FromInstanceID(mesh != nullptr ? mesh->GetInstanceID() : 0));
    MeshRenderer& renderer = *static_cast<MeshRenderer*>(gameObject->GetComponentOfExactClass(ClassID::MeshRenderer));
    // The slot must exist before a material can be put into it.
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(0, MaterialReference(material.GetInstanceID()));
    Renderer::UpdateAllPendingRenderers();
    return renderer;
}

bool CameraTest::IsDrawn(const CullOutput& results, const MeshRenderer& renderer)
{
    // Compares identity, so an entry whose renderer was cleared to null matches nothing.
    for (const VisibleNode& node : results.nodes)
        if (node.renderer == static_cast<const BaseRenderer*>(&renderer))
            return true;
    return false;
}

Camera& CameraTest::MakeCamera(const char* name, const Vector3f& position)
{
    Ardyn::GameObject& gameObject = MakeGameObject(name);
    gameObject.GetTransform()->SetPosition(position);
    return *static_cast<Camera*>(AddComponentFromScript(gameObject, "Camera"));
}
} // namespace CameraTests
