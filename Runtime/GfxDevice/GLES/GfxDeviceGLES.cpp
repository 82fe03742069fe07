/*
 * Turns the engine's render states, clears, read-backs and fixed-function inputs into calls
 * through the gGL table. The Create functions turn a state description into a device object, and
 * the Set functions compare that object, and then its values, with what m_State says GL was last
 * told, so that most repeated settings cost no GL call. Code that changes GL outside a state
 * object, such as Clear and BeginFrame, has to write the new value into m_State and null the
 * matching current-state pointer, or the next Set call would return early on a stale match.
 * Matrices, lights and material colours are not sent from here: they are stored in
 * m_BuiltinParamValues, m_State and m_FixedFunction. InvalidateState starts all of this
 * bookkeeping afresh.
 */
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"

#include <algorithm>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Log.h"

#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/VertexAttributesGLES.h"
#include "Runtime/GfxDevice/GLES20/DynamicGLES2VBO.h"
#include "Runtime/GfxDevice/GfxHostServices.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

namespace
{
// The framebuffer that BindDefaultFramebuffer binds. It is shared by the whole file rather than
// held per device, and it need not be 0 where the host draws its window through a framebuffer
// object.
GLuint gSystemFramebuffer = 0;

// Comparison 0 means the test is off: it passes everything.
const GLenum kCompareFunctions[kFuncCount] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                              GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
// Indexed by the engine's stencil operation, so the entries must stay in the order of that enum.
// An entry left out at the end would become 0, which is GL_ZERO, without any compile error.
const GLenum kStencilOps[kStencilOpCount] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                             GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
// Ordered by the engine's blend enum and not by GL's values; a change to the enum needs the same
// change here.
const GLenum kBlendFactors[kBlendCount] = {GL_ZERO,
                                           GL_ONE,
                                           GL_DST_COLOR,
                                           GL_SRC_COLOR,
                                           GL_ONE_MINUS_DST_COLOR,
                                           GL_SRC_ALPHA,
                                           GL_ONE_MINUS_SRC_COLOR,
                                           GL_DST_ALPHA,
                                           GL_ONE_MINUS_DST_ALPHA,
                                           GL_SRC_ALPHA_SATURATE,
                                           GL_ONE_MINUS_SRC_ALPHA};
// Minimum and maximum come last, in line with SetBlendState, which recognises them by comparing
// with kBlendOpMin.
const GLenum kBlendOps[kBlendOpCount] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN,
                                         GL_MAX};

// Debug and test builds hear about every GL error the driver reports.
void GL_APIENTRY OnGLDebugMessage(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei length,
                                  const GLchar* message, const void* userParam)
{
    // The null check matters because the text goes to a %s format.
    if (type == GL_DEBUG_TYPE_ERROR_KHR)
        ErrorStringMsg("GL error: %s", message != nullptr ? message : "");
}

// Needs the capabilities and the optional debug entries of gGL to be loaded already. Does nothing
// in builds without asserts or on a context without debug output.
void InstallGLErrorReporting()
{
#if ARDYN_ASSERTS
    if (!GetGpuCaps().hasDebugOutput)
        return;
    gGL.Enable(GL_DEBUG_OUTPUT_KHR);
    // Synchronous output makes the driver report inside the call that failed, so a breakpoint in
    // OnGLDebugMessage shows the culprit on the stack.
    gGL.Enable(GL_DEBUG_OUTPUT_SYNCHRONOUS_KHR);
    // The order counts: the first call silences every message and the second lets errors through
    // again. Swapped, nothing would be reported.
    gGL.DebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_FALSE);
    gGL.DebugMessageControl(GL_DONT_CARE, GL_DEBUG_TYPE_ERROR_KHR, GL_DONT_CARE, 0, nullptr, GL_TRUE);
    gGL.DebugMessageCallback(OnGLDebugMessage, nullptr);
#endif
}

// The table is taken by reference to keep its array type, from which sizeof gets the entry count.
// An index outside the table yields entry 0, so a bad value turns into GL_ALWAYS, GL_KEEP, GL_ZERO
// or GL_FUNC_ADD, depending on the table.
template <typename T> GLenum Lookup(const T& table, int index)
{
    const int count = int(sizeof(table) / sizeof(table[0]));
    return index >= 0 && index < count ? table[index] : table[0];
}
} // namespace

