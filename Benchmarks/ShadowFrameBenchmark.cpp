// One camera frame of 200 shadow-casting boxes on a plane under one
// directional light, on the ES 2.0 device of a headless Mesa context: with
// the light's shadow map (shadow culling, the map's fit and caster pass,
// receivers sampling it) against the same frame with the light's shadows
// off.

#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Benchmarks/RenderingBenchmarkSetup.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Objects/DataOnlyComponents.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Support/ShadowedTestShader.h"

namespace
{
// Both benchmarks render one scene that main builds before any timing, so the light's shadow type
// is all that differs between them. BuildScene edits the current quality level, adds the camera,
// light and boxes, and leaves the light in GetScene for RunFrames to switch before it times Frame.
// The device must be running before BuildScene and is stopped after the last benchmark.
const int kSize = 256;
const int kCasters = 200;

struct ShadowScene
{
    // Null until BuildScene has added the light. RunFrames dereferences it untested, so the
    // benchmarks may run only after BuildScene returned true.
    Light* light = nullptr;
};

ShadowScene& GetScene()
{
    static ShadowScene scene;
    return scene;
}

Mesh& MakeBoxMesh(const Vector3f& half)
{
    Object* object = Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    object->OnLoaded(kOnLoadedCreatedOrCloned);
    Mesh& mesh = *static_cast<Mesh*>(object);
    TestSupport::FillBoxMesh(mesh, half);
    return mesh;
}

void AddBox(const Vector3f& position, Mesh& mesh, Material& material, bool casts)
{
    Ardyn::GameObject* gameObject = CreateGameObject("Box", "Transform", "MeshFilter", "MeshRenderer", nullptr);
    gameObject->GetTransform()->SetPosition(position);
    static_cast<MeshFilter*>(gameObject->GetComponentOfExactClass(ClassID::MeshFilter))
        ->SetSharedMesh(PPtr<Mesh>::FromInstanceID(mesh.GetInstanceID()));
    MeshRenderer& renderer = *static_cast<MeshRenderer*>(gameObject->GetComponentOfExactClass(ClassID::MeshRenderer));
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(0, MaterialReference(material.GetInstanceID()));
    renderer.SetCastShadows(casts);
}

bool BuildScene()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    if (quality == nullptr || quality->GetLevels().empty())
        return false;
    QualitySetting& level = quality->GetLevels()[size_t(quality->GetCurrentIndex())];
    level.shadows = 1;
    level.shadowProjection = 0;
    // Reaches past every caster: the farthest, at (14.5, 0.4, 18), is about 45 units from the
    // camera at (0, 20, -20).
    level.shadowDistance = 60.0f;
    level.pixelLightCount = 2;

    Object* object = Object::CreateObjectByClassID(ClassID::Shader, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    Shader& shader = *static_cast<Shader*>(object);
    if (!shader.SetScript(TestSupport::ShadowedShaderText(2)))
        return false;
    Material& material = *Material::CreateMaterial(&shader, 0);

    Ardyn::GameObject* cameraObject = CreateGameObject("Camera", "Transform", nullptr);
    cameraObject->GetTransform()->SetPosition(Vector3f(0, 20, -20));
    // 45 degrees down about X.
    cameraObject->GetTransform()->SetRotation(Quaternionf(0.38268343f, 0, 0, 0.92387953f));
    Camera* camera = static_cast<Camera*>(AddComponentFromScript(*cameraObject, "Camera"));
    camera->SetClearFlags(Camera::kSolidColor);

    Ardyn::GameObject* lightObject = CreateGameObject("Sun", "Transform", nullptr);
    const float s = 0.70710678f;
    // This turns the local z axis to about (0.71, -0.71, 0), 45 degrees down along +x. Light along
    // that axis gives a box 0.8 high a shadow 0.8 long, enough to cross the 0.7 gap to the next
    // box in its row.
    lightObject->GetTransform()->SetRotation(Quaternionf(0.92387953f * s, 0.38268343f * s, 0.38268343f * s,
                                                         0.92387953f * s));
    Light* light = static_cast<Light*>(AddComponentFromScript(*lightObject, "Light"));
    light->SetType(kLightKindDirectional);
    light->SetShadowResolution(2);
    GetScene().light = light;

    // The plane is a flat box with its top at -0.05 + 0.05 = 0, where the casters stand, being
    // centred at 0.4 with a half height of 0.4. It casts no shadow itself.
    AddBox(Vector3f(0, -0.05f, 10), MakeBoxMesh(Vector3f(30, 0.05f, 30)), material, false);
    Mesh& box = MakeBoxMesh(Vector3f(0.4f, 0.4f, 0.4f));
    // Ten rows of 20: i = 47 is column 7 of row 2, so x = 7 * 1.5 - 14 = -3.5 and z = 4. The
    // division has to stay in integers, or each row would slant in z.
    for (int i = 0; i < kCasters; ++i)
        AddBox(Vector3f(float(i % 20) * 1.5f - 14.0f, 0.4f, float(i / 20) * 2.0f), box, material, true);
    Renderer::UpdateAllPendingRenderers();
    return true;
}

void Frame()
{
    GfxDevice& device = GetGfxDevice();
    device.BeginFrame();
    GetCameraList().RenderOnScreenCameras();
    device.EndFrame();
}

void RunFrames(benchmark::State& state, int shadowType)
{
    GetScene().light->SetShadowType(shadowType);
    // One untimed frame after the switch keeps first-use work for this shadow type out of the
    // measurement.
    Frame();
    for (auto _ : state)
        Frame();
    state.SetItemsProcessed(state.iterations() * kCasters);
}

void BM_FrameWithShadowMap(benchmark::State& state)
{
    RunFrames(state, 1);
}

void BM_FrameWithoutShadows(benchmark::State& state)
{
    RunFrames(state, 0);
}
} // namespace

BENCHMARK(BM_FrameWithShadowMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithoutShadows)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // The engine registers no light class; the benchmark adds its light.
    Light::RegisterKeptClass();
    GLContextEGL context;
    if (!RenderingBenchmarkSetup::StartEngine(context, kSize) || !BuildScene())
        return 1;
    const int result = BenchmarkRatios::Run(
        argc, argv, {{"BM_FrameWithShadowMap", "BM_FrameWithoutShadows", BenchmarkRatios::kRealTime}});
    // The device stops while context is still in scope, before its destructor runs.
    RenderingBenchmarkSetup::StopDevice();
    return result;
}
