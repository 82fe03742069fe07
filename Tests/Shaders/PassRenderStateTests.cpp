/*
 * Parses one-pass shaders from short command strings, converts the parsed pass into a
 * PassRenderState, and checks the device states that come out. One set of states exists from the
 * conversion under key 0. CreateDeviceStates and Apply add further sets when the state depends on
 * material properties. The tests read results either from those sets or from a recording device
 * that notes what Apply sends. The last test repeats an Apply on a real GL context and counts the
 * calls. Quorvane has to be initialised before a pass is built and cleaned up after the pass is
 * gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Runtime/Camera/SceneRenderSwitches.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ParserRecords.h"
#include "Runtime/Shaders/PassRenderState.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Quorvane.h"
#include "Runtime/Shaders/ShaderParseErrors.h"
#include "Runtime/Shaders/ShaderParser.h"
#include "Tests/GfxDevice/GLCallRecorder.h"
#include "Tests/GfxDevice/HeadlessGL.h"
#include "Tests/Support/RecordingGfxDevice.h"

using Quorvane::ParserPass;
using Quorvane::ParserShader;
using Quorvane::PassRenderState;
using Quorvane::PropertySheet;

namespace
{
// Lets unique_ptr release a parse tree through DestroyParserShader instead of a plain delete.
struct TreeDeleter
{
    void operator()(ParserShader* shader) const { DestroyParserShader(shader); }
};

// The render state of the first pass of a shader whose one pass holds the
// given commands, converted as the runtime shader's build converts it.
class PassState
{
public:
    // Wraps the commands in the smallest complete shader and parses it for the GLES 2.0 renderer.
    // A parse failure is reported with EXPECT, since ASSERT returns from the function and cannot
    // be used in a constructor. The state then stays default-constructed, so later checks in the
    // test may fail as well.
    explicit PassState(const std::string& passCommands)
    {
        const std::string text = "Shader \"S\" { SubShader { Pass { " + passCommands + " } } }";
        ShaderParseErrors errors;
        tree.reset(ParseShaderSource(text.data(), text.size(), kGfxRendererOpenGLES20, errors));
        EXPECT_TRUE(tree) << text;
        if (!tree)
            return;
        // The wrapper text has exactly one SubShader with one ordinary Pass, which is what makes
        // the two zero indexes and the downcast valid.
        const auto& pass = *static_cast<const ParserPass*>(tree->subShaders[0]->passes[0]);
        Quorvane::ConvertParsedRenderState(state, pass.state.state, subShaderProperties, passProperties);
    }

    std::unique_ptr<ParserShader, TreeDeleter> tree;
    PassRenderState state;
    // Filled by the conversion with the IDs of the properties that the pass uses as values, while
    // passProperties gathers the same IDs with their total size in bytes.
    dynamic_array<int> subShaderProperties;
    GpuProgramParameters::PropertyUsage passProperties;
};

int ID(const char* name)
{
    return FastPropertyName::IDOf(name);
}

// Notes the stencil states it is given.
class StencilNotingDevice : public RecordingGfxDevice
{
public:
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override
    {
        ++stencilCalls;
        lastStencilRef = stencilRef;
    }
    int stencilCalls = 0;
    // Starts at -1, so a test can tell that no reference value has arrived yet.
    int lastStencilRef = -1;
};

// Brackets each test with InitQuorvane and CleanupQuorvane. Passes and materials are locals of the
// test bodies, so they are destroyed before TearDown runs. Apply is given no device; the tests
// read its effect back from m_Device.
class PassRenderStateTest : public testing::Test
{
protected:
    void SetUp() override { InitQuorvane(); }
    void TearDown() override { CleanupQuorvane(); }

    StencilNotingDevice m_Device;
};
} // namespace

TEST_F(PassRenderStateTest, PropertyDrivenBlendFactorsAreTruncatedAndClamped)
{
    PassState pass("Blend [_Src] [_Dst]");
    struct Case
    {
        float value;
        int factor;
    };
    // The fraction is dropped first and the result is then held to 0 through 10: 12.7 becomes 12
    // and then 10, -3 becomes 0, and 3.9 becomes 3 instead of rounding to 4.
    const Case cases[] = {{12.7f, 10}, {-3.0f, 0}, {3.9f, 3}, {10.0f, 10}};
    // Key 0 is already taken by the set that the conversion makes, so the materials start at 1.
    // Each case needs a key of its own, as a repeated key would return without making new states.
    uint32_t key = 1;
    for (const Case& c : cases)
    {
        PropertySheet material;
        material.SetFloat(FastPropertyName("_Src"), c.value);
        material.SetFloat(FastPropertyName("_Dst"), c.value);
        pass.state.CreateDeviceStates(key, material);
        // A new key appends its set, so the newest one is at the back.
        const Quorvane::DeviceStateSet& entry = pass.state.GetDeviceStates().back();
        EXPECT_EQ(key, entry.key);
        EXPECT_EQ(c.factor, entry.blend->sourceState.srcBlend) << c.value;
        EXPECT_EQ(c.factor, entry.blend->sourceState.dstBlend) << c.value;
        ++key;
    }
}

TEST_F(PassRenderStateTest, EachKeyMakesItsDeviceStatesOnce)
{
    PassState pass("ZTest [_ZT]");
    ASSERT_EQ(1u, pass.state.GetDeviceStates().size());
    EXPECT_EQ(0u, pass.state.GetDeviceStates()[0].key);
    PropertySheet material;
    material.SetFloat(FastPropertyName("_ZT"), 6.0f);
    pass.state.CreateDeviceStates(5, material);
    // The value changes but the key does not, so the second call must keep the set made from 6
    // (NotEqual) and ignore the 2. A caller that changes a state property therefore has to change
    // the key too.
    material.SetFloat(FastPropertyName("_ZT"), 2.0f);
    pass.state.CreateDeviceStates(5, material);
    ASSERT_EQ(2u, pass.state.GetDeviceStates().size());
    EXPECT_EQ(kFuncNotEqual, pass.state.GetDeviceStates()[1].depth->sourceState.depthFunc);
}

TEST_F(PassRenderStateTest, TheBothFacesGroupTakesTheFaceCullingLeavesDrawn)
{
    struct Case
    {
        const char* commands;
        int frontComp, frontPass, backComp, backPass;
    };
    // Comp and Pass without a suffix are the group for both faces. The columns give the expected
    // front pair and then the back pair; the side that the group does not reach stays at Always
    // and Keep. With culling off, the explicit back commands are used as written.
    const Case cases[] = {
        // Front faces culled: the group draws the back faces.
        {"Cull Front Stencil { Comp Equal Pass Replace }", kFuncAlways, kStencilOpKeep, kFuncEqual,
         kStencilOpReplace},
        // Back faces culled: it replaces the front group.
        {"Cull Back Stencil { Comp Equal Pass Replace CompFront Less PassFront Zero }", kFuncEqual,
         kStencilOpReplace, kFuncAlways, kStencilOpKeep},
        {"Cull Off Stencil { CompBack Greater PassBack Invert }", kFuncAlways, kStencilOpKeep, kFuncGreater,
         kStencilOpInvert},
    };
    for (const Case& c : cases)
    {
        PassState pass(c.commands);
        // The reference points into the device states of this pass, so it is valid just while the
        // pass lives.
        const GfxStencilState& stencil = pass.state.GetDeviceStates()[0].stencil->sourceState;
        EXPECT_EQ(1, stencil.stencilEnable) << c.commands;
        EXPECT_EQ(c.frontComp, stencil.stencilFuncFront) << c.commands;
        EXPECT_EQ(c.frontPass, stencil.stencilPassOpFront) << c.commands;
        EXPECT_EQ(kStencilOpKeep, stencil.stencilFailOpFront) << c.commands;
        EXPECT_EQ(c.backComp, stencil.stencilFuncBack) << c.commands;
        EXPECT_EQ(c.backPass, stencil.stencilPassOpBack) << c.commands;
        EXPECT_EQ(kStencilOpKeep, stencil.stencilZFailOpBack) << c.commands;
    }
    // Without a Stencil block the stencil test stays disabled, whatever the cull mode.
    PassState none("Cull Front");
    EXPECT_EQ(0, none.state.GetDeviceStates()[0].stencil->sourceState.stencilEnable);
}

TEST_F(PassRenderStateTest, OffsetGivesTheSlopeThenTheConstantBias)
{
    PassState pass("Offset 1, 2");
    const GfxRasterState& raster = pass.state.GetDeviceStates()[0].raster->sourceState;
    EXPECT_EQ(1.0f, raster.slopeScaledDepthBias);
    EXPECT_EQ(2, raster.depthBias);
    // No Cull command was given, so this is the default cull mode.
    EXPECT_EQ(kCullBack, raster.cullMode);

    // The constant bias is truncated but not clamped; the slope stays a float.
    PassState negative("Offset -1.5, -2.7");
    // Truncation goes toward zero, so -2.7 gives -2 and not -3.
    const GfxRasterState& negativeRaster = negative.state.GetDeviceStates()[0].raster->sourceState;
    EXPECT_EQ(-1.5f, negativeRaster.slopeScaledDepthBias);
    EXPECT_EQ(-2, negativeRaster.depthBias);
}

TEST_F(PassRenderStateTest, AStatePropertyTheShaderDoesNotDeclareMakesEveryDrawHash)
{
    PropertySheet defaults;
    defaults.SetFloat(FastPropertyName("_Declared"), 4.0f);
    defaults.SetVector(FastPropertyName("_AColor"), Vector4f(1, 1, 1, 1));
    struct Case
    {
        const char* commands;
        bool perDraw;
    };
    // The defaults stand for the declared properties. A state property found there as a float can
    // be keyed per material. One that is absent, or present just as a vector, can change without
    // the shader knowing, so its pass needs a key computed for every draw.
    const Case cases[] = {
        {"ZTest [_Declared]", false},
        {"ZTest [_Undeclared]", true},
        {"ZTest [_AColor]", true},
        {"ZTest LEqual", false},
    };
    for (const Case& c : cases)
    {
        PassState pass(c.commands);
        dynamic_array<int> referenced;
        pass.state.CollectStateProperties(defaults, referenced);
        EXPECT_EQ(c.perDraw, pass.state.NeedsPerDrawKey()) << c.commands;
        // CollectStateProperties also reports each state property to the caller, declared or not.
        EXPECT_EQ(pass.state.GetStateProperties().size(), referenced.size()) << c.commands;
    }

    // Two materials with different values get device states of their own.
    PassState pass("ZTest [_Undeclared]");
    dynamic_array<int> referenced;
    pass.state.CollectStateProperties(defaults, referenced);
    ASSERT_EQ(1u, referenced.size());
    EXPECT_EQ(ID("_Undeclared"), referenced[0]);
    PropertySheet less, greater;
    less.SetFloat(FastPropertyName("_Undeclared"), float(kFuncLess));
    greater.SetFloat(FastPropertyName("_Undeclared"), float(kFuncGreater));
    // Key 0 is passed each time, yet the pass needs a per-draw key, so Apply uses a hash of the
    // property values instead. The third call hashes to the same key as the first and adds
    // nothing: one set from the conversion plus two makes three.
    pass.state.Apply(0, less);
    pass.state.Apply(0, greater);
    pass.state.Apply(0, less);
    ASSERT_EQ(3u, pass.state.GetDeviceStates().size());
    EXPECT_EQ(kFuncLess, pass.state.GetDeviceStates()[1].depth->sourceState.depthFunc);
    EXPECT_EQ(kFuncGreater, pass.state.GetDeviceStates()[2].depth->sourceState.depthFunc);
    EXPECT_EQ(Quorvane::ComputePropertyValuesHash(pass.state.GetStateProperties(), greater),
              pass.state.GetDeviceStates()[2].key);
}

TEST_F(PassRenderStateTest, TheValuePropertiesOfThePassAreAccountedOnce)
{
    PassState pass("Color [_Tint] AlphaTest Greater [_Cutoff] "
                   "Material { Diffuse [_Tint] Shininess [_Shine] Emission ([_Glow], 0, 0, 1) } "
                   "Stencil { Ref [_Cutoff] }");
    // _Tint and _Cutoff are each used twice, _Cutoff once as a stencil reference, yet the list has
    // just the four distinct properties.
    const dynamic_array<int>& listed = pass.subShaderProperties;
    ASSERT_EQ(4u, listed.size());
    for (const char* name : {"_Tint", "_Cutoff", "_Shine", "_Glow"})
        EXPECT_EQ(1u, pass.passProperties.ids.count(ID(name))) << name;
    // 16 for the colour, 4 for each float.
    EXPECT_EQ(16 + 4 + 4 + 4, pass.passProperties.byteCount);
    // A whole-colour reference keeps only its property.
    EXPECT_EQ(ID("_Tint"), pass.state.constantColor.ref);
    // The components keep no reference and a value of 0 when the whole colour comes from one
    // property. Emission below is written component by component, so its reference sits on the red
    // component instead.
    EXPECT_EQ(-1, pass.state.constantColor.a.ref);
    EXPECT_EQ(0.0f, pass.state.constantColor.a.val);
    EXPECT_EQ(ID("_Glow"), pass.state.emission.r.ref);
}

TEST_F(PassRenderStateTest, FogFollowsThePassOrTheScene)
{
    struct Case
    {
        const char* commands;
        int deviceMode;
    };
    // The scene has no fog until its render settings exist.
    ASSERT_EQ(0, GetSceneFogMode());
    const Case cases[] = {
        {"ZWrite On", 0},
        {"Fog { Mode Off }", 0},
        {"Fog { Mode Linear Range 2, 8 }", 1},
        {"Fog { Mode Exp2 Density 0.5 }", 3},
    };
    for (const Case& c : cases)
    {
        // The device starts each case in mode 2, which no case expects, so an Apply that leaves
        // the fog untouched fails the check. This matters for the cases that expect 0.
        GfxFogParams previous;
        previous.mode = 2;
        m_Device.SetFog(previous);
        PassState pass(c.commands);
        PropertySheet material;
        pass.state.Apply(0, material);
        EXPECT_EQ(c.deviceMode, m_Device.GetFogParams().mode) << c.commands;
    }
    PassState linear("Fog { Mode Linear Range 2, 8 }");
    PropertySheet material;
    linear.state.Apply(0, material);
    EXPECT_EQ(2.0f, m_Device.GetFogParams().start);
    EXPECT_EQ(8.0f, m_Device.GetFogParams().end);
}

TEST_F(PassRenderStateTest, BlendsTheDeviceCannotDoAreUnsupported)
{
    GpuCaps& caps = GetGpuCaps();
    struct Case
    {
        const char* commands;
        bool separateAlpha, sub, minMax, srcColor, supported;
    };
    // Each unsupported row turns off the one capability its commands need. A separate alpha factor
    // needs separate alpha blending, and Max needs min/max blending even when it is used for alpha
    // alone. The last rows of such groups show the same commands passing once the capability is
    // there.
    const Case cases[] = {
        {"Blend One One", false, false, false, false, true},
        {"Blend SrcColor Zero", true, true, true, false, false},
        {"Blend SrcColor Zero", true, true, true, true, true},
        {"Blend One One, Zero One", false, true, true, true, false},
        {"Blend One One, Zero One", true, false, false, false, true},
        {"BlendOp Sub", true, false, true, true, false},
        {"BlendOp Add, Max", true, true, false, true, false},
        {"BlendOp Add, Max", true, true, true, true, true},
    };
    for (const Case& c : cases)
    {
        // The capabilities are global and are set before the pass is built, so conversion and
        // IsSupported see the same values.
        caps.hasSeparateAlphaBlend = c.separateAlpha;
        caps.hasBlendSub = c.sub;
        caps.hasBlendMinMax = c.minMax;
        caps.hasBlendSrcColor = c.srcColor;
        PassState pass(c.commands);
        EXPECT_EQ(c.supported, pass.state.IsSupported()) << c.commands;
    }
}

TEST_F(PassRenderStateTest, TheStencilIsLeftAloneWhileTheLoopsUseIt)
{
    PassState pass("Stencil { Ref [_Ref] Comp Always Pass Replace }");
    PropertySheet material;
    material.SetFloat(FastPropertyName("_Ref"), 5.9f);
    ASSERT_TRUE(IsPassStencilAllowed());
    pass.state.Apply(0, material);
    EXPECT_EQ(1, m_Device.stencilCalls);
    // The reference comes from a float property and is truncated: 5.9 gives 5.
    EXPECT_EQ(5, m_Device.lastStencilRef);
    SetPassStencilAllowed(false);
    pass.state.Apply(0, material);
    // The switch is global, so it is turned back on before the check to keep later tests from
    // running with the stencil blocked. The count of 1 shows that the second Apply sent no stencil
    // state.
    SetPassStencilAllowed(true);
    EXPECT_EQ(1, m_Device.stencilCalls);
}

// The same pass applied twice on a real device sends GL nothing the second
// time.
class PassRenderStateOnMesa : public testing::TestWithParam<int>
{
};

TEST_P(PassRenderStateOnMesa, ApplyingTheSamePassAgainMakesNoGLCall)
{
    HeadlessGL gl(GetParam());
    ASSERT_TRUE(gl.IsReady());
    InitQuorvane();
    {
        // The inner block ends the pass, the material and the recorder before CleanupQuorvane,
        // while the GL context outlives them all.
        PassState pass("Blend SrcAlpha OneMinusSrcAlpha ZWrite Off Cull Off Offset 1, 1 ColorMask RGB "
                       "Stencil { Ref 2 Comp Always Pass Replace } Fog { Mode Linear }");
        PropertySheet material;
        GLCallRecorder recorder;
        pass.state.Apply(0, material);
        // The first time the blend, depth, cull, offset and stencil go out.
        EXPECT_FALSE(recorder.Calls().empty());
        // Dropping the calls of the first Apply leaves the recorder with just what the second one
        // sends.
        recorder.Clear();
        pass.state.Apply(0, material);
        EXPECT_TRUE(recorder.Calls().empty()) << recorder.Text();
    }
    CleanupQuorvane();
}

INSTANTIATE_TEST_SUITE_P(BothRenderers, PassRenderStateOnMesa, testing::Values(2, 3));