// Values 0 and 8 both give GL_ALWAYS, while 4, for example, gives GL_LEQUAL. SetDepthState takes
// GL_ALWAYS as the sign to switch the depth test off.
GLenum GetGLCompareFunction(int compare)
{
    return Lookup(kCompareFunctions, compare);
}

GLenum GetGLStencilOp(int op)
{
    return Lookup(kStencilOps, op);
}

GLenum GetGLBlendFactor(int mode)
{
    return Lookup(kBlendFactors, mode);
}

GLenum GetGLBlendOp(int op)
{
    return Lookup(kBlendOps, op);
}

// Meant for a status that has already failed the completeness check: GL_FRAMEBUFFER_COMPLETE has
// no case and would come back as "unknown error". The strings are literals, so the caller frees
// nothing.
const char* FramebufferStatusName(GLenum status)
{
    switch (status)
    {
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
        return "INCOMPLETE_ATTACHMENT";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
        return "INCOMPLETE_MISSING_ATTACHMENT";
    case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS:
        return "INCOMPLETE_DIMENSIONS";
    case GL_FRAMEBUFFER_UNSUPPORTED:
        return "UNSUPPORTED";
    default:
        return "unknown error";
    }
}

// Only remembers the name; the framebuffer is bound at the next BindDefaultFramebuffer.
void SetSystemFramebufferGLES(GLuint framebuffer)
{
    gSystemFramebuffer = framebuffer;
}

GLuint GetSystemFramebufferGLES()
{
    return gSystemFramebuffer;
}

// Gives the texture a GL name on first use and records it in TextureIdMap, so that later lookups
// find the same one. A new name has no target or storage until it is bound and filled.
GLuint EnsureTextureNameGLES(TextureID texture)
{
    GLuint name = TextureIdMap::QueryNativeTexture(texture);
    if (name == 0)
    {
        gGL.GenTextures(1, &name);
        TextureIdMap::UpdateTexture(texture, name);
    }
    return name;
}

// Trims a read-back so that it fits the destination image, moving the source along with it. With x
// 10, width 8 and destX -3, the first three columns are dropped: x becomes 13, width 5 and destX
// 0; an image 4 wide then cuts width to 4. The source is not checked against the framebuffer. On
// false nothing is left to copy, but the arguments have been changed all the same.
bool ClipReadbackToImage(const ImageReference& image, int& x, int& y, int& width, int& height, int& destX,
                         int& destY)
{
    // destX is zeroed last because the two steps before it still need the negative value.
    if (destX < 0)
        x -= destX, width += destX, destX = 0;
    if (destY < 0)
        y -= destY, height += destY, destY = 0;
    // By now destX and destY are not negative, so what remains of the image to their right and
    // above or below them is the limit. A destination beyond the image gives a size of zero or
    // less, and the result is false.
    width = std::min(width, image.width - destX);
    height = std::min(height, image.height - destY);
    return width > 0 && height > 0;
}

GfxDeviceGLES::GfxDeviceGLES(int renderer)
{
    // The same 200 or 300 that the fixed-function shader generators take as their version.
    m_UniformVersion = renderer == kGfxRendererOpenGLES30 ? 300 : 200;
    m_Renderer = renderer;
    m_UsesOpenGLTextureCoords = true;
    m_UsesHalfTexelOffset = false;
    // A device starts on a context of its own: names made before it belong
    // to another context.
    BeginNewGLContextGLES();
    InstallGLErrorReporting();
}

GfxDeviceGLES::~GfxDeviceGLES()
{
#if ARDYN_ASSERTS
    // The callback goes first, so errors raised by the rest of the teardown are no longer reported
    // through it. The entry is tested too, since optional functions may be null.
    if (GetGpuCaps().hasDebugOutput && gGL.DebugMessageCallback != nullptr)
        gGL.DebugMessageCallback(nullptr, nullptr);
#endif
    DeleteFixedFunctionPrograms();
    ARDYN_DELETE(m_DynamicVBO, kMemGfxDevice);
    ResetImmediate();
}

// Created on first use and owned by the device, whose destructor deletes it; callers must not keep
// the reference beyond that.
DynamicVBO& GfxDeviceGLES::GetDynamicVBO()
{
    if (m_DynamicVBO == nullptr)
        m_DynamicVBO = ARDYN_NEW(DynamicGLES2VBO, kMemGfxDevice)(*this);
    return *m_DynamicVBO;
}

