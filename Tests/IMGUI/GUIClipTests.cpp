/*
 * Checks how nested GUI clips convert between absolute and local coordinates, and how the clip
 * reaches the graphics device. The GUIClip cases drive a clip state by hand: BeginOnGUI leaves a
 * base record, Push and SetMatrix rewrite the event's mouse values in place, and EndOnGUI puts the
 * absolute ones back. The repaint case follows the clip into the device's viewport and projection.
 * The matrix cases check the mapping from a clip rectangle to texture coordinates.
 */
#include <gtest/gtest.h>

#include "Runtime/Camera/GUIDeviceSetup.h"
#include "Runtime/Camera/RenderingModule.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/IMGUI/GUIClipTexture.h"
#include "Runtime/Player/InputEvent.h"
#include "Runtime/Player/ScreenManager.h"
#include "Tests/GfxDevice/GLCallRecorder.h"
#include "Tests/GfxDevice/HeadlessGL.h"
#include "Tests/Support/CapturedLog.h"

namespace
{
InputEvent MouseAt(uint32_t type, float x, float y, float dx = 0, float dy = 0)
{
    InputEvent event;
    event.type = type;
    event.mousePosition[0] = x;
    event.mousePosition[1] = y;
    event.delta[0] = dx;
    event.delta[1] = dy;
    return event;
}

void ExpectRect(const Rectf& actual, const Rectf& expected, const char* what)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
    EXPECT_FLOAT_EQ(actual.width, expected.width) << what;
    EXPECT_FLOAT_EQ(actual.height, expected.height) << what;
}

const Vector2f kNoOffset(0, 0);

TEST(GUIClip, ARectanglePartlyLeftOfItsGroupKeepsLocalZeroOnItsOwnEdge)
{
    GUIClipState clip;
    InputEvent event = MouseAt(InputEvent::kMouseDown, 50, 40, 4, 2);
    clip.BeginOnGUI(event);
    clip.Push(event, Rectf(10, 10, 200, 100), kNoOffset, kNoOffset, false);
    // In absolute terms this spans x from -20 to 80. The parent starts at 10, so 70 of the 100
    // units stay visible, and the 30 cut off are kept as a scroll offset of -30.
    clip.Push(event, Rectf(-30, 0, 100, 50), kNoOffset, kNoOffset, false);
    const GUIClipRecord& top = clip.GetStack().back();
    ExpectRect(top.physicalRect, Rectf(10, 10, 70, 50), "physical");
    EXPECT_FLOAT_EQ(top.scrollOffset.x, -30);
    EXPECT_FLOAT_EQ(top.scrollOffset.y, 0);
    // The same area in local coordinates: local 0 lies at absolute -20, so the visible part starts
    // at 10 - (-20) = 30.
    ExpectRect(clip.GetVisibleRect(), Rectf(30, 0, 70, 50), "visible");
    const Vector2f edge = clip.Unclip(Vector2f(0, 0));
    EXPECT_FLOAT_EQ(edge.x, -20) << "local 0 is the rectangle's own left edge: 10 + (-30)";
    EXPECT_FLOAT_EQ(edge.y, 10);
    // The mouse in local coordinates, and its delta recomputed there.
    EXPECT_FLOAT_EQ(event.mousePosition[0], 70);
    // Local zero is at absolute (-20, 10), so the mouse at (50, 40) becomes (70, 30).
    EXPECT_FLOAT_EQ(event.mousePosition[1], 30);
    // A delta is the difference of two positions, so moving the origin leaves it at 4; only a
    // scaling matrix would change it.
    EXPECT_FLOAT_EQ(event.delta[0], 4);
    EXPECT_TRUE(clip.IsMouseInside());

    // Completely outside its parent: width and height 0, never negative.
    clip.Push(event, Rectf(500, 500, 10, 10), kNoOffset, kNoOffset, false);
    // The position is still the parent's local origin plus the rectangle's own: -20 + 500 = 480
    // and 10 + 500 = 510. Only the size collapses.
    ExpectRect(clip.GetStack().back().physicalRect, Rectf(480, 510, 0, 0), "outside");
    EXPECT_FALSE(clip.IsMouseInside());

    // Three pops for three pushes, so that EndOnGUI finds just the base record.
    clip.Pop(event);
    clip.Pop(event);
    clip.Pop(event);
    clip.EndOnGUI(event);
    EXPECT_FLOAT_EQ(event.mousePosition[0], 50) << "the scope's end puts the absolute values back";
    EXPECT_FLOAT_EQ(event.delta[1], 2);
}

