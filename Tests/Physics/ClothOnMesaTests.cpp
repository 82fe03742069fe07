/*
 * Runs real cloth through simulation and rendering on a headless GL device and judges the result
 * by the pixels read back. Each test builds its device in an inner block, remakes the built-in
 * textures on it, sets up an orthographic camera over white and a cloth in a dark or red vertex
 * colour, then alternates simulation with drawn frames. Before the block ends, the scene and the
 * textures are taken down while their device still exists; the textures are made again afterwards.
 * Both tests run once for every device version in the parameter list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/ClothRenderer.h"
#include "Runtime/Physics/InteractiveCloth.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/SkinnedCloth.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Camera/SkinnedMeshTestSupport.h"
#include "Tests/GfxDevice/HeadlessGL.h"
#include "Tests/Physics/ClothTestSheets.h"
#include "Tests/Physics/PhysicsTestEnvironment.h"

namespace PhysicsTests
{
namespace
{
const int kSize = 32;

class ClothOnMesa : public PhysicsTest, public testing::WithParamInterface<int>
{
protected:
    // Loads the shader text from the content folder on every call and makes a new shader and
    // material, both handed to the fixture. The tests put their colours in the mesh vertices, so a
    // pixel's colour tells whether cloth covers it.
    Material& SolidVertexColourMaterial()
    {
        std::ifstream in(std::string(ARDYN_CONTENT_FOLDER) + "/Shaders/Sprite-SolidVertexColor.shader",
                         std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        Object* object = Object::CreateObjectByClassID(ClassID::Shader, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        Shader& shader = *static_cast<Shader*>(object);
        Own(shader);
        EXPECT_TRUE(shader.SetScript(text.str()));
        Material& material = *Material::CreateMaterial(&shader, 0);
        Own(material);
        return material;
    }
    std::vector<uint8_t> DrawFrame()
    {
        GfxDevice& device = GetGfxDevice();
        device.BeginFrame();
        GetCameraList().RenderOnScreenCameras();
        device.EndFrame();
        // The pixels are read after EndFrame, once the frame is complete. The tests index them as
        // four bytes per pixel, row by row.
        return ReadScreen(device, kSize, kSize);
    }
    // Whether the pixel at view position (x, y), both in -1 ... 1, is dark.
    static bool Dark(const std::vector<uint8_t>& pixels, float x, float y)
    {
        // Maps -1 ... 1 onto 0 ... 32: x = 0 gives column 16 and y = -0.3 gives 0.35 * 32 = 11.2,
        // so row 11. Low y means a low row. Coordinates have to stay below 1, because exactly 1
        // gives 32, one past the last column or row.
        const int column = int((x + 1.0f) * 0.5f * kSize), row = int((y + 1.0f) * 0.5f * kSize);
        const uint8_t* p = &pixels[size_t((row * kSize + column) * 4)];
        return p[0] < 64 && p[1] < 64 && p[2] < 64;
    }
};

TEST_P(ClothOnMesa, ASheetHeldAlongItsTopEdgeHangsBelowItInThePixels)
{
    {
        HeadlessGL gl(GetParam(), kSize, kSize);
        ASSERT_TRUE(gl.IsReady());
        // The built-in textures are remade while the headless device is the current one, so that
        // they belong to it and not to the device before it.
        CleanupBuiltinTextures();
        InitBuiltinTextures();
        GetCameraList().SetWindowRect(Rectf(0, 0, kSize, kSize));

        // An orthographic camera of size 1 looking along +z, clearing to white.
        Ardyn::GameObject& eye = Make("Camera", Vector3f(0, 0, -10), "Camera", nullptr);
        Camera& camera = Get<Camera>(eye);
        camera.SetOrthographic(true);
        // The window is square, so size 1 shows x and y from -1 to 1, and world positions can be
        // passed to Dark unchanged.
        camera.SetOrthographicSize(1.0f);
        camera.SetClearFlags(Camera::kSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(1, 1, 1, 1));

        // A black 1 m sheet lying flat at y = 0.5, its first row inside a bar.
        Ardyn::GameObject& bar = Make("bar", Vector3f(0, 0.5f, 0), "BoxCollider", nullptr);
        // The bar reaches 0.025 m to either side in z and the sheet's rows are 0.1 m apart. It
        // therefore holds the row at z = 0 and leaves the next one, at z = 0.1, free to fall.
        Get<BoxCollider>(bar).SetSize(Vector3f(1.2f, 0.05f, 0.05f));
        Mesh& mesh = MakeSheetMesh(10, 1);
        Own(mesh);
        std::vector<ColorRGBA32> black(mesh.GetVertexCount(), ColorRGBA32(0, 0, 0, 255));
        mesh.SetColors32(black.data(), uint32_t(black.size()));
        Ardyn::GameObject& sheet = Make("sheet", Vector3f(-0.5f, 0.5f, 0), "InteractiveCloth", "ClothRenderer", nullptr);
        Ardyn::InteractiveCloth& cloth = Get<Ardyn::InteractiveCloth>(sheet);
        cloth.SetMesh(&mesh);
        cloth.SetDamping(0.05f);
        // The collider is attached before OnLoaded, together with the mesh and the damping, so
        // that the cloth built there already has them.
        cloth.GetAttachedColliders().push_back({&Get<BoxCollider>(bar), false, false});
        cloth.OnLoaded(kOnLoadedDefault);
        ASSERT_NE(cloth.GetKitCloth(), nullptr);
        ClothRenderer& renderer = Get<ClothRenderer>(sheet);
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(0, MaterialReference(SolidVertexColourMaterial().GetInstanceID()));
        Renderer::UpdateAllPendingRenderers();

        // Lying flat it is seen edge on: nothing dark below the bar.
        const std::vector<uint8_t> before = DrawFrame();
        // These points lie where the sheet will hang later. They must be white now, or the dark
        // checks after the fall would prove nothing.
        EXPECT_FALSE(Dark(before, 0, 0));
        EXPECT_FALSE(Dark(before, 0, -0.3f));
        // Two seconds of fixed steps, a frame drawn after each.
        for (int step = 0; step < 100; ++step)
        {
            // Drawing after each step lets the renderer take up the kit's output as it comes, as a
            // running player would, instead of only once at the end.
            Step();
            DrawFrame();
        }
        const std::vector<uint8_t> after = DrawFrame();
        // The 1 m sheet now hangs from y 0.5 to about -0.5 and spans x -0.5 to 0.5, so these nine
        // points are inside it. The white points further down lie beyond each of its edges.
        for (float y : {0.3f, 0.0f, -0.3f})
        {
            EXPECT_TRUE(Dark(after, 0, y)) << y;
            EXPECT_TRUE(Dark(after, -0.4f, y)) << y;
            EXPECT_TRUE(Dark(after, 0.4f, y)) << y;
        }
        // Nothing above the bar, beside the sheet or below its length.
        EXPECT_FALSE(Dark(after, 0, 0.8f));
        EXPECT_FALSE(Dark(after, 0.8f, 0));
        EXPECT_FALSE(Dark(after, -0.8f, 0));
        EXPECT_FALSE(Dark(after, 0, -0.8f));
        // The renderer's bounds followed the sheet down.
        EXPECT_LT(renderer.GetBoundsCentre().y, 0.2f);
        // Everything the device made goes before the device.
        TearDown();
        // The textures go after the scene's objects and before the closing brace destroys the
        // device they were made on.
        CleanupBuiltinTextures();
    }
    // The headless device is gone here, so the textures are created again for whatever runs next.
    InitBuiltinTextures();
}

TEST_P(ClothOnMesa, ASkinnedCapeFollowsItsAnimatedBonesInThePixels)
{
    {
        HeadlessGL gl(GetParam(), kSize, kSize);
        ASSERT_TRUE(gl.IsReady());
        CleanupBuiltinTextures();
        InitBuiltinTextures();
        GetCameraList().SetWindowRect(Rectf(0, 0, kSize, kSize));

        // The camera sees x and y from -1.5 to 2.5.
        Ardyn::GameObject& eye = Make("Camera", Vector3f(0.5f, 0.5f, -10), "Camera", nullptr);
        Camera& camera = Get<Camera>(eye);
        camera.SetOrthographic(true);
        // Size 2 around (0.5, 0.5) gives the 4 m view that the red helper below converts from.
        camera.SetOrthographicSize(2.0f);
        camera.SetClearFlags(Camera::kSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(1, 1, 1, 1));

        // A red strip from y 0 to 2, x -0.5 to 0.5, on two bones, its
        // vertices cloth hanging up to 0.4 m from where the bones put them.
        CameraTests::SkinnedMeshShape shape;
        shape.segments = 4;
        shape.normals = true;
        shape.redColors = true;
        Mesh& mesh = CameraTests::MakeSkinnedMesh(shape);
        Own(mesh);
        Ardyn::GameObject& character = Make("character", Vector3f(0, 0, 0), "SkinnedMeshRenderer", nullptr);
        SkinnedMeshRenderer& renderer = Get<SkinnedMeshRenderer>(character);
        renderer.SetSharedMesh(&mesh);
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(0, MaterialReference(SolidVertexColourMaterial().GetInstanceID()));
        renderer.SetUpdateWhenOffscreen(true);
        dynamic_array<PPtr<Transform>> bones(kMemTempAlloc);
        std::vector<Transform*> boneTransforms;
        for (int b = 0; b < 2; ++b)
        {
            Ardyn::GameObject& bone = MakeEmpty("bone", Vector3f(0, 0, 0));
            // The character stands at the origin, so the local positions given to the bones later
            // are also world positions.
            bone.GetTransform()->SetParent(character.GetTransform());
            boneTransforms.push_back(bone.GetTransform());
            bones.push_back(PPtr<Transform>::FromInstanceID(bone.GetTransform()->GetInstanceID()));
        }
        renderer.SetBones(bones);
        // The cape is added after the renderer has its mesh and bones. Its kit cloth is expected
        // at once, with no OnLoaded call in between.
        auto& cape = *static_cast<Ardyn::SkinnedCloth*>(AddComponentFromScript(character, "SkinnedCloth"));
        ASSERT_NE(cape.GetKitCloth(), nullptr);
        ClothConstrainCoefficients leash;
        leash.maxDistance = 0.4f;
        // There is one coefficient per mesh vertex. Editing the list is followed by
        // SetCoefficients, which passes the new values on.
        cape.GetCoefficients().assign(mesh.GetVertexCount(), leash);
        cape.SetCoefficients();
        Renderer::UpdateAllPendingRenderers();
        // Seeding the average with this test's own frame length keeps the gravity scaling steady
        // from the first frame, instead of drifting from an earlier value.
        GetPhysicsManager()->SetAverageFrameTime(1.0f / 60);

        const auto red = [](const std::vector<uint8_t>& pixels, float x, float y) {
            // Maps -1.5 ... 2.5 onto 0 ... 32: x = 1.2 gives 2.7 / 4 * 32 = 21.6, column 21, and x
            // = -0.3 gives column 9.
            const int column = int((x + 1.5f) / 4.0f * kSize), row = int((y + 1.5f) / 4.0f * kSize);
            const uint8_t* p = &pixels[size_t((row * kSize + column) * 4)];
            return p[0] > 200 && p[1] < 60 && p[2] < 60;
        };
        // The order within a frame matters: time moves on, the late behaviours run, the cloth
        // update is begun and ended, and then the picture is drawn, so it shows the cloth just
        // simulated.
        const auto frame = [&] {
            TimeManager& time = GetTimeManager();
            time.SetTime(time.GetCurTime() + 1.0 / 60);
            GetLateBehaviourManager().Update();
            GetPhysicsManager()->BeginClothUpdate();
            GetPhysicsManager()->EndClothUpdate();
            return DrawFrame();
        };
        const std::vector<uint8_t> before = frame();
        EXPECT_TRUE(red(before, 0, 1));
        EXPECT_FALSE(red(before, 1.2f, 1));
        // The bones walk 1.2 m along +x over a second, then stand a second.
        for (int f = 1; f <= 120; ++f)
        {
            // Frame 30 puts the bones at 0.6 m and frame 60 at 1.2 m. From there the minimum holds
            // them still for another 60 frames, so the cape can settle.
            const float x = 1.2f * std::min(f, 60) / 60.0f;
            for (Transform* bone : boneTransforms)
                bone->SetLocalPosition(Vector3f(x, 0, 0));
            frame();
        }
        const std::vector<uint8_t> after = frame();
        EXPECT_EQ(cape.GetBlendWeight(), 1);
        for (float y : {0.5f, 1.0f, 1.4f})
        {
            // After the walk the strip covers x 0.7 to 1.7. The point at -0.3 was inside its old
            // range of -0.5 to 0.5, so white there means the cape really left.
            EXPECT_TRUE(red(after, 1.2f, y)) << "the cape went with the bones, y " << y;
            EXPECT_FALSE(red(after, -0.3f, y)) << "and left its old place, y " << y;
        }
        // It hangs its 0.4 m below the skinned strip: below y 0, not at the top.
        EXPECT_TRUE(red(after, 1.2f, -0.25f));
        // With the vertices 0.4 m down, the strip runs from about y -0.4 to 1.6 instead of 0 to 2.
        // Skinning alone would give the opposite at both points: white at -0.25 and red at 1.85.
        EXPECT_FALSE(red(after, 1.2f, 1.85f));
        // Called by hand so that the scene goes while the device exists. The framework calls it
        // again after the test body, so it has to tolerate a second run.
        TearDown();
        CleanupBuiltinTextures();
    }
    InitBuiltinTextures();
}

INSTANTIATE_TEST_SUITE_P(BothDevices, ClothOnMesa, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) {
                             // Any value but 2 is named GLES30, so a third parameter needs its own
                             // name here: the framework requires the names within a suite to be
                             // unique.
                             return info.param == 2 ? "GLES20" : "GLES30";
                         });
} // namespace
} // namespace PhysicsTests