// Forgets what GL was last told and puts the shader parameters back to their defaults. Use it when
// the GL state may have changed behind the device, since the setters trust the mirror.
void GfxDeviceGLES::InvalidateState()
{
    m_FogParams.mode = -1;
    m_FogParams.color[0] = m_FogParams.color[1] = m_FogParams.color[2] = m_FogParams.color[3] = -1.0f;
    m_FogParams.start = m_FogParams.end = m_FogParams.density = -1.0f;

    m_FixedFunction = FixedFunctionState();
    InvalidateBoundProgramGLES();
    for (TextureUnitStateGLES& unit : m_Units)
        unit.Reset();
    m_ActiveUnitCount = 0;
    m_TexGenPositionMask = m_TexGenNormalMask = 0;
    m_VertexColors = true;
    m_Program = nullptr;
    m_ProgramParams = nullptr;
    ResetVertexAttributesGLES();
    ResetImmediate();
    // Replacing the whole mirror would lose the caller's flip setting, so it is carried across. It
    // has to be back in place before ApplyFrontFace, which works out the winding from it.
    const bool userFlip = m_State.userFlip;
    m_State = StateMirror();
    m_State.worldMatrix.SetIdentity();
    m_State.projectionMatrix.SetIdentity();
    m_State.worldViewMatrix.SetIdentity();
    m_State.userFlip = userFlip;
    Matrix4x4f identity;
    identity.SetIdentity();
    m_BuiltinParamValues.SetMatrixParam(kShaderMatView, identity);
    m_BuiltinParamValues.SetMatrixParam(kShaderMatProj, identity);
    m_BuiltinParamValues.SetMatrixParam(kShaderMatViewProj, identity);
    ApplyFrontFace();

    // The blend and stencil states reach GL again through their reset
    // reference values; the depth state pointer test still holds.
    m_StencilRef = -1;

    // White material and vertex colours leave a product unchanged, while the zero vectors below
    // stand for no fog, alpha reference or environment colour.
    const Vector4f one(1, 1, 1, 1);
    for (int index : {kShaderVecFFMatEmission, kShaderVecFFMatAmbient, kShaderVecFFMatDiffuse,
                      kShaderVecFFMatSpecular, kShaderVecFFMatShininess})
        m_BuiltinParamValues.SetVectorParam(index, one);
    const Vector4f zero(0, 0, 0, 0);
    for (int index : {kShaderVecFFAlphaTestRef, kShaderVecFFFogColor, kShaderVecFFFogParams})
        m_BuiltinParamValues.SetVectorParam(index, zero);
    m_BuiltinParamValues.SetVectorParam(kShaderVecFFColor, one);
    for (int i = 0; i < 8; ++i)
        m_BuiltinParamValues.SetVectorParam(kShaderVecFFTextureEnvColor0 + i, zero);
}

