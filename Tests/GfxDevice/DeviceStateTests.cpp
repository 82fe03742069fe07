/*
 * Drives the graphics device through its public state setters on ES 3.0 and ES 2.0 and checks what
 * reaches GL. Descriptions are turned into shared state objects by the Create calls, and the Set
 * calls compare them with what is current and send only differences. The tests look at this from
 * two sides: a recorder counts the GL calls issued, and GetInt reads back what GL holds. Several
 * tests cover moments when that comparison must not skip a call, such as after a clear or after
 * InvalidateState. The last two cover the note that a draw needed depth or stencil the back buffer
 * lacks, and the logging of driver errors.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Tests/GfxDevice/DrawState.h"
#include "Tests/GfxDevice/GLCallRecorder.h"
#include "Tests/GfxDevice/HeadlessGL.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Tests/Support/EngineLogCapture.h"

namespace
{
// The parameter is the ES major version, 3 or 2, and goes straight to HeadlessGL. Each test gets a
// new context, so no device state carries over from one to the next.
class DeviceState : public testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        m_GL = std::make_unique<HeadlessGL>(GetParam());
        ASSERT_TRUE(m_GL->IsReady());
    }
    GfxDevice& Device() { return m_GL->Device(); }

    std::unique_ptr<HeadlessGL> m_GL;
};

// Gives the test name suffix. gtest wants these unique and made of letters, digits and
// underscores, so a further API value needs its own name here.
std::string ApiName(const testing::TestParamInfo<int>& info)
{
    return info.param == 3 ? "ES30" : "ES20";
}

// Only for names with a single value: GL writes as many integers as the name has, and GL_VIEWPORT
// would write four into one. GL leaves the variable alone when it rejects the name, so the result
// is then 0.
GLint GetInt(GLenum name)
{
    GLint value = 0;
    gGL.GetIntegerv(name, &value);
    return value;
}
} // namespace

// Sharing matters because the setters can then recognise an unchanged state by its object. Each
// pair below differs in one field, which must be enough to give another object.
TEST_P(DeviceState, EqualDescriptionsGiveOneStateObject)
{
    GfxBlendState alphaBlend;
    alphaBlend.srcBlend = alphaBlend.srcBlendAlpha = kBlendSrcAlpha;
    alphaBlend.dstBlend = alphaBlend.dstBlendAlpha = kBlendOneMinusSrcAlpha;
    // Copied so that only the colour destination factor differs; the alpha factors stay equal.
    GfxBlendState additive = alphaBlend;
    additive.dstBlend = kBlendOne;
    EXPECT_EQ(Device().CreateBlendState(alphaBlend), Device().CreateBlendState(alphaBlend));
    EXPECT_NE(Device().CreateBlendState(alphaBlend), Device().CreateBlendState(additive));

    GfxDepthState depth, noWrite;
    noWrite.depthWrite = 0;
    EXPECT_EQ(Device().CreateDepthState(depth), Device().CreateDepthState(depth));
    EXPECT_NE(Device().CreateDepthState(depth), Device().CreateDepthState(noWrite));

    GfxStencilState stencil, other;
    // Changes the back face only, so a lookup that ignored the back-face fields would fail here.
    other.stencilFuncBack = kFuncEqual;
    EXPECT_EQ(Device().CreateStencilState(stencil), Device().CreateStencilState(stencil));
    EXPECT_NE(Device().CreateStencilState(stencil), Device().CreateStencilState(other));

    GfxRasterState raster, biased;
    biased.depthBias = 2;
    EXPECT_EQ(Device().CreateRasterState(raster), Device().CreateRasterState(raster));
    EXPECT_NE(Device().CreateRasterState(raster), Device().CreateRasterState(biased));
}

TEST_P(DeviceState, UnchangedStateIssuesNoGLCall)
{
    GfxBlendState blendDesc;
    blendDesc.srcBlend = kBlendSrcAlpha;
    blendDesc.dstBlend = kBlendOneMinusSrcAlpha;
    GfxDepthState depthDesc;
    depthDesc.depthFunc = kFuncLess;
    GfxStencilState stencilDesc;
    stencilDesc.stencilEnable = 1;
    GfxRasterState rasterDesc;
    DeviceBlendState* blend = Device().CreateBlendState(blendDesc);
    DeviceDepthState* depth = Device().CreateDepthState(depthDesc);
    DeviceStencilState* stencil = Device().CreateStencilState(stencilDesc);
    DeviceRasterState* raster = Device().CreateRasterState(rasterDesc);

    // Starts after the Create calls, so only the calls made by the setters are counted.
    GLCallRecorder recorder;
    Device().SetBlendState(blend, 0.5f);
    Device().SetDepthState(depth);
    Device().SetStencilState(stencil, 1);
    Device().SetRasterState(raster);
    // The first pass has to reach GL. Otherwise the empty record of the second pass would prove
    // nothing.
    EXPECT_GT(recorder.Count("glBlendFuncSeparate"), 0);
    EXPECT_GT(recorder.Count("glDepthFunc"), 0);
    EXPECT_GT(recorder.Count("glStencilMask"), 0);
    EXPECT_GT(recorder.Count("glCullFace"), 0);

    recorder.Clear();
    Device().SetBlendState(blend, 0.5f);
    Device().SetDepthState(depth);
    Device().SetStencilState(stencil, 1);
    Device().SetRasterState(raster);
    EXPECT_EQ("", recorder.Text());

    // A new alpha reference re-evaluates the blend state, but sends nothing
    // GL already has.
    Device().SetBlendState(blend, 0.25f);
    EXPECT_EQ("", recorder.Text());

    // Reads the state from GL itself, so skipped calls cannot hide a value that never arrived. The
    // stencil reference of 1 comes from the second argument of SetStencilState, not from the
    // description.
    EXPECT_TRUE(GetInt(GL_BLEND));
    EXPECT_EQ(GL_SRC_ALPHA, GetInt(GL_BLEND_SRC_RGB));
    EXPECT_EQ(GL_LESS, GetInt(GL_DEPTH_FUNC));
    EXPECT_TRUE(GetInt(GL_STENCIL_TEST));
    EXPECT_EQ(1, GetInt(GL_STENCIL_REF));
    EXPECT_TRUE(GetInt(GL_CULL_FACE));
    EXPECT_EQ(GL_BACK, GetInt(GL_CULL_FACE_MODE));
}

TEST_P(DeviceState, OneZeroOneZeroTurnsBlendingOffWhateverTheOperation)
{
    GfxBlendState blendDesc;
    blendDesc.srcBlend = kBlendSrcAlpha;
    blendDesc.dstBlend = kBlendOne;
    Device().SetBlendState(Device().CreateBlendState(blendDesc), 0.0f);
    // Blending has to be on first; if it were already off, the later glDisable would have no
    // reason to be sent.
    ASSERT_TRUE(GetInt(GL_BLEND));

    GfxBlendState opaque;
    // With factors one and zero, subtraction gives source * 1 - destination * 0, which is the
    // source itself, so the operation makes no difference to the picture.
    opaque.blendOp = kBlendOpSub;
    GLCallRecorder recorder;
    Device().SetBlendState(Device().CreateBlendState(opaque), 0.0f);
    EXPECT_FALSE(GetInt(GL_BLEND));
    // Exactly one call: blending goes off, and the new equation is not sent because it has no
    // effect while blending is disabled.
    EXPECT_EQ(1, recorder.Count("glDisable")) << recorder.Text();
    EXPECT_EQ(0, recorder.Count("glBlendEquationSeparate")) << recorder.Text();
}

TEST_P(DeviceState, CompareFunctionZeroTurnsTheTestOff)
{
    // 0 is "disabled": every fragment passes, on both device kinds.
    GfxDepthState off;
    off.depthFunc = kFuncDisabled;
    DeviceDepthState* depth = Device().CreateDepthState(off);
    // The object still carries a valid GL function, although the test itself is switched off when
    // the state is set.
    EXPECT_EQ(unsigned(GL_ALWAYS), depth->glFunc);
    Device().SetDepthState(depth);
    EXPECT_FALSE(GetInt(GL_DEPTH_TEST));

    GfxStencilState stencilDesc;
    stencilDesc.stencilEnable = 1;
    stencilDesc.stencilFuncFront = stencilDesc.stencilFuncBack = kFuncDisabled;
    DeviceStencilState* stencil = Device().CreateStencilState(stencilDesc);
    EXPECT_EQ(unsigned(GL_ALWAYS), stencil->glFuncFront);
    EXPECT_EQ(unsigned(GL_ALWAYS), stencil->glFuncBack);
    Device().SetStencilState(stencil, 0);
    // Stencil differs from depth here: the functions are sent as GL_ALWAYS. Front and back are
    // separate GL state, so both are read.
    EXPECT_EQ(GL_ALWAYS, GetInt(GL_STENCIL_FUNC));
    EXPECT_EQ(GL_ALWAYS, GetInt(GL_STENCIL_BACK_FUNC));

    // A cleared colour survives a draw-state change with compare 0: the
    // screen is not rejected wholesale.
    const float color[4] = {0, 1, 0, 1};
    Device().Clear(kGfxClearColor, color, 1.0f, 0);
    uint8_t pixel[4] = {};
    ASSERT_TRUE(Device().ReadPixelsRGBA(3, 3, 1, 1, pixel));
    // Index 1 is green, the one colour channel the clear set to full.
    EXPECT_EQ(255, pixel[1]);
}

TEST_P(DeviceState, ClearingColourReappliesTheColourMaskOfTheNextBlendState)
{
    GfxBlendState redOnly;
    redOnly.renderTargetWriteMask = 8;
    DeviceBlendState* blend = Device().CreateBlendState(redOnly);
    Device().SetBlendState(blend, 0.0f);
    GLboolean mask[4] = {};
    gGL.GetIntegerv(GL_COLOR_WRITEMASK, reinterpret_cast<GLint*>(mask));

    const float color[4] = {0, 0, 0, 1};
    // glClear obeys the colour mask, so clearing the other channels under a red-only mask requires
    // the device to change the mask.
    Device().Clear(kGfxClearColor, color, 1.0f, 0);
    GLCallRecorder recorder;
    Device().SetBlendState(blend, 0.0f);
    // The same object is set again, yet the mask must be sent once. Treating the object as
    // unchanged would leave the clear's mask in force for the next draw.
    EXPECT_EQ(1, recorder.Count("glColorMask")) << recorder.Text();
}

// The two switches cancel out: the front face is GL_CCW when exactly one is on and GL_CW when both
// or neither are. The four steps go through flip only, both, mirroring only and neither.
TEST_P(DeviceState, MirroringAndUserFlipChooseTheFrontFace)
{
    Device().SetFlipFrontFace(true);
    EXPECT_EQ(GL_CCW, GetInt(GL_FRONT_FACE));
    Device().SetTransformFlags(0, true);
    EXPECT_EQ(GL_CW, GetInt(GL_FRONT_FACE));
    Device().SetFlipFrontFace(false);
    EXPECT_EQ(GL_CCW, GetInt(GL_FRONT_FACE));
    Device().SetTransformFlags(0, false);
    EXPECT_EQ(GL_CW, GetInt(GL_FRONT_FACE));
}

TEST_P(DeviceState, InvalidatingStateResendsBlendStencilAndRasterButNotTheSameDepthObject)
{
    GfxBlendState blendDesc;
    blendDesc.srcBlend = kBlendSrcAlpha;
    DeviceBlendState* blend = Device().CreateBlendState(blendDesc);
    DeviceDepthState* depth = Device().CreateDepthState(GfxDepthState());
    DeviceStencilState* stencil = Device().CreateStencilState(GfxStencilState());
    DeviceRasterState* raster = Device().CreateRasterState(GfxRasterState());
    // Makes the four objects current, so that without the invalidation the second round would send
    // nothing.
    Device().SetBlendState(blend, 0.0f);
    Device().SetDepthState(depth);
    Device().SetStencilState(stencil, 0);
    Device().SetRasterState(raster);

    Device().InvalidateState();
    GLCallRecorder recorder;
    Device().SetBlendState(blend, 0.0f);
    Device().SetDepthState(depth);
    Device().SetStencilState(stencil, 0);
    Device().SetRasterState(raster);
    EXPECT_EQ(1, recorder.Count("glBlendFuncSeparate")) << recorder.Text();
    // The depth setter still skips an object that is already current. Code that changes the depth
    // function in GL directly therefore cannot count on InvalidateState followed by the same
    // object to restore it.
    EXPECT_EQ(0, recorder.Count("glDepthFunc")) << recorder.Text();
    EXPECT_EQ(1, recorder.Count("glStencilMask")) << recorder.Text();
    EXPECT_EQ(1, recorder.Count("glCullFace")) << recorder.Text();
}

TEST_P(DeviceState, ClearingColourWithTheDepthStateObjectLeavesTheNextDepthStateToReachGL)
{
    GfxDepthState noWriteDesc;
    noWriteDesc.depthWrite = 0;
    DeviceDepthState* noWrite = Device().CreateDepthState(noWriteDesc);
    Device().SetDepthState(noWrite);
    const float color[4] = {0, 0, 0, 1};
    // glClear also obeys the depth mask, so the device has to turn depth writes on to clear while
    // a no-write state is current.
    Device().Clear(kGfxClearDepth, color, 1.0f, 0);
    EXPECT_TRUE(GetInt(GL_DEPTH_WRITEMASK));
    // The same object as before the clear. It must reach GL this time, or the following draws
    // would write depth.
    Device().SetDepthState(noWrite);
    EXPECT_FALSE(GetInt(GL_DEPTH_WRITEMASK));
}

TEST_P(DeviceState, ViewportAndScissorReachGLAndReadBack)
{
    Device().SetViewport(1, 2, 30, 40);
    Device().SetScissorRect(3, 4, 5, 6);
    // Both rectangles are read as four integers in the order they were set.
    int viewport[4], scissor[4];
    Device().GetViewport(viewport);
    Device().GetScissorRect(scissor);
    EXPECT_EQ((std::vector<int>{1, 2, 30, 40}), std::vector<int>(viewport, viewport + 4));
    EXPECT_EQ((std::vector<int>{3, 4, 5, 6}), std::vector<int>(scissor, scissor + 4));
    EXPECT_TRUE(Device().IsScissorEnabled());
    // The ES 2.0 device hands the rectangles to GL when it binds its target,
    // before the first clear or draw.
    const float black[4] = {0, 0, 0, 1};
    // Needed before the glGet calls below: without it the ES 2.0 device may not have sent the
    // rectangles yet.
    Device().Clear(kGfxClearColor, black, 1.0f, 0);
    GLint glViewport[4];
    gGL.GetIntegerv(GL_VIEWPORT, glViewport);
    EXPECT_EQ((std::vector<int>{1, 2, 30, 40}), std::vector<int>(glViewport, glViewport + 4));
    EXPECT_TRUE(GetInt(GL_SCISSOR_TEST));

    GLCallRecorder recorder;
    Device().SetScissorRect(3, 4, 5, 6);
    // The scissor test is already on, so setting the same rectangle must not enable it again.
    EXPECT_EQ(0, recorder.Count("glEnable"));
    Device().DisableScissor();
    Device().DisableScissor();
    // Two calls to the device, one to GL: the second finds the test already off.
    EXPECT_EQ(1, recorder.Count("glDisable"));
    EXPECT_FALSE(Device().IsScissorEnabled());
}

TEST_P(DeviceState, ViewMatrixResetsTheWorldAndBuildsViewProjection)
{
    Matrix4x4f projection, view, world, expected, worldView;
    projection.SetPerspective(60.0f, 1.5f, 0.3f, 100.0f);
    view.SetTranslate(Vector3f(1, 2, 3));
    world.SetScale(Vector3f(2, 2, 2));
    Device().SetProjectionMatrix(projection);
    Device().SetWorldMatrix(world);
    Device().SetViewMatrix(view);
    // Element 0 is the x scale, which was 2 from the world matrix set just before. A caller must
    // therefore set the view first and the world after it.
    EXPECT_EQ(1.0f, Device().GetWorldMatrix()[0]) << "the view matrix resets the world matrix";
    // Projection times view, in that order. The elements are compared for exact equality, so the
    // device has to multiply the same way round.
    expected = projection;
    expected *= view;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(expected[i], Device().GetBuiltinParamValues().GetMatrixParam(kShaderMatViewProj)[i]);

    // Set again because SetViewMatrix discarded it.
    Device().SetWorldMatrix(world);
    Device().GetWorldViewMatrix(worldView);
    expected = view;
    expected *= world;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(expected[i], worldView[i]);
    // Element 5 scales y, so equality means the device projection keeps the same vertical
    // direction and scale.
    EXPECT_EQ(projection[5], Device().GetDeviceProjectionMatrix()[5]);
}

// The flag depends on the state of the draw, not on the pixels. A less-or-equal test against the
// far value 1.0 passes everywhere, so it is not noted; after a clear to 0.5 it could reject
// fragments, so it is. A less test is noted even at 1.0, since a fragment at exactly that depth
// would fail.
TEST_P(DeviceState, ADrawIntoABackBufferWithoutDepthIsNotedWhenItsPictureDependsOnDepthOrStencil)
{
    struct Case
    {
        const char* what;
        int depthFunc;
        bool depthWrite, stencil, intoTexture, backBufferHasDepth, noted;
        // Only a value below 1.0 makes the loop clear depth. Nothing in the loop clears back to
        // 1.0, so a new case that counts on the far value belongs before the 0.5 one.
        float clearDepth = 1.0f;
    };
    const Case cases[] = {
        {"sprites: no test, no writes", kFuncAlways, false, false, false, false, false},
        {"a less test", kFuncLess, false, false, false, false, true},
        {"a less-or-equal test against the far value", kFuncLEqual, false, false, false, false, false},
        {"a less-or-equal test after a clear below the far value", kFuncLEqual, false, false, false, false, true,
         0.5f},
        {"depth writes alone", kFuncAlways, true, false, false, false, true},
        {"a stencil test", kFuncAlways, false, true, false, false, true},
        {"a depth test into a render texture", kFuncLEqual, true, false, true, false, false},
        {"a depth test into a back buffer with depth", kFuncLEqual, true, false, false, true, false},
    };
    RenderSurfaceHandle texture =
        Device().CreateColorSurface(GfxDevice::CreateTextureID(), 8, 8, 1, 0, kTexDim2D, kRTFormatARGB32, 0);
    // The last argument of SetRenderTargets differs between the two device kinds.
    const int face = GetParam() == 3 ? 0 : -1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Device().SetBackBufferHasDepth(c.backBufferHasDepth);
        // Resets the flag for each case; left set by the less test, it would fail the next case,
        // which expects false.
        Device().ForgetDepthNeededInBackBuffer();
        RenderSurfaceHandle color = c.intoTexture ? texture : Device().GetBackBufferColorSurface();
        Device().SetRenderTargets(1, &color, c.intoTexture ? RenderSurfaceHandle() : Device().GetBackBufferDepthSurface(),
                                  0, face);
        if (c.clearDepth < 1.0f)
        {
            const float black[4] = {0, 0, 0, 1};
            Device().Clear(kGfxClearDepth, black, c.clearDepth, 0);
        }
        // Has to come before the depth and stencil states of the case, because it sets a depth
        // state of its own with the test disabled.
        SetUnlitFullScreenDraw(static_cast<GfxDeviceGLES&>(Device()), 8, 8);
        GfxDepthState depth;
        depth.depthFunc = c.depthFunc;
        depth.depthWrite = c.depthWrite ? 1 : 0;
        Device().SetDepthState(Device().CreateDepthState(depth));
        GfxStencilState stencil;
        stencil.stencilEnable = c.stencil ? 1 : 0;
        Device().SetStencilState(Device().CreateStencilState(stencil), 0);
        Device().ImmediateBegin(kPrimitiveQuads);
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& corner : corners)
            Device().ImmediateVertex(corner[0], corner[1], 0);
        Device().ImmediateEnd();
        // Read after ImmediateEnd, once the quad has been submitted.
        EXPECT_EQ(c.noted, Device().WasDepthNeededInBackBuffer());
    }
    // Restores the back buffer setting that the cases changed.
    Device().SetBackBufferHasDepth(true);
    Device().ForgetDepthNeededInBackBuffer();
    // The last case draws to the back buffer, so the texture is no longer the current target when
    // it is destroyed.
    Device().DestroySurface(texture);
}

// Covers each TEST_P of the fixture, including the one below, because gtest expands the parameters
// only when the run starts.
INSTANTIATE_TEST_SUITE_P(BothAPIs, DeviceState, testing::Values(3, 2), ApiName);

TEST_P(DeviceState, GLErrorsTheDriverReportsAreLogged)
{
    if (!GetGpuCaps().hasDebugOutput)
        GTEST_SKIP() << "no KHR_debug";
    // Has to exist before the faulty call, so that the entry is caught.
    EngineLogCapture log;
    ExpectedGLErrors expected;
    gGL.Enable(0x1234); // not a capability: GL_INVALID_ENUM
    // Logging the error does not consume it: glGetError still returns it.
    EXPECT_EQ(GLenum(GL_INVALID_ENUM), gGL.GetError());
    // Exactly one entry, so an error that was logged twice would fail as well.
    EXPECT_EQ(1, log.Count("GL error: ")) << "entries: " << log.EntryCount();
}