TEST(GUIClip, UnbalancedStacksAreReportedOnceAndMended)
{
    GUIClipState clip;
    InputEvent event = MouseAt(InputEvent::kRepaint, 0, 0);
    CapturedLog log;
    clip.BeginOnGUI(event);
    clip.Pop(event);
    EXPECT_EQ(log.Count("Invalid GUIClip stack popping"), 1);
    EXPECT_EQ(clip.GetStack().size(), 1u) << "the base record stays";

    clip.Push(event, Rectf(0, 0, 10, 10), kNoOffset, kNoOffset, false);
    clip.EndOnGUI(event);
    EXPECT_EQ(log.Count("You are pushing more GUIClips than you are popping"), 1);
    EXPECT_EQ(clip.GetStack().size(), 1u) << "the top record is removed";

    // Events GUI code may leave early report nothing.
    clip.BeginOnGUI(event);
    clip.Push(event, Rectf(0, 0, 10, 10), kNoOffset, kNoOffset, false);
    // The type changes after the push, so it is the type at the scope's end that decides whether
    // the leftover record is reported.
    event.type = InputEvent::kUsed;
    // The message from the scope before also contains "GUIClips" and would be counted below.
    log.Clear();
    clip.EndOnGUI(event);
    EXPECT_EQ(log.Count("GUIClips"), 0);

    // Unlike EndOnGUI, this leaves not even the base record, which is why the next push is
    // refused.
    clip.EndThroughException();
    clip.Push(event, Rectf(0, 0, 10, 10), kNoOffset, kNoOffset, false);
    EXPECT_EQ(log.Count("GUIClip pushing empty stack not allowed."), 1);
    EXPECT_EQ(clip.Clip(Vector2f(5, 5)).x, 0) << "an empty stack converts to (0, 0)";
}

TEST(GUIClip, AMatrixWithoutInverseIsRefusedAndTheOldOneStays)
{
    GUIClipState clip;
    InputEvent event = MouseAt(InputEvent::kMouseDown, 20, 10);
    clip.BeginOnGUI(event);
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2, 2, 1));
    clip.SetMatrix(event, scale);
    // The mouse goes through the inverse of the matrix: 20 / 2 = 10. This is why a matrix has to
    // be invertible.
    EXPECT_FLOAT_EQ(event.mousePosition[0], 10) << "the mouse in the scaled GUI's coordinates";

    Matrix4x4f flat;
    // A zero on Z alone makes the determinant 0, although x and y could still be converted.
    flat.SetScale(Vector3f(1, 1, 0));
    CapturedLog log;
    clip.SetMatrix(event, flat);
    EXPECT_EQ(log.Count("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did "
                        "you scale by 0 on Z-axis?"),
              1);
    // The scale by 2 is still in force, so local x 10 converts back to 20.
    EXPECT_FLOAT_EQ(clip.GetMatrix()[0], 2);
    EXPECT_FLOAT_EQ(clip.Unclip(Vector2f(10, 5)).x, 20);
}

TEST(GUIClip, AScrollWheelKeepsItsDelta)
{
    for (uint32_t type : {uint32_t(InputEvent::kScrollWheel), uint32_t(InputEvent::kMouseDrag)})
    {
        GUIClipState clip;
        InputEvent event = MouseAt(type, 50, 50, 0, 3);
        clip.BeginOnGUI(event);
        Matrix4x4f scale;
        scale.SetScale(Vector3f(3, 3, 1));
        clip.SetMatrix(event, scale);
        // A drag's delta is a distance on screen and shrinks with the scale, 3 / 3 = 1. A wheel's
        // delta is an amount of scrolling, not a distance, and stays 3.
        EXPECT_FLOAT_EQ(event.delta[1], type == InputEvent::kScrollWheel ? 3.0f : 1.0f) << "type " << type;
    }
}

TEST(GUIClip, ARepaintPointsTheDeviceAtTheClip)
{
    HeadlessGL gl(3, 640, 480);
    if (!gl.IsReady())
        GTEST_SKIP() << "no OpenGL ES context through EGL";
    InitializeScreenManager();
    ScreenManager& screen = GetScreenManager();
    screen.SetScreenSize(640, 480);
    // The setup is global and is taken out again at the end of the test. Without it the clip state
    // has no route to the device.
    InstallRenderingGUIDeviceSetup();

    GLCallRecorder recorder;
    GUIClipState clip;
    InputEvent event = MouseAt(InputEvent::kRepaint, 0, 0);
    clip.BeginOnGUI(event);
    clip.Push(event, Rectf(10, 10, 200, 100), kNoOffset, kNoOffset, false);
    clip.Push(event, Rectf(-30, 0, 100, 50), kNoOffset, kNoOffset, false);
    EXPECT_GE(recorder.Count("glViewport"), 1) << recorder.Text();
    int viewport[4];
    gl.Device().GetViewport(viewport);
    // The viewport keeps the full screen size although the clip is only 70 by 50; the projection
    // carries the clip's offset.
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(viewport[3], 480);
    ExpectRect(GetGUIClipRect(), Rectf(30, 0, 70, 50), "the GUI materials' clip");

    // Local coordinates map one to one onto pixels, y downwards: local
    // (30, 0) is the clip's top-left pixel (10, 10), local (100, 50) its
    // bottom-right (80, 60).
    const Matrix4x4f& projection = gl.Device().GetProjectionMatrix();
    struct Case
    {
        Vector2f local;
        Vector2f pixel;
    } cases[] = {{{30, 0}, {10, 10}}, {{100, 50}, {80, 60}}, {{65, 25}, {45, 35}}};
    for (const Case& c : cases)
    {
        // Clip space runs from -1 to 1 with y upwards, so y is flipped on the way to pixels. Local
        // (65, 25) should land on pixel (45, 35), which is x = 2 * 45 / 640 - 1, about -0.859.
        const Vector3f clipSpace = projection.MultiplyPoint3(Vector3f(c.local.x, c.local.y, 0));
        EXPECT_NEAR((clipSpace.x + 1) * 0.5f * 640, c.pixel.x, 1e-3) << c.local.x;
        EXPECT_NEAR((1 - clipSpace.y) * 0.5f * 480, c.pixel.y, 1e-3) << c.local.y;
    }
    // Both clips are still pushed, so the whole stack is dropped instead of popped one by one.
    clip.EndThroughException();
    SetGUIDeviceSetup(nullptr);
}
} // namespace