// Clears the current target. GL applies the colour and depth write masks to a clear as well, so
// they are opened first. The scissor test is left as it is, so an enabled scissor rectangle limits
// the clear.
void GfxDeviceGLES::Clear(unsigned clearFlags, const float color[4], float depth, int stencil)
{
    // Has to come before the colour check and the clear, which both concern the target that is
    // really bound.
    ApplyPendingRenderTargets();
    if (!CurrentTargetHasColor())
        clearFlags &= ~kGfxClearColor;
    GLbitfield bits = 0;
    if (clearFlags & kGfxClearColor)
    {
        if (m_State.colorWriteMask != 15)
        {
            gGL.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            m_State.colorWriteMask = 15;
            // Suppose the current blend state has write mask 0. The mirror now says 15, and with
            // the pointer nulled, setting that same state again gets past the early return, sees 0
            // against 15 and closes the mask.
            m_CurrentBlendState = nullptr;
        }
        gGL.ClearColor(color[0], color[1], color[2], color[3]);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (clearFlags & kGfxClearDepth)
    {
        // A depth-less back buffer stands for one that holds the far value.
        if (depth < 1.0f && !m_BackBufferHasDepth && DrawsIntoBackBuffer())
            m_DepthNeededInBackBuffer = true;
        gGL.DepthMask(GL_TRUE);
        m_State.depthWrite = GL_TRUE;
        m_CurrentDepthState = nullptr;
        gGL.ClearDepthf(depth);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (clearFlags & kGfxClearStencil)
    {
        gGL.ClearStencil(stencil);
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    // Nothing remains when only colour was asked for and the target has none.
    if (bits != 0)
        gGL.Clear(bits);
}

// The empty initialiser is deliberate in effect: blend factors are looked up in SetBlendState, not
// stored in the object.
DeviceBlendState* GfxDeviceGLES::CreateBlendState(const GfxBlendState& state)
{
    return m_BlendStates.Get(state, [](DeviceBlendState&) {});
}

// The GL function is worked out once here, so SetDepthState can compare it directly with the
// mirror.
DeviceDepthState* GfxDeviceGLES::CreateDepthState(const GfxDepthState& state)
{
    return m_DepthStates.Get(state, [](DeviceDepthState& device)
                             { device.glFunc = GetGLCompareFunction(device.sourceState.depthFunc); });
}

// Both faces are translated even where the context cannot treat them separately; SetStencilState
// then uses the front values alone.
DeviceStencilState* GfxDeviceGLES::CreateStencilState(const GfxStencilState& state)
{
    return m_StencilStates.Get(state,
                               [](DeviceStencilState& device)
                               {
                                   const GfxStencilState& s = device.sourceState;
                                   device.glFuncFront = GetGLCompareFunction(s.stencilFuncFront);
                                   device.glFailFront = GetGLStencilOp(s.stencilFailOpFront);
                                   device.glZFailFront = GetGLStencilOp(s.stencilZFailOpFront);
                                   device.glPassFront = GetGLStencilOp(s.stencilPassOpFront);
                                   device.glFuncBack = GetGLCompareFunction(s.stencilFuncBack);
                                   device.glFailBack = GetGLStencilOp(s.stencilFailOpBack);
                                   device.glZFailBack = GetGLStencilOp(s.stencilZFailOpBack);
                                   device.glPassBack = GetGLStencilOp(s.stencilPassOpBack);
                               });
}

DeviceRasterState* GfxDeviceGLES::CreateRasterState(const GfxRasterState& state)
{
    return m_RasterStates.Get(state, [](DeviceRasterState&) {});
}

// The alpha reference is part of the early test because it is not in the state object: the same
// state with another reference must still go through.
void GfxDeviceGLES::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    if (state == m_CurrentBlendState && alphaRef == m_State.alphaValue)
        return;
    m_CurrentBlendState = state;
    // A null state only drops the remembered pointer. GL and the mirror keep their values, and the
    // next real state is compared in full.
    if (state == nullptr)
        return;
    const GfxBlendState& desc = state->sourceState;

    const int mask = CurrentTargetHasColor() ? desc.renderTargetWriteMask : 0;
    if (mask != m_State.colorWriteMask)
    {
        // The mask runs from red in bit 8 down to alpha in bit 1: 14 writes the colour and keeps
        // the target's alpha, 15 writes everything.
        gGL.ColorMask((mask & 8) != 0, (mask & 4) != 0, (mask & 2) != 0, (mask & 1) != 0);
        m_State.colorWriteMask = mask;
    }

    // Factors of one and zero in both pairs let the source replace the target, which needs no
    // blending.
    const bool blendOff = desc.srcBlend == kBlendOne && desc.dstBlend == kBlendZero &&
                          desc.srcBlendAlpha == kBlendOne && desc.dstBlendAlpha == kBlendZero;
    if (blendOff)
    {
        // Only the switch is changed. The mirror keeps the factors and equation last sent, so
        // going back to the same blending costs a single Enable.
        if (m_State.blendEnabled != 0)
        {
            gGL.Disable(GL_BLEND);
            m_State.blendEnabled = 0;
        }
    }
    else
    {
        const int src = GetGLBlendFactor(desc.srcBlend), dst = GetGLBlendFactor(desc.dstBlend);
        const int srcA = GetGLBlendFactor(desc.srcBlendAlpha), dstA = GetGLBlendFactor(desc.dstBlendAlpha);
        if (src != m_State.srcBlend || dst != m_State.dstBlend || srcA != m_State.srcBlendAlpha ||
            dstA != m_State.dstBlendAlpha)
        {
            gGL.BlendFuncSeparate(src, dst, srcA, dstA);
            m_State.srcBlend = src, m_State.dstBlend = dst, m_State.srcBlendAlpha = srcA,
            m_State.dstBlendAlpha = dstA;
        }
        const int op = GetGLBlendOp(desc.blendOp), opA = GetGLBlendOp(desc.blendOpAlpha);
        // Minimum and maximum are an extension on ES 2.0. Without support the equation is not
        // sent, as GL would reject the enum, and the mirror keeps the old one to match GL.
        const bool minMax = desc.blendOp >= kBlendOpMin || desc.blendOpAlpha >= kBlendOpMin;
        if ((op != m_State.blendOp || opA != m_State.blendOpAlpha) &&
            (!minMax || GetGpuCaps().hasBlendMinMax))
        {
            gGL.BlendEquationSeparate(op, opA);
            m_State.blendOp = op, m_State.blendOpAlpha = opA;
        }
        if (m_State.blendEnabled != 1)
        {
            gGL.Enable(GL_BLEND);
            m_State.blendEnabled = 1;
        }
    }

    const int alphaTest = AdjustAlphaTest(desc.alphaTest, alphaRef);
    // The test function reaches GL only through the vendor extension; elsewhere the two values are
    // just recorded.
    if (GetGpuCaps().hasAlphaTestQCOM && (alphaTest != m_State.alphaFunc || alphaRef != m_State.alphaValue))
    {
        if (alphaTest != kFuncDisabled)
        {
            gGL.AlphaFunc(GetGLCompareFunction(alphaTest), alphaRef);
            gGL.Enable(0x0BC0); // GL_ALPHA_TEST_QCOM
        }
        else
            gGL.Disable(0x0BC0);
    }
    // Without the vendor test the generated fragment program reads these.
    m_State.alphaFunc = alphaTest;
    // Stored last, because the comparison above and the early return at the top need the previous
    // reference.
    m_State.alphaValue = alphaRef;
}

// There is no early return on the pointer here; each value is compared with the mirror instead, so
// repeating a state is still cheap.
void GfxDeviceGLES::SetRasterState(const DeviceRasterState* state)
{
    m_CurrentRasterState = state;
    if (state == nullptr)
        return;
    const GfxRasterState& desc = state->sourceState;
    if (desc.cullMode != m_State.culling)
    {
        if (desc.cullMode == kCullOff)
            gGL.Disable(GL_CULL_FACE);
        else
        {
            // Which side counts as front is decided separately by ApplyFrontFace. Any mode other
            // than off and front culls back faces.
            gGL.CullFace(desc.cullMode == kCullFront ? GL_FRONT : GL_BACK);
            gGL.Enable(GL_CULL_FACE);
        }
        m_State.culling = desc.cullMode;
    }
    const float factor = desc.slopeScaledDepthBias;
    const float units = float(desc.depthBias);
    if (factor != m_State.offsetFactor || units != m_State.offsetUnits)
    {
        gGL.PolygonOffset(factor, units);
        // A zero offset has no effect, so the feature is switched off instead of running with
        // zeros.
        if (factor == 0.0f && units == 0.0f)
            gGL.Disable(GL_POLYGON_OFFSET_FILL);
        else
            gGL.Enable(GL_POLYGON_OFFSET_FILL);
        m_State.offsetFactor = factor;
        m_State.offsetUnits = units;
    }
}

void GfxDeviceGLES::SetDepthState(const DeviceDepthState* state)
{
    // Safe against Clear and BeginFrame because both null this pointer when they open the depth
    // mask.
    if (state == m_CurrentDepthState)
        return;
    m_CurrentDepthState = state;
    if (state == nullptr)
        return;
    // The mirror holds the GL enum, not the engine's number, so going from comparison 0 to 8, both
    // GL_ALWAYS, sends nothing.
    if (int(state->glFunc) != m_State.depthFunc)
    {
        if (state->glFunc == GL_ALWAYS)
            gGL.Disable(GL_DEPTH_TEST);
        else
        {
            gGL.DepthFunc(state->glFunc);
            gGL.Enable(GL_DEPTH_TEST);
        }
        m_State.depthFunc = state->glFunc;
    }
    const int write = state->sourceState.depthWrite ? GL_TRUE : GL_FALSE;
    if (write != m_State.depthWrite)
    {
        gGL.DepthMask(GLboolean(write));
        m_State.depthWrite = write;
    }
}

// Stencil values have no mirror of their own. The pointer and the reference together are the only
// filter, and a change in either sends the whole state again.
void GfxDeviceGLES::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    if (state == m_CurrentStencilState && stencilRef == m_StencilRef)
        return;
    m_CurrentStencilState = state;
    if (state == nullptr)
        return;
    const GfxStencilState& desc = state->sourceState;
    if (desc.stencilEnable)
        gGL.Enable(GL_STENCIL_TEST);
    else
        gGL.Disable(GL_STENCIL_TEST);
    if (GetGpuCaps().hasTwoSidedStencil)
    {
        gGL.StencilFuncSeparate(GL_FRONT, state->glFuncFront, stencilRef, desc.readMask);
        gGL.StencilOpSeparate(GL_FRONT, state->glFailFront, state->glZFailFront, state->glPassFront);
        gGL.StencilFuncSeparate(GL_BACK, state->glFuncBack, stencilRef, desc.readMask);
        gGL.StencilOpSeparate(GL_BACK, state->glFailBack, state->glZFailBack, state->glPassBack);
    }
    else
    {
        // One-sided contexts get the front settings for both faces.
        gGL.StencilFunc(state->glFuncFront, stencilRef, desc.readMask);
        gGL.StencilOp(state->glFailFront, state->glZFailFront, state->glPassFront);
    }
    gGL.StencilMask(desc.writeMask);
    m_StencilRef = stencilRef;
}

// Mirroring and the user flip each reverse the winding, so together they cancel out. With neither
// or both set, clockwise triangles face front; with just one set, counter-clockwise ones do.
void GfxDeviceGLES::ApplyFrontFace()
{
    gGL.FrontFace(m_State.mirrored == m_State.userFlip ? GL_CW : GL_CCW);
}

void GfxDeviceGLES::SetFlipFrontFace(bool flip)
{
    if (flip == m_State.userFlip)
        return;
    m_State.userFlip = flip;
    ApplyFrontFace();
}

// The normalisation mode is only recorded, whereas a change in mirroring must reach GL at once
// through the front face.
void GfxDeviceGLES::SetTransformFlags(int normalization, bool mirrored)
{
    m_State.normalization = normalization;
    if (mirrored == m_State.mirrored)
        return;
    m_State.mirrored = mirrored;
    ApplyFrontFace();
}

void GfxDeviceGLES::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_State.worldMatrix = matrix;
    // In matrixDirty, bit 1 marks a new world matrix, bit 2 a new view and bit 4 a new projection.
    m_State.matrixDirty |= 1;
}

