/*
 * Drives image filters through whole camera frames and through direct blits, with a device that
 * records instead of drawing. The filter callback notes its source, destination and the active
 * target in gCalls, from which the tests work out how textures were chained. A null destination
 * stands for the screen. Tests that walk a table of cases call SetUp and TearDown themselves for
 * each case, on top of the framework's own calls, so both have to stand being repeated.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/LensFlares.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTextures.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Camera/CameraTestEnvironment.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/Support/RecordingGfxDevice.h"

namespace CameraTests
{
namespace
{
const int kFilterSize = 64;

// Takes every fixed-function pass, so shaders parse, and keeps the
// immediate-mode quads drawn: one entry per quad, with the texture
// coordinates of its four corners.
class ImmediateRecordingDevice : public RecordingGfxDevice
{
public:
    // The setup is an opaque handle that has to be non-null. It is the address of a member, so
    // nothing is allocated and the delete below merely clears the caller's pointer.
    CombinerSetup* CreateCombinerSetup(int, const TextureStageCombiners*) override
    {
        return reinterpret_cast<CombinerSetup*>(&m_Setup);
    }
    void DeleteCombinerSetup(CombinerSetup*& setup) override { setup = nullptr; }
    // Begin opens the entry that the following texture coordinates are appended to. Coordinates
    // sent without a Begin would call back() on an empty vector.
    void ImmediateBegin(GfxPrimitiveType) override { quads.emplace_back(); }
    void ImmediateTexCoordAll(float x, float y, float) override { quads.back().push_back({x, y}); }

    struct UV
    {
        float u, v;
    };
    std::vector<std::vector<UV>> quads;

private:
    int m_Setup = 0;
};

// What one filter callback saw.
struct FilterCall
{
    Behaviour* behaviour;
    RenderTexture* source;
    RenderTexture* destination;
    // The target active on entry to the callback, taken from global state, to compare with the
    // destination the filter was handed.
    RenderTexture* active;
};
// A global because the filter callback is a plain function without user data. Calls pile up across
// frames until the fixture or a test clears them.
std::vector<FilterCall> gCalls;

// Draws nothing into the destination, so the tests that use it check the routing of textures and
// not their content.
void RecordFilter(Behaviour* behaviour, RenderTexture* source, RenderTexture* destination)
{
    gCalls.push_back({behaviour, source, destination, RenderTexture::GetActive()});
}

ImageFilter Filter(Behaviour& behaviour, bool afterOpaque)
{
    ImageFilter filter;
    filter.behaviour = &behaviour;
    filter.callback = &RecordFilter;
    filter.afterOpaque = afterOpaque;
    return filter;
}

class ImageFilterTest : public CameraTest
{
protected:
    void SetUp() override
    {
        // The window rectangle gives the cameras a known size, which the tests expect back as the
        // size of the filter textures.
        GetCameraList().SetWindowRect(Rectf(0, 0, kFilterSize, kFilterSize));
        gCalls.clear();
    }
    void TearDown() override
    {
        gCalls.clear();
        CameraTest::TearDown();
        // The pooled textures have this device's surfaces: they go with it.
        GetTemporaryRenderTexturePool()->ReleaseAll();
        // Assets are kept as instance IDs and looked up again, so an object that is already gone
        // is skipped. The order of the list matters: see MakeMaterial.
        for (int id : m_Assets)
            if (Object* object = FindObjectForInstanceID(id))
                DestroyObjectImmediate(object);
    }
    // A camera with a solid clear and a flare layer after it on its game
    // object.
    Camera& MakeFilteredCamera(Behaviour*& second)
    {
        Camera& camera = MakeCamera("Filtered");
        camera.SetClearFlags(Camera::kSolidColor);
        // Added after the camera component, which is the order the filter chain is expected to
        // follow.
        second = static_cast<Behaviour*>(AddComponentFromScript(*camera.GetGameObject(), "FlareLayer"));
        return camera;
    }
    // A complete device frame around the camera list's own rendering, so filters run by the path
    // the player uses and not by a direct call.
    static void RenderFrame()
    {
        GetGfxDevice().BeginFrame();
        GetCameraList().RenderOnScreenCameras();
        GetGfxDevice().EndFrame();
    }
    Material& MakeMaterial(const char* text)
    {
        Object* object = Object::CreateObjectByClassID(ClassID::Shader, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        Shader* shader = static_cast<Shader*>(object);
        EXPECT_TRUE(shader->SetScript(text));
        m_Assets.push_back(shader->GetInstanceID());
        Material* material = Material::CreateMaterial(shader, 0);
        // Materials go to the front and shaders to the back, so that teardown destroys a material
        // before the shader it uses. After two calls the list is material 2, material 1, shader 1,
        // shader 2.
        m_Assets.insert(m_Assets.begin(), material->GetInstanceID());
        return *material;
    }

    ImmediateRecordingDevice m_Device;
    std::vector<int> m_Assets;
};
} // namespace

TEST_F(ImageFilterTest, FiltersOnOneGameObjectRunInComponentOrderWhateverTheEnableOrder)
{
    struct Case
    {
        const char* name;
        bool cameraFirst;
        bool afterOpaque;
    };
    const Case cases[] = {
        {"camera enabled first, final chain", true, false},
        {"flare layer enabled first, final chain", false, false},
        {"flare layer enabled first, opaque chain", false, true},
    };
    // The chain under test differs per case, but the expected order does not: camera first, then
    // flare layer, even when the layer was added first.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        Behaviour* layer = nullptr;
        Camera& camera = MakeFilteredCamera(layer);
        if (c.cameraFirst)
            camera.AddImageFilter(Filter(camera, c.afterOpaque));
        camera.AddImageFilter(Filter(*layer, c.afterOpaque));
        if (!c.cameraFirst)
            camera.AddImageFilter(Filter(camera, c.afterOpaque));
        // A reference to the camera's own chain and not a copy, which is why the removal further
        // down shows in its size.
        const std::vector<ImageFilter>& chain =
            c.afterOpaque ? camera.GetImageFilters().GetOpaqueChain() : camera.GetImageFilters().GetFinalChain();
        ASSERT_EQ(2u, chain.size());
        EXPECT_EQ(&camera, chain[0].behaviour);
        EXPECT_EQ(layer, chain[1].behaviour);

        RenderFrame();
        ASSERT_EQ(2u, gCalls.size());
        EXPECT_EQ(&camera, gCalls[0].behaviour);
        EXPECT_EQ(layer, gCalls[1].behaviour);
        // The first filter's output is the second one's input.
        EXPECT_EQ(gCalls[0].destination, gCalls[1].source);

        // Removing takes the entry out of both chains.
        camera.RemoveImageFilter(&camera, &RecordFilter);
        EXPECT_EQ(1u, chain.size());
        EXPECT_EQ(layer, chain[0].behaviour);
        // The behaviours recorded here are about to be torn down with their game object, so the
        // next case must start without them.
        gCalls.clear();
        TearDown();
    }
}

TEST_F(ImageFilterTest, ASingleOpaqueFilterGetsTheOpaqueObjectsInTheFirstTexture)
{
    struct Case
    {
        const char* name;
        // Multisampled render textures and quality anti-aliasing 2: the
        // camera draws straight into the back buffer, which is grabbed.
        bool multisampled;
        int grabs;
        bool writesToScreen;
    };
    const Case cases[] = {
        {"drawn into the first texture", false, 0, false},
        {"drawn to the screen and grabbed", true, 1, true},
    };
    QualitySettings& quality = GetQualitySettings();
    // A copy by value, since each case replaces the whole list of levels.
    const std::vector<QualitySetting> savedLevels = quality.GetLevels();
    const int savedIndex = quality.GetCurrentIndex();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        GetGpuCaps().hasMultiSample = c.multisampled;
        QualitySetting level = QualitySettings::GetBuiltinLevel(0);
        level.antiAliasing = c.multisampled ? 2 : 0;
        // With a single level in the list, 0 is the one valid index.
        quality.GetLevels() = {level};
        quality.SetCurrentIndex(0);
        m_Device.ClearRecords();

        Behaviour* layer = nullptr;
        Camera& camera = MakeFilteredCamera(layer);
        // Replaces the solid colour clear that MakeFilteredCamera has set.
        camera.SetClearFlags(Camera::kDepthOnly);
        camera.AddImageFilter(Filter(camera, true));
        // With multisampling the camera needs no target of its own: it draws to the screen and the
        // first texture is filled by a grab.
        EXPECT_EQ(!c.multisampled, camera.NeedsImageFilterTarget());
        RenderFrame();
        ASSERT_EQ(1u, gCalls.size());
        const FilterCall& call = gCalls[0];
        ASSERT_NE(nullptr, call.source);
        EXPECT_EQ(kFilterSize, call.source->GetWidth());
        EXPECT_EQ(kFilterSize, call.source->GetHeight());
        EXPECT_NE(0, call.source->GetDepthFormat()) << "the first texture has depth";
        EXPECT_EQ(c.grabs, m_Device.CountCalls("GrabIntoRenderTexture"));
        if (c.writesToScreen)
        {
            // Null for both means that the filter writes straight to the back buffer.
            EXPECT_EQ(nullptr, call.destination);
            EXPECT_EQ(nullptr, call.active);
        }
        else
        {
            // The second texture, where the transparent objects follow.
            ASSERT_NE(nullptr, call.destination);
            EXPECT_NE(call.source, call.destination);
            EXPECT_EQ(0, call.destination->GetDepthFormat());
            EXPECT_EQ(call.destination, call.active);
        }
        gCalls.clear();
        TearDown();
    }
    // The levels go back before the index, because the saved index may lie beyond the one-level
    // list of the last case.
    quality.GetLevels() = savedLevels;
    quality.SetCurrentIndex(savedIndex);
    GetGpuCaps().hasMultiSample = false;
}

// With the textures called A and B, the three filters run A to B, B to A and A to the screen. Two
// textures are enough for a longer chain too, as a filter's source is free again once the next
// filter has read its output.
TEST_F(ImageFilterTest, ThreeFinalFiltersPingPongBetweenTwoTexturesIntoTheScreen)
{
    Behaviour* layer = nullptr;
    Camera& camera = MakeFilteredCamera(layer);
    Ardyn::GameObject& other = MakeGameObject("Other filters");
    // On a game object of its own, so the chain also has to take filters that do not sit beside
    // the camera.
    Behaviour* third = static_cast<Behaviour*>(AddComponentFromScript(other, "FlareLayer"));
    camera.AddImageFilter(Filter(camera, false));
    camera.AddImageFilter(Filter(*layer, false));
    camera.AddImageFilter(Filter(*third, false));
    TemporaryRenderTexturePool& pool = *GetTemporaryRenderTexturePool();
    const int takenBefore = pool.GetTakenCount();

    RenderFrame();
    ASSERT_EQ(3u, gCalls.size());
    // The camera drew into the first texture, which the chain starts from.
    const RenderTexture* first = gCalls[0].source;
    ASSERT_NE(nullptr, first);
    std::set<const RenderTexture*> used;
    for (size_t k = 0; k < gCalls.size(); ++k)
    {
        SCOPED_TRACE(k);
        if (k > 0)
        {
            EXPECT_EQ(gCalls[k - 1].destination, gCalls[k].source);
        }
        EXPECT_NE(gCalls[k].source, gCalls[k].destination);
        EXPECT_EQ(gCalls[k].destination, gCalls[k].active);
        // Sources alone are collected, which keeps the null destination of the last filter out of
        // the set: A, B, A leaves 2.
        used.insert(gCalls[k].source);
    }
    EXPECT_EQ(2u, used.size());
    // The second filter writes back into the texture the camera drew into.
    EXPECT_EQ(first, gCalls[1].destination);
    EXPECT_EQ(nullptr, gCalls[2].destination) << "the last filter draws to the screen";
    // Every texture of the frame went back to the pool.
    EXPECT_EQ(takenBefore, pool.GetTakenCount());
}

TEST_F(ImageFilterTest, BlitsDrawTheQuadForTheirPassesAndRefuseOthers)
{
    Material& material = MakeMaterial("Shader \"Blit\" { SubShader { Pass { } } }");
    Material& twoPasses = MakeMaterial("Shader \"Blit2\" { SubShader { Pass { } Pass { } } }");
    struct Case
    {
        Material* material;
        int pass;
        size_t quads;
        int errors;
    };
    // Pass -1 means all passes, so the two-pass shader yields 2 quads. An index past the end draws
    // nothing and logs one error: pass 1 is refused for the one-pass shader and accepted for the
    // other.
    const Case cases[] = {
        {&material, -1, 1, 0}, {&material, 0, 1, 0},  {&material, 5, 0, 1},
        {&material, 1, 0, 1},  {&twoPasses, -1, 2, 0}, {&twoPasses, 1, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pass);
        // A new log for each case, so errors of earlier cases are not counted again.
        CapturedLog log;
        m_Device.quads.clear();
        BlitWithMaterial(nullptr, nullptr, c.material, c.pass, true);
        EXPECT_EQ(c.quads, m_Device.quads.size());
        EXPECT_EQ(c.errors, log.Count("Invalid pass number for Graphics.Blit"));
    }
}

TEST_F(ImageFilterTest, AFlippedSourceIsDrawnUpright)
{
    // The shader declares _MainTex because the blit hands its source to the material under that
    // name, which is checked below.
    Material& material = MakeMaterial("Shader \"Blit\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } "
                                      "SubShader { Pass { } } }");
    Camera& camera = MakeCamera("Current");
    GetCameraList().SetCurrentCamera(&camera);
    RenderTexture* source = ImageFilters::GetFilterTexture(false, false, false, 1);
    ASSERT_NE(nullptr, source);
    struct Case
    {
        bool upright;
        float v[4];
    };
    // The v coordinates of the four corners in drawing order. A flipped source gets 1 - v at each
    // corner: 0, 1, 1, 0 becomes 1, 0, 0, 1.
    const Case cases[] = {
        {true, {0, 1, 1, 0}},
        {false, {1, 0, 0, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.upright);
        // The orientation is kept in the sign of the vertical texel size; negative marks a flipped
        // texture.
        source->CorrectVerticalTexelSize(c.upright);
        EXPECT_EQ(c.upright, source->GetTexelSizeY() > 0.0f);
        m_Device.quads.clear();
        BlitWithMaterial(source, nullptr, &material, -1, true);
        EXPECT_EQ(source, material.GetTexture(FastPropertyName("_MainTex")));
        ASSERT_EQ(1u, m_Device.quads.size());
        ASSERT_EQ(4u, m_Device.quads[0].size());
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c.v[i], m_Device.quads[0][size_t(i)].v) << i;
    }
    // The test asked for this texture itself, outside a frame, so it has to return it to the pool
    // itself.
    GetTemporaryRenderTexturePool()->ReleaseTemporary(source);
    GetCameraList().SetCurrentCamera(nullptr);
}
} // namespace CameraTests