TEST(GUIClipMatrix, TheClipRectangleMapsOntoTheClipTexturesInterior)
{
    // Each axis maps to 0.0625 + 0.875 * (position / size), which leaves a border of 1/16 on each
    // side: x 50 of 100 gives 0.0625 + 0.4375 = 0.5. The input z has no effect, as 7 and -3 both
    // come out as 1.
    const Matrix4x4f matrix = ComputeGUIClipMatrix(Rectf(0, 0, 100, 50));
    const Vector3f corner = matrix.MultiplyPoint3(Vector3f(0, 0, 7));
    EXPECT_FLOAT_EQ(0.0625f, corner.x);
    EXPECT_FLOAT_EQ(0.0625f, corner.y);
    EXPECT_FLOAT_EQ(1.0f, corner.z);
    const Vector3f far = matrix.MultiplyPoint3(Vector3f(100, 50, -3));
    EXPECT_FLOAT_EQ(0.9375f, far.x);
    EXPECT_FLOAT_EQ(0.9375f, far.y);
    EXPECT_FLOAT_EQ(1.0f, far.z);
    const Vector3f middle = matrix.MultiplyPoint3(Vector3f(50, 25, 0));
    EXPECT_FLOAT_EQ(0.5f, middle.x);
    EXPECT_FLOAT_EQ(0.5f, middle.y);
    // An offset rectangle: its own corner maps to the interior's start.
    const Vector3f offset = ComputeGUIClipMatrix(Rectf(30, 10, 70, 40)).MultiplyPoint3(Vector3f(30, 10, 0));
    EXPECT_FLOAT_EQ(0.0625f, offset.x);
    EXPECT_FLOAT_EQ(0.0625f, offset.y);
}

TEST(GUIClipMatrix, ARectangleWithoutAreaMapsEverythingOntoTheBorder)
{
    // One side without extent is enough to collapse both axes: the first rectangle still has a
    // height of 50, the second a width of 50. Dividing by such a size would give infinite or
    // mirrored coordinates.
    for (const Rectf& rect : {Rectf(10, 10, 0, 50), Rectf(10, 10, 50, -1)})
    {
        const Matrix4x4f matrix = ComputeGUIClipMatrix(rect);
        for (const Vector3f& point : {Vector3f(10, 10, 0), Vector3f(35, 30, 0), Vector3f(-1000, 1e6f, 0)})
        {
            const Vector3f mapped = matrix.MultiplyPoint3(point);
            // Zero lies outside the interior, which starts at 0.0625, so even the rectangle's own
            // corner (10, 10) falls on the border.
            EXPECT_EQ(0.0f, mapped.x);
            EXPECT_EQ(0.0f, mapped.y);
            EXPECT_EQ(1.0f, mapped.z);
        }
    }
}

TEST(GUIClipMatrix, SettingTheClipRectangleSetsTheDevicesMatrix)
{
    int index = -1;
    // The lookup fills in the index used below, so the test stops here if the name is not found.
    ASSERT_TRUE(FindBuiltinMatrix("_GUIClipTextureMatrix", index));
    SetGUIClipRect(Rectf(0, 0, 100, 50));
    // This refers to the device's own values, so the comparison has to come before the clip
    // rectangle is set again.
    const Matrix4x4f& stored = GetGfxDevice().GetBuiltinParamValues().GetMatrixParam(index);
    const Matrix4x4f expected = ComputeGUIClipMatrix(Rectf(0, 0, 100, 50));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(expected.m_Data[i], stored.m_Data[i]) << i;
    // The clip rectangle outlives the test, so it is put to one without area instead of leaving
    // 100 by 50 for later tests.
    SetGUIClipRect(Rectf(0, 0, 0, 0));
}