// Also resets the world matrix to identity, so the world has to be set after the view. The
// view-projection product uses the projection stored at this moment, so the projection belongs
// before the view.
void GfxDeviceGLES::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_State.matrixDirty |= 3;
    m_BuiltinParamValues.SetMatrixParam(kShaderMatView, matrix);
    Matrix4x4f viewProjection = m_State.projectionMatrix;
    viewProjection *= matrix;
    m_BuiltinParamValues.SetMatrixParam(kShaderMatViewProj, viewProjection);
    m_State.worldMatrix.SetIdentity();
}

void GfxDeviceGLES::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_State.projectionMatrix = matrix;
    m_BuiltinParamValues.SetMatrixParam(kShaderMatProj, matrix);
    m_State.matrixDirty |= 4;
}

void GfxDeviceGLES::GetWorldViewMatrix(Matrix4x4f& matrix) const
{
    // The product is cached; recomputing it is the only write.
    StateMirror& state = const_cast<StateMirror&>(m_State);
    // Either a new world or a new view makes the product stale. The view goes on the left, so a
    // vertex is moved by the world matrix first. Only these two bits are cleared; the projection
    // bit stays set.
    if (state.matrixDirty & 3)
    {
        state.worldViewMatrix = GetViewMatrix();
        state.worldViewMatrix *= state.worldMatrix;
        state.matrixDirty &= ~3u;
    }
    matrix = state.worldViewMatrix;
}

