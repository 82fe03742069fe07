/*
 * Draws quads through the camera path on a headless GL device and checks what comes out: blended
 * colours, batch counts, hidden draws and scissor boxes. Each test opens a device for its GLES
 * version, makes a white camera, materials and quads, draws frames and compares pixels with values
 * worked out by hand. Tests that count draws switch dynamic batching off in the shared build
 * settings, so that one quad stands for one draw, and put the stored value back at the end. The
 * scissor test also swaps two entries of the GL function table for functions that record state and
 * pass the call on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Objects/DataOnlyComponents.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Camera/CameraTestEnvironment.h"
#include "Tests/Camera/RendererOnMesa.h"
#include "Tests/GfxDevice/HeadlessGL.h"

namespace CameraTests
{
namespace
{
// The scissor boxes and pixel positions further down are written for a window of 32 pixels a side;
// another size needs new tables there.
const int kSize = kRendererOnMesaSize;

class MeshRendererOnMesa : public RendererOnMesa
{
protected:
    Material& MakeSpriteMaterial()
    {
        // Checking the shader's name here makes a wrongly loaded shader fail by name and not just
        // as a puzzling pixel colour later.
        Material& material = MakeContentMaterial("Sprite-BlendVertexColor.shader");
        EXPECT_STREQ("lumo/BlendVertexColor", material.GetShader()->GetName());
        return material;
    }

    // A quad of half-size 0.5 at the position, in the colour, with the kit's
    // vertex layout (position, colour, uv).
    MeshRenderer& MakeQuad(const Vector3f& position, const ColorRGBAf& colour, Material& material)
    {
        // A mesh made by class id has no asset behind it, so the steps of a load are run by hand:
        // Reset for the defaults, then OnLoaded.
        Object* object = Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        object->OnLoaded(kOnLoadedCreatedOrCloned);
        Mesh& mesh = *static_cast<Mesh*>(object);
        m_Assets.push_back(mesh.GetInstanceID());
        const Vector3f corners[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
        const Vector2f uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const ColorRGBAf colours[4] = {colour, colour, colour, colour};
        // Two triangles share the diagonal from corner 0 to corner 2, and both run
        // counter-clockwise with x to the right and y up.
        const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
        mesh.SetVertices(corners, 4);
        mesh.SetColors(colours, 4);
        mesh.SetUV(0, uvs, 4);
        // The indices go in after the four vertices they name.
        EXPECT_TRUE(mesh.SetIndices(indices, 6, 0, kPrimitiveTriangles));
        return MakeMeshRenderer("Quad", position, &mesh, material);
    }

};

TEST_P(MeshRendererOnMesa, AVertexColouredQuadBlendsOverTheClearColour)
{
    HeadlessGL& gl = Open<HeadlessGL>(GetParam(), kSize, kSize);
    ASSERT_TRUE(gl.IsReady());
    BuiltinTexturesOnThisDevice textures;
    MakeWhiteCamera();
    Material& material = MakeSpriteMaterial();
    MakeQuad(Vector3f(0, 0, 0), ColorRGBAf(1, 0, 0, 0.5f), material);
    const std::vector<uint8_t> pixels = DrawFrame();
    ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
    const std::vector<int> centre = At(pixels, 0, 0);
    // Red at alpha 0.5 over white: red is 0.5 * 1 + 0.5 * 1 = 1, so 255; green and blue are 0.5 *
    // 0 + 0.5 * 1 = 0.5, so about 127. The tolerance of 2 takes up rounding.
    EXPECT_NEAR(255, centre[0], 2);
    EXPECT_NEAR(127, centre[1], 2);
    EXPECT_NEAR(127, centre[2], 2);
    // The quad ends at 0.5 on both axes, so 0.9 must still show the untouched clear colour.
    const std::vector<int> outside = At(pixels, 0.9f, 0.9f);
    EXPECT_EQ((std::vector<int>{255, 255, 255}), outside);
}

TEST_P(MeshRendererOnMesa, TwoQuadsInOneDynamicBatchLookAsWhenDrawnOneByOne)
{
    HeadlessGL& gl = Open<HeadlessGL>(GetParam(), kSize, kSize);
    ASSERT_TRUE(gl.IsReady());
    BuiltinTexturesOnThisDevice textures;
    MakeWhiteCamera();
    Material& material = MakeSpriteMaterial();
    // Overlapping, so the blend order shows too.
    MakeQuad(Vector3f(-0.25f, 0, 1), ColorRGBAf(1, 0, 0, 0.5f), material);
    MakeQuad(Vector3f(0.25f, 0.1f, 0), ColorRGBAf(0, 0, 1, 0.5f), material);

    BuildSettings& settings = *GetBuildSettingsPtr();
    const bool stored = settings.enableDynamicBatching;
    // The same scene is drawn twice, batched and then one by one, so that the second picture
    // serves as the reference for the first.
    settings.enableDynamicBatching = true;
    const std::vector<uint8_t> batched = DrawFrame();
    // The count is copied before the second DrawFrame, which leaves its own count in the same
    // member.
    const int batches = m_Batches;
    settings.enableDynamicBatching = false;
    const std::vector<uint8_t> alone = DrawFrame();
    const int aloneBatches = m_Batches;
    // The setting goes back before the assertions below, as a failing ASSERT leaves the test at
    // once and would carry the change into later tests.
    settings.enableDynamicBatching = stored;
    ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
    EXPECT_EQ(1, batches);
    EXPECT_EQ(0, aloneBatches);

    ASSERT_EQ(batched.size(), alone.size());
    int differing = 0;
    // Every fourth byte is alpha and is left out; a colour byte may differ by one level, since the
    // two paths may round differently.
    for (size_t i = 0; i < batched.size(); ++i)
        if (i % 4 != 3 && std::abs(int(batched[i]) - int(alone[i])) > 1)
            ++differing;
    EXPECT_EQ(0, differing);
    // The overlap: blue over red over white.
    const std::vector<int> overlap = At(batched, 0, 0.05f);
    // Red over white gives (1, 0.5, 0.5); blue at alpha 0.5 over that gives (0.5, 0.25, 0.75),
    // about 127, 63 and 191. The opposite order would give 191, 63 and 127, so these values also
    // prove that red was drawn first.
    EXPECT_NEAR(127, overlap[0], 2);
    EXPECT_NEAR(63, overlap[1], 2);
    EXPECT_NEAR(191, overlap[2], 2);
}

// Under an orthographic camera, a quad drawn after others without blending
// paints over them: what it hides entirely is not drawn, what shows is.
TEST_P(MeshRendererOnMesa, WhatALaterOpaqueQuadPaintsOverEntirelyIsNotDrawn)
{
    HeadlessGL& gl = Open<HeadlessGL>(GetParam(), kSize, kSize);
    ASSERT_TRUE(gl.IsReady());
    BuiltinTexturesOnThisDevice textures;
    MakeWhiteCamera();
    Material& blended = MakeSpriteMaterial();
    Material& opaqueRed = MakeOpaqueSpriteMaterial(ColorRGBAf(1, 0, 0, 1));
    Material& opaqueGreen = MakeOpaqueSpriteMaterial(ColorRGBAf(0, 1, 0, 1));
    BuildSettings& settings = *GetBuildSettingsPtr();
    const bool stored = settings.enableDynamicBatching;
    // With batching on, several quads could share a draw call, and the call count below would no
    // longer tell which quads were left out.
    settings.enableDynamicBatching = false;

    struct Quad
    {
        // The centre, the size and a turn about z. MakeQuad's quad has a side of 1, so the scale
        // set from width and height is the size in world units.
        float x, y, width, height, degrees;
        bool blends;
        int order;
    };
    // Covers are checked together and against the view's edges. Side by side, the green quads span
    // -0.65 to 0.05 and -0.05 to 0.65, which hides a red one from -0.5 to 0.5; moved to -0.4 and
    // 0.4 they leave -0.05 to 0.05 open. The 4 x 4 red quad reaches past a 2.2 cover, but only
    // outside the view of -1 to 1, so it still counts as hidden.
    const struct
    {
        const char* what;
        // The red quad at the back (sorting order 0), then the green ones.
        Quad back;
        std::vector<Quad> over;
        bool backDrawn;
        // Where the red shows, when it is drawn.
        float redX, redY;
    } cases[] = {
        {"one quad over all of it", {0, 0, 1, 1, 0, true, 0}, {{0, 0, 1.2f, 1.2f, 0, false, 1}}, false, 0, 0},
        {"two quads side by side over it", {0, 0, 1, 1, 0, true, 0},
         {{-0.3f, 0, 0.7f, 1.2f, 0, false, 1}, {0.3f, 0, 0.7f, 1.2f, 0, false, 2}}, false, 0, 0},
        {"a quad over all of it that shows, the part beyond the view aside", {0, 0, 4, 4, 0, true, 0},
         {{0, 0, 2.2f, 2.2f, 0, false, 1}}, false, 0, 0},
        {"a quad over part of it", {0, 0, 1, 1, 0, true, 0}, {{0.3f, 0, 1, 1.2f, 0, false, 1}}, true, -0.4f, 0},
        {"two quads with a gap between them", {0, 0, 1, 1, 0, true, 0},
         {{-0.4f, 0, 0.7f, 1.2f, 0, false, 1}, {0.4f, 0, 0.7f, 1.2f, 0, false, 2}}, true, 0, 0},
        {"a blended quad over all of it", {0, 0, 1, 1, 0, true, 0}, {{0, 0, 1.2f, 1.2f, 0, true, 1}}, true, 2, 2},
        {"a turned quad over all of it", {0, 0, 0.5f, 0.5f, 0, true, 0}, {{0, 0, 1.5f, 1.5f, 10, false, 1}}, true,
         2, 2},
        {"an opaque quad behind it", {0, 0, 1, 1, 0, true, 0}, {{0, 0, 1.2f, 1.2f, 0, false, -1}}, true, 0, 0},
        {"an opaque red quad under an opaque one", {0, 0, 1, 1, 0, false, 0}, {{0, 0, 1.2f, 1.2f, 0, false, 1}},
         false, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<MeshRenderer*> quads;
        auto make = [&](const Quad& q, const ColorRGBAf& colour) {
            // The opaque materials carry a colour of their own, so the material has to match the
            // vertex colour asked for.
            Material& opaque = colour.r > 0 ? opaqueRed : opaqueGreen;
            MeshRenderer& renderer = MakeQuad(Vector3f(q.x, q.y, 0), colour, q.blends ? blended : opaque);
            Transform& transform = *renderer.GetGameObject()->QueryComponent<Transform>();
            transform.SetLocalScale(Vector3f(q.width, q.height, 1));
            // A quaternion takes half the angle in radians, hence 360 in place of 180: 10 degrees
            // become about 0.0873. Zero degrees give (0, 0, 0, 1), no turn.
            const float half = q.degrees * 3.14159265f / 360.0f;
            transform.SetLocalRotation(Quaternionf(0, 0, std::sin(half), std::cos(half)));
            renderer.SetSortingOrder(int16_t(q.order));
            quads.push_back(&renderer);
        };
        make(c.back, ColorRGBAf(1, 0, 0, 1));
        for (const Quad& q : c.over)
            make(q, ColorRGBAf(0, 1, 0, 1));
        GfxDevice& device = GetGfxDevice();
        device.BeginFrame();
        // Counting starts from zero after BeginFrame and is read before EndFrame, so that calls
        // holds the camera's draws of this frame.
        device.GetFrameStats().ResetFrame();
        GetCameraList().RenderOnScreenCameras();
        const int calls = device.GetFrameStats().GetDrawStats().calls;
        device.EndFrame();
        const std::vector<uint8_t> pixels = ReadScreen(device, kSize, kSize);
        ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
        // Each cover is expected to be drawn, plus the red quad where something of it must be
        // kept. Two covers hiding it make 2 calls; two covers with a gap make 3.
        EXPECT_EQ(int(c.over.size()) + (c.backDrawn ? 1 : 0), calls);
        // A redX of 2 lies outside the view and means that there is no red to look for: the
        // blended or turned cover hides the red quad in the picture, yet the quad must still be
        // drawn.
        if (c.backDrawn && c.redX <= 1)
        {
            EXPECT_EQ((std::vector<int>{255, 0, 0}), At(pixels, c.redX, c.redY));
        }
        // The next case shares this scene, so quads left behind would be drawn and counted there
        // too.
        for (MeshRenderer* renderer : quads)
            DestroyObjectImmediate(renderer->GetGameObject());
    }
    settings.enableDynamicBatching = stored;
}

// The scissor test in force at each draw the device sends to GL.
struct DrawScissor
{
    bool on;
    // x, y, width and height in window pixels, counted from the lower left corner as GL reports
    // them.
    int box[4];
};
// Global, because the GL table holds plain function pointers, which cannot carry a recorder object
// along.
std::vector<DrawScissor> gDrawScissors;
// The real entry points, null until the test stores them; the recording functions call through
// them, so they must be set before the table is changed.
void (*gRealDrawElements)(GLenum, GLsizei, GLenum, const void*) = nullptr;
void (*gRealDrawArrays)(GLenum, GLint, GLsizei) = nullptr;

void NoteDrawScissor()
{
    // The state is asked of GL itself, so the record shows what applies to the draw and not what
    // the device believes it has set.
    DrawScissor draw = {};
    GLint on = 0;
    gGL.GetIntegerv(GL_SCISSOR_TEST, &on);
    draw.on = on != 0;
    gGL.GetIntegerv(GL_SCISSOR_BOX, draw.box);
    gDrawScissors.push_back(draw);
}

void RecordingDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    NoteDrawScissor();
    gRealDrawElements(mode, count, type, indices);
}

void RecordingDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    NoteDrawScissor();
    gRealDrawArrays(mode, first, count);
}

// A draw partly painted over by later opaque quads is rasterised only where
// it shows: once within each rectangle of what shows (a scissor on the
// view's pixels); the picture is the same, the pixels beside the covers keep
// its colour.
TEST_P(MeshRendererOnMesa, ADrawPartlyPaintedOverByLaterOpaqueQuadsIsScissoredToWhatShows)
{
    HeadlessGL& gl = Open<HeadlessGL>(GetParam(), kSize, kSize);
    ASSERT_TRUE(gl.IsReady());
    BuiltinTexturesOnThisDevice textures;
    Camera& camera = MakeWhiteCamera();
    Material& blended = MakeSpriteMaterial();
    Material& background = MakeContentMaterial("Unlit-VertexColor.shader");
    Material& opaque = MakeOpaqueSpriteMaterial(ColorRGBAf(0, 1, 0, 1));
    BuildSettings& settings = *GetBuildSettingsPtr();
    const bool stored = settings.enableDynamicBatching;
    // Draws are matched with the expected boxes by position, which needs each quad drawn by
    // itself.
    settings.enableDynamicBatching = false;

    struct Quad
    {
        float x, y, width, height;
        int order;
    };
    // The view is 32 x 32 pixels over -1 … 1 (16 pixels a unit), or its
    // upper right quarter (16 x 16 pixels from (16, 16)).
    const struct
    {
        // A unit position p falls on pixel (p + 1) * 16. The cover centred on x 0.08125 with width
        // 2.0375 starts at -0.9375, so at column 1, and leaves column 0 free: the box {0, 0, 1,
        // 16}. In the quarter view a unit is 8 pixels from 16 on, so a cover ending at 0 ends at
        // row 24.
        const char* what;
        bool backIsBackground;
        bool quarterView;
        std::vector<Quad> over;
        // Each draw's scissor box (x, y, width, height) in drawing order, or
        // none; the red quad is drawn first unless a cover goes before it.
        std::vector<std::vector<int>> boxes;
        // A pixel (column, row) of the window that shows red, and one green.
        int red[2], green[2];
    } cases[] = {
        {"a cover of the lower half", false, false, {{0, -0.5f, 2.2f, 1, 1}}, {{0, 16, 32, 16}, {}}, {5, 16}, {5, 15}},
        {"covers of the left quarter and the top quarter", false, false,
         {{-0.75f, 0, 0.5f, 2.2f, 1}, {0, 0.75f, 2.2f, 0.5f, 2}},
         {{8, 0, 24, 24}, {0, 0, 8, 24}, {}},
         {8, 23},
         {7, 23}},
        {"a cover of the lower half but its first column: drawn in two rectangles", false, false,
         {{0.08125f, -0.5f, 2.0375f, 1, 1}}, {{0, 16, 32, 16}, {0, 0, 1, 16}, {}}, {0, 5}, {1, 5}},
        {"a blended back layer of the opaque list under a cover of the lower half", true, false,
         {{0, -0.5f, 2.2f, 1, 1}}, {{0, 16, 32, 16}, {}}, {20, 16}, {20, 15}},
        {"a cover in the middle: drawn in the four rectangles around it", false, false, {{0, 0, 1, 1, 1}},
         {{0, 0, 32, 8}, {0, 24, 32, 8}, {0, 8, 8, 16}, {24, 8, 8, 16}, {}}, {7, 16}, {8, 16}},
        {"covers that leave many rectangles reaching every side: drawn whole", false, false,
         {{0, 0, 1, 1, 1}, {0, -0.75f, 0.5f, 0.25f, 2}}, {{}, {}, {}}, {16, 1}, {16, 2}},
        {"a cover of the lower half drawn before it", false, false, {{0, -0.5f, 2.2f, 1, -1}}, {{}, {}},
         {5, 15}, {-1, -1}},
        {"a cover of the lower half in a quarter view", false, true, {{0, -0.5f, 2.2f, 1, 1}},
         {{16, 24, 16, 8}, {}}, {20, 24}, {20, 23}},
    };
    // The real functions are stored first, then replaced; the other way round the recorders would
    // call themselves without end.
    gRealDrawElements = gGL.DrawElements;
    gRealDrawArrays = gGL.DrawArrays;
    gGL.DrawElements = RecordingDrawElements;
    gGL.DrawArrays = RecordingDrawArrays;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The camera is shared by the cases, so each one sets its view anew, the whole window
        // included.
        camera.SetNormalizedViewportRect(c.quarterView ? Rectf(0.5f, 0.5f, 0.5f, 0.5f) : Rectf(0, 0, 1, 1));
        std::vector<MeshRenderer*> quads;
        auto make = [&](const Quad& q, const ColorRGBAf& colour, Material& material) {
            MeshRenderer& renderer = MakeQuad(Vector3f(q.x, q.y, 0), colour, material);
            renderer.GetGameObject()->QueryComponent<Transform>()->SetLocalScale(Vector3f(q.width, q.height, 1));
            renderer.SetSortingOrder(int16_t(q.order));
            quads.push_back(&renderer);
        };
        make({0, 0, 2, 2, 0}, ColorRGBAf(1, 0, 0, 1), c.backIsBackground ? background : blended);
        for (const Quad& q : c.over)
            make(q, ColorRGBAf(0, 1, 0, 1), opaque);
        // Emptied just before the frame, so that the list holds the draws of this case and no
        // earlier ones.
        gDrawScissors.clear();
        const std::vector<uint8_t> pixels = DrawFrame();
        ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
        // A draw split over several rectangles appears once for each. The sizes must agree before
        // the loop below uses one index for both lists.
        ASSERT_EQ(c.boxes.size(), gDrawScissors.size());
        for (size_t i = 0; i < gDrawScissors.size(); ++i)
        {
            SCOPED_TRACE(i);
            const DrawScissor& draw = gDrawScissors[i];
            EXPECT_EQ(!c.boxes[i].empty(), draw.on);
            if (draw.on)
            {
                EXPECT_EQ(c.boxes[i], (std::vector<int>(draw.box, draw.box + 4)));
            }
        }
        // Four bytes a pixel, rows from the bottom up like the scissor boxes: column 5, row 16
        // starts at byte (16 * 32 + 5) * 4 = 2068.
        auto pixel = [&](const int at[2]) {
            const uint8_t* p = &pixels[size_t((at[1] * kSize + at[0]) * 4)];
            return std::vector<int>{p[0], p[1], p[2]};
        };
        EXPECT_EQ((std::vector<int>{255, 0, 0}), pixel(c.red));
        // A negative column marks the case without green: the cover was drawn first and the red
        // quad then painted over all of it.
        if (c.green[0] >= 0)
        {
            EXPECT_EQ((std::vector<int>{0, 255, 0}), pixel(c.green));
        }
        for (MeshRenderer* renderer : quads)
            DestroyObjectImmediate(renderer->GetGameObject());
    }
    // Without this, later draws would still run through the recorders.
    gGL.DrawElements = gRealDrawElements;
    gGL.DrawArrays = gRealDrawArrays;
    settings.enableDynamicBatching = stored;
}

// The parameter reaches Open as the GLES version, so every test above runs once on each; the
// function gives the two runs readable names.
INSTANTIATE_TEST_SUITE_P(BothDevices, MeshRendererOnMesa, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == 2 ? "GLES20" : "GLES30";
                         });
} // namespace
} // namespace CameraTests
