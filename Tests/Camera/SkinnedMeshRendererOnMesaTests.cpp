/*
 * Draws a skinned strip with two bones on a headless GL device and checks the pixels that come
 * back. One test classifies pixels as red or white against positions skinned by plain arithmetic
 * in the test; the other compares a frame the renderer skins while drawing with a frame drawn
 * after the skinning pass. A test must open its device first, because MakeStrip creates the
 * textures, shader, mesh, bones and camera on the current one; DrawFrame then renders a frame and
 * reads it back. The camera and the pixel-to-world formula share the view constants, so they have
 * to change together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GPUSkinningInfo.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Camera/CameraTestEnvironment.h"
#include "Tests/Camera/SkinnedMeshTestSupport.h"
#include "Tests/GfxDevice/HeadlessGL.h"

namespace CameraTests
{
namespace
{
// One pixel covers 4 / 32 = 0.125 units, so the margin of 0.1 in Coverage leaves out less than a
// pixel on each side of an edge.
const int kSize = 32;
// The camera's view: x and y from -1.5 to 2.5.
const float kViewLow = -1.5f, kViewSize = 4.0f;

std::string ContentShader(const char* file)
{
    // Binary mode hands the shader text over byte for byte. A file that cannot be opened yields an
    // empty string here, not an error.
    std::ifstream in(std::string(ARDYN_CONTENT_FOLDER) + "/Shaders/" + file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Twice the signed area of the triangle a, b, (x, y), with z ignored: positive when the point lies
// left of the line from a to b. For a (0, 0), b (1, 0) and the point (0, 1) it is 1.
float Cross(const Vector3f& a, const Vector3f& b, float x, float y)
{
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

// 1 inside a triangle of the reference, 0 outside, -1 within a margin of
// an edge (not compared).
int Coverage(const std::vector<Vector3f>& positions, const std::vector<uint32_t>& triangles, float x, float y)
{
    const float margin = 0.1f;
    // The largest over triangles of the distance inside the nearest edge.
    float best = -1e9f;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
    {
        const Vector3f corners[3] = {positions[triangles[t]], positions[triangles[t + 1]],
                                     positions[triangles[t + 2]]};
        // Makes the inside positive for either winding. Turning bones can leave triangles
        // clockwise or counter-clockwise, and the reference should not depend on which.
        const float sign = Cross(corners[0], corners[1], corners[2].x, corners[2].y) < 0 ? -1.0f : 1.0f;
        float inside = 1e9f;
        for (int i = 0; i < 3; ++i)
        {
            const Vector3f& a = corners[i];
            const Vector3f& b = corners[(i + 1) % 3];
            // Dividing by the edge length turns the area into a distance from the edge. In the
            // triangle (0, 0), (1, 0), (0, 1) the point (0.25, 0.25) has distances 0.25, 0.35 and
            // 0.25; the smallest, 0.25, is kept.
            inside = std::min(inside, sign * Cross(a, b, x, y) / Magnitude(b - a));
        }
        best = std::max(best, inside);
    }
    // On an edge shared by two triangles both distances are near 0, so the point is skipped
    // although it lies within the strip. Without triangles the start value remains and the answer
    // is 0.
    return best > margin ? 1 : (best < -margin ? 0 : -1);
}

class SkinnedMeshRendererOnMesa : public CameraTest, public testing::WithParamInterface<int>
{
protected:
    void SetUp() override { GetCameraList().SetWindowRect(Rectf(0, 0, kSize, kSize)); }
    void TearDown() override
    {
        CameraTest::TearDown();
        // Looked up by instance ID and not kept as pointers, so an asset that is already gone is
        // passed over.
        for (int id : m_Assets)
            if (Object* object = FindObjectForInstanceID(id))
                DestroyObjectImmediate(object);
        GetPlayerSettings().gpuSkinning = m_StoredGPUSkinning;
        // Made on the test's device by MakeStrip: they go while it lives.
        CleanupBuiltinTextures();
    }

    // A two-bone strip, bone 1 turned 90 degrees clockwise about the origin.
    SkinnedMeshRenderer& MakeStrip()
    {
        // Drops whatever built-in textures exist before making them anew, so that they belong to
        // the device the test has just opened.
        CleanupBuiltinTextures();
        InitBuiltinTextures();
        Object* object = Object::CreateObjectByClassID(ClassID::Shader, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        Shader& shader = *static_cast<Shader*>(object);
        m_Assets.push_back(shader.GetInstanceID());
        EXPECT_TRUE(shader.SetScript(ContentShader("Sprite-SolidVertexColor.shader")));
        Material& material = *Material::CreateMaterial(&shader, 0);
        m_Assets.push_back(material.GetInstanceID());

        SkinnedMeshShape shape;
        // Red vertices on the white background set below give the two colours that the pixel check
        // tells apart.
        shape.redColors = true;
        Mesh& mesh = MakeSkinnedMesh(shape);
        m_Assets.push_back(mesh.GetInstanceID());

        Ardyn::GameObject* gameObject = CreateGameObject("Strip", "Transform", "SkinnedMeshRenderer", nullptr);
        m_Created.push_back(gameObject->GetInstanceID());
        auto& renderer =
            *static_cast<SkinnedMeshRenderer*>(gameObject->GetComponentOfExactClass(ClassID::SkinnedMeshRenderer));
        renderer.SetSharedMesh(PPtr<Mesh>::FromInstanceID(mesh.GetInstanceID()));
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(0, MaterialReference(material.GetInstanceID()));
        renderer.SetQuality(4);
        renderer.SetUpdateWhenOffscreen(true);
        dynamic_array<PPtr<Transform>> bones(kMemTempAlloc);
        for (int b = 0; b < 2; ++b)
        {
            Ardyn::GameObject& bone = MakeGameObject(b == 0 ? "Root" : "Tip");
            bone.GetTransform()->SetParent(gameObject->GetTransform());
            bones.push_back(PPtr<Transform>::FromInstanceID(bone.GetTransform()->GetInstanceID()));
        }
        renderer.SetBones(bones);
        bones[1].Resolve()->SetLocalEulerAngles(Vector3f(0, 0, -90));
        Renderer::UpdateAllPendingRenderers();

        // The centre is -1.5 + 2 = 0.5 on both axes. The orthographic size is half the height, 2,
        // and the square window makes the width the same, so the view covers exactly -1.5 to 2.5.
        Camera& camera = MakeCamera("Camera", Vector3f(kViewLow + kViewSize * 0.5f, kViewLow + kViewSize * 0.5f, -10));
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(kViewSize * 0.5f);
        camera.SetClearFlags(Camera::kSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(1, 1, 1, 1));
        return renderer;
    }

    std::vector<uint8_t> DrawFrame(bool skinningPass)
    {
        GfxDevice& device = GetGfxDevice();
        device.BeginFrame();
        // The pass has to run before the cameras render, since they draw what it skinned. Without
        // it the renderer skins itself when it is drawn.
        if (skinningPass)
            UpdateSkinnedMeshes(1, nullptr);
        GetCameraList().RenderOnScreenCameras();
        device.EndFrame();
        return ReadScreen(device, kSize, kSize);
    }

    // The reference: the strip skinned on the CPU, bone 1 turned.
    static std::vector<Vector3f> Reference(const Mesh& mesh)
    {
        std::vector<Vector3f> positions = StripPositions(mesh);
        const dynamic_array<BoneInfluence>& weights = mesh.GetBoneWeights();
        for (size_t v = 0; v < positions.size(); ++v)
        {
            const Vector3f p = positions[v];
            // A clockwise quarter turn maps (x, y) to (y, -x): the strip's corner (0.5, 2) lands
            // on (2, -0.5). The blend takes weight slot 0 as bone 0 and slot 1 as bone 1, and does
            // not read the bone indices.
            const Vector3f turned(p.y, -p.x, p.z);
            positions[v] = p * weights[v].weight[0] + turned * weights[v].weight[1];
        }
        return positions;
    }

    std::vector<int> m_Assets;
    // Read when the fixture is constructed, before a test body changes the setting, so TearDown
    // can put the old value back.
    bool m_StoredGPUSkinning = GetPlayerSettings().gpuSkinning;
};

TEST_P(SkinnedMeshRendererOnMesa, TheTurnedStripIsDrawnWhereTheCpuReferencePutsIt)
{
    HeadlessGL& gl = Open<HeadlessGL>(GetParam(), kSize, kSize);
    ASSERT_TRUE(gl.IsReady());
    SkinnedMeshRenderer& renderer = MakeStrip();
    const Mesh& mesh = *renderer.GetCachedMesh();
    const std::vector<uint8_t> pixels = DrawFrame(false);
    ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());

    const std::vector<Vector3f> reference = Reference(mesh);
    dynamic_array<uint32_t> triangles(kMemTempAlloc);
    mesh.GetTriangles(triangles);
    const std::vector<uint32_t> indices(triangles.begin(), triangles.end());
    int compared = 0, wrong = 0, red = 0;
    for (int row = 0; row < kSize; ++row)
        for (int column = 0; column < kSize; ++column)
        {
            // Samples the pixel's centre: column 0 gives -1.5 + 0.5 * 0.125 = -1.4375. Row 0 is
            // taken as the lowest row of the picture.
            const float x = kViewLow + (float(column) + 0.5f) * kViewSize / kSize;
            const float y = kViewLow + (float(row) + 0.5f) * kViewSize / kSize;
            const int covered = Coverage(reference, indices, x, y);
            if (covered < 0)
                continue;
            const uint8_t* p = &pixels[size_t((row * kSize + column) * 4)];
            const bool isRed = p[0] > 200 && p[1] < 60 && p[2] < 60;
            const bool isWhite = p[0] > 200 && p[1] > 200 && p[2] > 200;
            ++compared;
            red += covered ? 1 : 0;
            if (covered ? !isRed : !isWhite)
                ++wrong;
        }
    // Keeps the test from passing on nothing: some strip pixels, and more than 512 of the 1024
    // pixels in all, must really have been compared.
    EXPECT_GT(red, 10);
    EXPECT_GT(compared, kSize * kSize / 2);
    EXPECT_EQ(0, wrong);
}

TEST_P(SkinnedMeshRendererOnMesa, GpuSkinningDrawsTheSamePixelsAsTheCpu)
{
    HeadlessGL& gl = Open<HeadlessGL>(GetParam(), kSize, kSize);
    ASSERT_TRUE(gl.IsReady());
    SkinnedMeshRenderer& renderer = MakeStrip();
    // First frame: the renderer becomes visible and skins itself on the CPU.
    GetPlayerSettings().gpuSkinning = true;
    const std::vector<uint8_t> cpu = DrawFrame(false);
    EXPECT_TRUE(renderer.IsInSkinnedList());
    const std::vector<uint8_t> pass = DrawFrame(true);
    ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
    GPUSkinningInfo* info = renderer.GetGPUSkinningInfo();
    if (GetParam() == 3)
    {
        ASSERT_NE(nullptr, info);
        EXPECT_EQ(4, info->GetVertexCount());
        EXPECT_EQ(renderer.GetVBO(), info->GetDestVBO());
        // The GPU pass counts as a draw of the strip's vertices.
        GfxDevice& device = GetGfxDevice();
        // Clears what the two frames counted, so the numbers below come from this one extra pass
        // alone. The pixels were read before it.
        device.GetFrameStats().ResetFrame();
        UpdateSkinnedMeshes(1, nullptr);
        EXPECT_EQ(1, device.GetFrameStats().GetDrawStats().calls);
        EXPECT_EQ(4, device.GetFrameStats().GetDrawStats().vertices);
    }
    else
        EXPECT_EQ(nullptr, info);
    ASSERT_EQ(cpu.size(), pass.size());
    int differing = 0;
    // Every fourth byte is alpha and is left out; the colour bytes must match exactly, with no
    // tolerance.
    for (size_t i = 0; i < cpu.size(); ++i)
        if (i % 4 != 3 && cpu[i] != pass[i])
            ++differing;
    EXPECT_EQ(0, differing);
}

// The parameter goes to Open in each test, and only 3 is expected to yield GPU skinning data. The
// lambda supplies the test name's suffix, so 2 shows up as GLES20.
INSTANTIATE_TEST_SUITE_P(BothDevices, SkinnedMeshRendererOnMesa, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == 2 ? "GLES20" : "GLES30";
                         });
} // namespace
} // namespace CameraTests