// The recorded rectangle is also what BeginFrame restores after its own clear.
void GfxDeviceGLES::SetViewport(int x, int y, int width, int height)
{
    m_State.viewport[0] = x, m_State.viewport[1] = y, m_State.viewport[2] = width,
    m_State.viewport[3] = height;
    gGL.Viewport(x, y, width, height);
}

void GfxDeviceGLES::GetViewport(int values[4]) const
{
    for (int i = 0; i < 4; ++i)
        values[i] = m_State.viewport[i];
}

void GfxDeviceGLES::SetScissorRect(int x, int y, int width, int height)
{
    EnableScissorRect(x, y, width, height);
    gGL.Scissor(x, y, width, height);
}

// Turns the test on and records the rectangle, but does not send the rectangle to GL;
// SetScissorRect adds that call.
void GfxDeviceGLES::EnableScissorRect(int x, int y, int width, int height)
{
    if (m_State.scissorEnabled != 1)
    {
        gGL.Enable(GL_SCISSOR_TEST);
        m_State.scissorEnabled = 1;
    }
    m_State.scissorRect[0] = x, m_State.scissorRect[1] = y;
    m_State.scissorRect[2] = width, m_State.scissorRect[3] = height;
}

void GfxDeviceGLES::DisableScissor()
{
    if (m_State.scissorEnabled != 0)
    {
        gGL.Disable(GL_SCISSOR_TEST);
        m_State.scissorEnabled = 0;
    }
}

// Returns the rectangle last recorded, even while the scissor test is off.
void GfxDeviceGLES::GetScissorRect(int values[4]) const
{
    for (int i = 0; i < 4; ++i)
        values[i] = m_State.scissorRect[i];
}

void GfxDeviceGLES::BindDefaultFramebuffer()
{
    gGL.BindFramebuffer(GL_FRAMEBUFFER, gSystemFramebuffer);
}

void GfxDeviceGLES::BeginFrame()
{
    m_InsideFrame = true;
    if (!GetGpuCaps().clearDiscardedContents)
        return;
    // The back buffer's old contents are undefined after a present: start
    // every frame from a known colour, depth and stencil.
    BindDefaultFramebuffer();
    // The scissor test would confine the clear to its rectangle. It is switched off directly in GL
    // and not in the mirror, because it is switched on again below.
    const bool scissor = m_State.scissorEnabled == 1;
    if (scissor)
        gGL.Disable(GL_SCISSOR_TEST);
    gGL.Viewport(0, 0, 4096, 4096);
    gGL.ClearColor(0, 0, 0, 1);
    gGL.ClearStencil(0);
    gGL.ClearDepthf(1.0f);
    // Closed write masks would keep the clear from touching the buffers. As in Clear, the mirror
    // and the state pointers follow the change.
    if (m_State.colorWriteMask != 15)
    {
        gGL.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        m_State.colorWriteMask = 15;
        m_CurrentBlendState = nullptr;
    }
    if (m_State.depthWrite != GL_TRUE)
    {
        gGL.DepthMask(GL_TRUE);
        m_State.depthWrite = GL_TRUE;
        m_CurrentDepthState = nullptr;
    }
    gGL.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // The mirror was left alone by the temporary viewport, so it still holds the caller's values.
    gGL.Viewport(m_State.viewport[0], m_State.viewport[1], m_State.viewport[2], m_State.viewport[3]);
    if (scissor)
        gGL.Enable(GL_SCISSOR_TEST);
}

void GfxDeviceGLES::EndFrame()
{
    DiscardDepthAtFrameEnd();
    m_InsideFrame = false;
}

void GfxDeviceGLES::PresentFrame()
{
    HostPresentFrame();
}

// Blocks until GL has completed all commands issued so far.
void GfxDeviceGLES::FinishRendering()
{
    gGL.Finish();
}

// The buffer must hold width * height * 4 bytes. Rows are packed without padding. True means that
// the arguments were usable and the read was issued; GL errors are not looked at.
bool GfxDeviceGLES::ReadPixelsRGBA(int x, int y, int width, int height, uint8_t* buffer)
{
    if (width <= 0 || height <= 0 || buffer == nullptr)
        return false;
    ApplyPendingRenderTargets();
    gGL.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gGL.ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, buffer);
    // Each factor is widened before multiplying, so a large area cannot overflow int.
    ReadOfTheWindowIsOpaque(buffer, size_t(width) * size_t(height));
    return true;
}

void GfxDeviceGLES::ReadOfTheWindowIsOpaque(uint8_t* rgba, size_t pixels)
{
    // The window is opaque. Its buffer may keep a fourth byte beside the
    // colour (a software rasteriser's BGRA layout, which reads back without
    // a conversion), where blending leaves values the window never shows:
    // a read of the window says what it shows.
    GLint read = 0, alphaBits = 0;
    gGL.GetIntegerv(GL_FRAMEBUFFER_BINDING, &read);
    // An offscreen target keeps its alpha, which may carry real data.
    if (read != 0)
        return;
    gGL.GetIntegerv(GL_ALPHA_BITS, &alphaBits);
    // GL already returns full alpha for a buffer that stores none, so the pass over the pixels can
    // be skipped.
    if (alphaBits == 0)
        return;
    for (size_t i = 0; i < pixels; ++i)
        rgba[i * 4 + 3] = 255;
}

bool GfxDeviceGLES::ReadsPixelsAsBGRA()
{
    ApplyPendingRenderTargets();
    // The layout the driver reads without converting: a software rasteriser
    // stores BGRA, and converting to RGBA costs it a pass over every pixel.
    GLint format = 0, type = 0, samples = 0;
    // The answers belong to the framebuffer bound at this moment, which is why pending targets are
    // applied first. A multisampled buffer is turned down as well, since it cannot be read
    // directly.
    gGL.GetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &format);
    gGL.GetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &type);
    gGL.GetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    // An incomplete target answers with an error instead of a format.
    while (gGL.GetError() != GL_NO_ERROR)
        format = 0;
    return format == GL_BGRA_EXT && type == GL_UNSIGNED_BYTE && samples == 0;
}

// The check in the condition also drains old GL errors, so the GetError at the end speaks for this
// read alone. Unlike ReadPixelsRGBA, it leaves the alpha bytes as they were read.
bool GfxDeviceGLES::ReadPixelsBGRA(int x, int y, int width, int height, uint8_t* buffer)
{
    if (width <= 0 || height <= 0 || buffer == nullptr || !ReadsPixelsAsBGRA())
        return false;
    gGL.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gGL.ReadPixels(x, y, width, height, GL_BGRA_EXT, GL_UNSIGNED_BYTE, buffer);
    return gGL.GetError() == GL_NO_ERROR;
}

// Only looks the name up; 0 means the texture has none yet. EnsureTextureNameGLES is the one that
// creates it.
unsigned GfxDeviceGLES::GetNativeTextureName(TextureID textureID) const
{
    return TextureIdMap::QueryNativeTexture(textureID);
}

void GfxDeviceGLES::SetLightingMode(bool lighting, bool separateSpecular, int colorMaterial)
{
    m_FixedFunction.lighting = lighting;
    m_FixedFunction.separateSpecular = separateSpecular;
    m_FixedFunction.colorMaterial = colorMaterial;
}

void GfxDeviceGLES::SetMaterialColors(const float ambient[4], const float diffuse[4], const float specular[4],
                                      const float emissive[4], float shininess)
{
    FixedFunctionState& ff = m_FixedFunction;
    for (int i = 0; i < 4; ++i)
    {
        ff.ambient[i] = i < 3 ? ambient[i] : 1.0f;
        ff.specular[i] = i < 3 ? specular[i] : 1.0f;
        ff.emissive[i] = i < 3 ? emissive[i] : 1.0f;
        ff.diffuse[i] = diffuse[i];
    }
    ff.shininess = std::clamp(shininess, 0.0f, 1.0f) * 128.0f;
}

// Also passed on as the current immediate-mode colour, so both paths draw with the same one.
void GfxDeviceGLES::SetConstantColor(const float color[4])
{
    std::copy(color, color + 4, m_FixedFunction.constantColor);
    ImmediateColor(color[0], color[1], color[2], color[3]);
}

// Limits the count to what the device supports and blanks the remaining slots of the four. With a
// count of 1, slots 1 to 3 get a black colour and a fixed direction, so a shader that sums all
// four lights gains nothing from stale ones.
void GfxDeviceGLES::SetLightCount(int count)
{
    count = std::min(count, GetGpuCaps().maxLights);
    m_FixedFunction.lightCount = count;
    for (int light = count; light < 4; ++light)
    {
        m_BuiltinParamValues.SetVectorParam(kShaderVecLightPosition0 + light, Vector4f(0, 0, 1, 0));
        m_BuiltinParamValues.SetVectorParam(kShaderVecLightColor0 + light, Vector4f(0, 0, 0, 0));
    }
}

// A light outside the four slots is ignored, which also keeps the write into lightTypes within
// those slots.
void GfxDeviceGLES::SetLight(int light, const GfxLightDesc& desc)
{
    if (light < 0 || light >= 4)
        return;
    m_FixedFunction.lightTypes[light] = desc.type;
    StoreLightParams(light, desc);
}

// Kept in two places, as plain floats for the fixed-function state and as a built-in vector for
// shaders, so both must be updated together.
void GfxDeviceGLES::SetAmbientColor(const float color[4])
{
    std::copy(color, color + 4, m_FixedFunction.globalAmbient);
    m_BuiltinParamValues.SetVectorParam(kShaderVecLightModelAmbient,
                                        Vector4f(color[0], color[1], color[2], color[3]));
}
