/*
 * Builds shaders by hand from subshaders and passes and checks how they are made ready for
 * rendering. Tags on a pass give its light mode, the device's refusals decide which passes and
 * subshaders remain, and the level-of-detail limits decide which subshader serves each render
 * path. Those results are stored by the preparing calls, so the tests add subshaders, set tags and
 * limits, and only then select and read. Subshaders borrowed from a fallback shader go through the
 * same steps. Log captures check what is reported on the way.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GpuCaps.h"

#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceProperties.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ParserRecords.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Quorvane.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Support/RecordingGfxDevice.h"

using Quorvane::Pass;
using Quorvane::PropertySheet;
using Quorvane::RuntimeShader;
using Quorvane::SubShader;

namespace
{
// Draws fixed-function passes without texture stages and refuses the
// others, so a test picks the passes the device rejects.
class StageRefusingDevice : public RecordingGfxDevice
{
public:
    // Null is the refusal. Otherwise the address of a member serves as a handle that is merely
    // non-null; it does not point to a real CombinerSetup and must not be read through.
    CombinerSetup* CreateCombinerSetup(int stageCount, const TextureStageCombiners* stages) override
    {
        return stageCount == 0 ? reinterpret_cast<CombinerSetup*>(&m_Setup) : nullptr;
    }
    // Nothing was allocated, so clearing the caller's pointer is all there is to do.
    void DeleteCombinerSetup(CombinerSetup*& setup) override { setup = nullptr; }

private:
    int m_Setup = 0;
};

// A pass with the light mode tag (none when null); refused passes carry a
// texture stage the device will not draw.
Pass* MakePass(const char* lightMode, const char* name = "P", bool refused = false, bool lighting = false)
{
    // A new pass holds one reference. Tests give it to a subshader through AddPass, or call
    // Release themselves when they keep it.
    Pass* pass = ARDYN_NEW(Pass, kMemShader)(Quorvane::kPassKindNormal);
    pass->SetName(name);
    if (lightMode != nullptr)
        pass->GetTags()[GetShaderTagID("LIGHTMODE")] = GetShaderTagID(lightMode);
    // Matters for a pass without a light mode tag, whose mode is derived from this flag.
    pass->GetState().lighting = lighting;
    if (refused)
        pass->GetTextureStages().push_back(TextureStageCombiners());
    return pass;
}

SubShader* MakeSubShader(std::initializer_list<const char*> lightModes, int lod = 0)
{
    SubShader* subShader = ARDYN_NEW(SubShader, kMemShader)();
    subShader->SetLOD(lod);
    for (const char* lightMode : lightModes)
        subShader->AddPass(MakePass(lightMode));
    return subShader;
}

class RuntimeShaderTest : public testing::Test
{
protected:
    void SetUp() override { InitQuorvane(); }
    void TearDown() override { CleanupQuorvane(); }

    // Constructed before SetUp and destroyed after TearDown, so it is there for the whole life of
    // the runtime state.
    StageRefusingDevice m_Device;
};
} // namespace

TEST_F(RuntimeShaderTest, EachRenderPathTakesTheFirstSubShaderWithinTheLimitThatServesIt)
{
    struct Case
    {
        const char* what;
        std::vector<std::vector<const char*>> subShaders;
        int lod, maximumLOD;
        int paths[4];
        int firstWithinLimit;
    };
    // In these cases, once a subshader serves path 0, later ones add nothing but path 1. With
    // "VERTEX" before "FORWARDBASE", path 2 stays at -1 although the second subshader could serve
    // it; in the lightmapped case path 1 takes subshader 1 while paths 2 and 3 stay empty. An
    // always pass serves paths 0 and 2.
    const Case cases[] = {
        {"one subshader above the limit", {{"FORWARDBASE"}}, 300, 200, {-1, -1, -1, -1}, 0},
        {"forward, then forward and vertex-lit",
         {{"FORWARDBASE"}, {"FORWARDBASE", "VERTEX"}},
         0,
         -1,
         {1, -1, 0, -1},
         0},
        {"vertex-lit, then forward", {{"VERTEX"}, {"FORWARDBASE"}}, 0, -1, {0, -1, -1, -1}, 0},
        {"lightmapped keeps its own", {{"VERTEX"}, {"VERTEXLM", "PREPASSBASE"}}, 0, -1, {0, 1, -1, -1}, 0},
        {"only always passes", {{"ALWAYS"}}, 0, -1, {0, -1, 0, -1}, 0},
    };
    for (const Case& c : cases)
    {
        RuntimeShader shader;
        for (const auto& lightModes : c.subShaders)
        {
            SubShader* subShader = ARDYN_NEW(SubShader, kMemShader)();
            subShader->SetLOD(c.lod);
            for (const char* lightMode : lightModes)
                subShader->AddPass(MakePass(lightMode));
            shader.AddSubShader(subShader);
        }
        // A maximum of -1 means that the shader has no limit of its own.
        shader.SetMaximumLOD(c.maximumLOD);
        shader.SelectSubShaders();
        for (int path = 0; path < 4; ++path)
            EXPECT_EQ(c.paths[path], shader.GetSubShaderForPath(path)) << c.what << ", path " << path;
        // This index is 0 even when no subshader is within the limit, as in the first case (300
        // against 200), so 0 alone does not prove a fit.
        EXPECT_EQ(c.firstWithinLimit, shader.GetFirstSubShaderWithinLOD()) << c.what;
    }
}

TEST_F(RuntimeShaderTest, TheGlobalLimitAppliesWhenTheShaderHasNone)
{
    RuntimeShader shader;
    shader.AddSubShader(MakeSubShader({"FORWARDBASE"}, 400));
    shader.AddSubShader(MakeSubShader({"FORWARDBASE"}, 100));
    Quorvane::SetGlobalMaximumLOD(200);
    // With a global limit of 200 the subshader at 400 is skipped and the one at 100, index 1, is
    // taken.
    shader.SelectSubShaders();
    // The limit is shared by all shaders, so it is put back before anything is checked. The
    // choices were stored by the selection and do not change with it.
    Quorvane::SetGlobalMaximumLOD(0x7fffffff);
    EXPECT_EQ(1, shader.GetSubShaderForPath(Quorvane::kRenderPathForward));
    EXPECT_EQ(1, shader.GetFirstSubShaderWithinLOD());
}

TEST_F(RuntimeShaderTest, LightModesComeFromTheTagOrTheLighting)
{
    struct Case
    {
        const char* tag;
        bool lighting;
        int lightMode;
        bool invalid;
    };
    // Without a tag, lighting gives the vertex mode and no lighting the always mode. A tag
    // overrides the lighting and is matched without regard to case. An unknown tag gives the
    // always mode, even with lighting on, and logs a message.
    const Case cases[] = {
        {nullptr, true, Quorvane::kLightModeVertex, false},
        {nullptr, false, Quorvane::kLightModeAlways, false},
        {"ForwardBase", false, Quorvane::kLightModeForwardBase, false},
        {"forwardBASE", true, Quorvane::kLightModeForwardBase, false},
        {"ShadowCollector", false, Quorvane::kLightModeShadowCollector, false},
        {"Forward", true, Quorvane::kLightModeAlways, true},
    };
    for (const Case& c : cases)
    {
        EngineLogCapture log;
        Pass* pass = MakePass(c.tag, "P", false, c.lighting);
        EXPECT_EQ(c.lightMode, pass->ParseLightModeTags()) << (c.tag ? c.tag : "no tag");
        // Parsing returns the mode and also stores it in the pass.
        EXPECT_EQ(c.lightMode, pass->GetLightMode());
        EXPECT_EQ(c.invalid ? 1 : 0, log.Count("Invalid lightMode: Forward")) << (c.tag ? c.tag : "no tag");
        // This pass was never given to a subshader, so the test drops the reference itself.
        pass->Release();
    }
    Pass* vegetation = MakePass("Vertex");
    vegetation->GetTags()[GetShaderTagID("REQUIREOPTIONS")] = GetShaderTagID("softVegetation");
    // The same call also reads the required options, so the flag below is not set until it has
    // run.
    vegetation->ParseLightModeTags();
    EXPECT_TRUE(vegetation->RequiresSoftVegetation());
    vegetation->Release();
}

TEST_F(RuntimeShaderTest, TheQueueTagSetsTheShadersQueue)
{
    struct Case
    {
        const char* value;
        int queue;
        bool undefined;
    };
    // A queue is a name with an optional signed offset, in any letter case: 3000 + 1 = 3001 and
    // 2000 - 10 = 1990. A bare number is not accepted: it is reported and the queue becomes 2000.
    const Case cases[] = {
        {"Transparent+1", 3001, false},
        {"geometry-10", 1990, false},
        {"2500", 2000, true},
    };
    for (const Case& c : cases)
    {
        EngineLogCapture log;
        RuntimeShader shader;
        SubShader* subShader = MakeSubShader({"ALWAYS"});
        subShader->GetTags()[GetShaderTagID("QUEUE")] = GetShaderTagID(c.value);
        shader.AddSubShader(subShader);
        // The queue is read from the tags during selection, so the tag has to be set before this
        // call.
        shader.SelectSubShaders();
        EXPECT_EQ(c.queue, shader.GetQueue()) << c.value;
        EXPECT_EQ(c.queue, shader.GetSubShaderQueue(0)) << c.value;
        EXPECT_EQ(c.undefined, log.Count(std::string("Undefined Queue: '") + c.value + "'") > 0) << c.value;
    }
}

TEST_F(RuntimeShaderTest, RejectedPassesAreRemovedOrKeptAsideByKind)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, bool>> passes; // light mode, refused
        bool supported;
        int passesLeft, counted;
        bool needsDefaultPass;
        int removedMessages, unsupportedMessages;
        // The capability that bars default passes.
        bool noDefaultPasses = false;
    };
    // A refused shadow caster stays in the list uncounted (2 left, 1 counted) without failing the
    // subshader. A refused forward base is removed, and a default pass is requested in its place.
    // A refused normal pass is removed and the subshader fails. When default passes are barred, a
    // refused lightmapped vertex pass is dropped without a message, while a refused always pass
    // fails the subshader and leaves both passes in the list.
    const Case cases[] = {
        {"a refused shadow caster",
         {{"FORWARDBASE", false}, {"SHADOWCASTER", true}},
         true,
         2,
         1,
         false,
         0,
         0},
        {"a refused forward base beside a shadow caster",
         {{"FORWARDBASE", true}, {"SHADOWCASTER", false}},
         true,
         1,
         1,
         true,
         1,
         0},
        {"one of two normal passes refused", {{"ALWAYS", false}, {"ALWAYS", true}}, false, 1, 1, false, 1, 1},
        {"every pass refused", {{"ALWAYS", true}}, false, 0, 0, false, 1, 0},
        {"no default passes: a refused lightmapped vertex pass goes silently",
         {{"FORWARDBASE", false}, {"VertexLMRGBM", true}},
         true,
         1,
         1,
         false,
         0,
         0,
         true},
        {"no default passes: any other refused pass fails the subshader",
         {{"ALWAYS", true}, {"ALWAYS", false}},
         false,
         2,
         2,
         false,
         0,
         0,
         true},
    };
    // The capabilities are shared by the whole process, so the flag is saved here and restored
    // after the loop. Failed expectations do not leave the test early, so the restore is reached.
    const bool savedCaps = GetGpuCaps().noDefaultPassInsertion;
    for (const Case& c : cases)
    {
        GetGpuCaps().noDefaultPassInsertion = c.noDefaultPasses;
        EngineLogCapture log;
        // Made anew for each case because the check removes passes from the subshader it is called
        // on.
        SubShader subShader;
        for (const auto& pass : c.passes)
            subShader.AddPass(MakePass(pass.first, pass.first, pass.second));
        PropertySheet sheet;
        EXPECT_EQ(c.supported, subShader.CheckSupported(sheet)) << c.what;
        EXPECT_EQ(c.passesLeft, subShader.GetPassCount()) << c.what;
        EXPECT_EQ(c.counted, subShader.GetCountedPasses()) << c.what;
        EXPECT_EQ(c.needsDefaultPass, subShader.NeedsDefaultPass()) << c.what;
        EXPECT_EQ(c.removedMessages, log.ConsoleCount("removed.")) << c.what;
        EXPECT_EQ(c.unsupportedMessages, log.ConsoleCount("Has unsupported passes")) << c.what;
        // An empty subshader gets its own message; the every-pass-refused case has this one in
        // place of the unsupported one.
        EXPECT_EQ(c.passesLeft == 0 ? 1 : 0, log.ConsoleCount("All passes removed")) << c.what;
    }
    GetGpuCaps().noDefaultPassInsertion = savedCaps;
}

TEST_F(RuntimeShaderTest, PreparationFindsShadowPassesAndShadowCasting)
{
    SubShader subShader;
    subShader.AddPass(MakePass("ALWAYS"));
    subShader.AddPass(MakePass("ShadowCaster"));
    subShader.Prepare();
    // One bit per render path: 5 is bits 0 and 2, the paths that an always pass serves. The shadow
    // caster adds none.
    EXPECT_EQ(5, subShader.GetRenderPathMask());
    EXPECT_EQ(1, subShader.GetShadowCasterPass());
    EXPECT_EQ(-1, subShader.GetShadowCollectorPass());
    EXPECT_EQ(1, subShader.FindPassWithLightMode(Quorvane::kLightModeShadowCaster));
    EXPECT_TRUE(subShader.CastsShadows());

    SubShader noShadows;
    noShadows.AddPass(MakePass("FORWARDBASE"));
    noShadows.AddPass(MakePass("FORWARDADD"));
    // Index 1 is the FORWARDADD pass, the one whose shadow support is asked about below.
    noShadows.GetPass(1)->GetTags()[GetShaderTagID("SHADOWSUPPORT")] = GetShaderTagID("yes");
    noShadows.GetTags()[GetShaderTagID("ForceNoShadowCasting")] = GetShaderTagID("true");
    // Tags are read during preparation, so they have to be in place by now.
    noShadows.Prepare();
    EXPECT_FALSE(noShadows.CastsShadows());
    EXPECT_EQ(-1, noShadows.GetShadowCasterPass());
    EXPECT_EQ(4, noShadows.GetRenderPathMask());
    EXPECT_TRUE(noShadows.HasForwardAddPass());
    EXPECT_TRUE(noShadows.ForwardAddSupportsShadows());
}

TEST_F(RuntimeShaderTest, AFallbacksSubShadersAreSharedAndPrunedLikeTheShadersOwn)
{
    RuntimeShader fallback;
    fallback.AddSubShader(MakeSubShader({"VERTEX"}));
    SubShader* refused = ARDYN_NEW(SubShader, kMemShader)();
    // Its single pass carries a texture stage, which this device refuses, so the subshader is left
    // without passes when pruned.
    refused->AddPass(MakePass("ALWAYS", "R", true));
    fallback.AddSubShader(refused);

    RuntimeShader shader;
    shader.AddSubShader(MakeSubShader({"FORWARDBASE"}));
    shader.GetFallbackName() = "Fallback";
    shader.GetDependencies().push_back({"BaseMap", "Missing"});
    // Returns null for a name it does not know; the two messages checked below come from that
    // answer.
    Quorvane::ShaderLookup lookup = [&](const std::string& name) -> RuntimeShader*
    { return name == "Fallback" ? &fallback : nullptr; };
    EngineLogCapture log;
    shader.AddFallbackSubShaders(lookup);
    // One subshader of its own and two from the fallback, appended after it in order.
    ASSERT_EQ(3, shader.GetSubShaderCount());
    // The passes are shared rather than copied: the fallback and the shader each hold a reference.
    EXPECT_EQ(2, fallback.GetSubShader(0).GetPass(0)->GetRefCount());
    shader.CheckDependenciesAndPrune(lookup);
    EXPECT_EQ(1, log.ConsoleCount("dependency 'BaseMap' shader 'Missing' not found"));
    // The refused subshader is gone, 3 - 1 = 2. The missing dependency was reported but cost
    // nothing.
    ASSERT_EQ(2, shader.GetSubShaderCount());
    // Selection comes after pruning, since removing a subshader can shift the indices it stores.
    shader.SelectSubShaders();
    EXPECT_EQ(1, shader.GetSubShaderForPath(Quorvane::kRenderPathVertexLit));

    RuntimeShader orphan;
    orphan.GetFallbackName() = "Nowhere";
    orphan.AddFallbackSubShaders(lookup);
    EXPECT_EQ(1, log.ConsoleCount("fallback shader 'Nowhere' not found"));
    // A fallback that cannot be found is logged and adds nothing.
    EXPECT_EQ(0, orphan.GetSubShaderCount());
}

TEST_F(RuntimeShaderTest, TagsAndDependenciesAreFound)
{
    RuntimeShader shader;
    shader.AddSubShader(MakeSubShader({"ALWAYS"}, 500));
    shader.AddSubShader(MakeSubShader({"ALWAYS"}, 100));
    shader.GetSubShader(0).GetTags()[GetShaderTagID("RenderType")] = GetShaderTagID("Opaque");
    shader.GetSubShader(1).GetTags()[GetShaderTagID("IgnoreProjector")] = GetShaderTagID("True");
    // The limit leaves out subshader 0 at 500 and makes subshader 1 at 100 the first one within
    // it.
    shader.SetMaximumLOD(200);
    shader.SelectSubShaders();
    EXPECT_EQ(1, shader.GetFirstSubShaderWithinLOD());
    // The tag is on subshader 1, the one picked by the limit.
    EXPECT_TRUE(shader.GetIgnoreProjector());
    // With false the search also reaches subshader 0, which is above the limit. With true it does
    // not, and a missing tag gives -1. Tag names match in any letter case.
    EXPECT_EQ(GetShaderTagID("Opaque"), shader.GetShaderTagValue(GetShaderTagID("RENDERTYPE"), false));
    EXPECT_EQ(-1, shader.GetShaderTagValue(GetShaderTagID("RENDERTYPE"), true));

    shader.GetDependencies().push_back({"A", "First"});
    // A second entry under the same name is kept but never found: the search stops at the first.
    // Unlike tags, dependency names are case-sensitive, so "a" finds nothing.
    shader.GetDependencies().push_back({"A", "Second"});
    ASSERT_NE(nullptr, shader.FindDependency("A"));
    EXPECT_EQ("First", *shader.FindDependency("A"));
    EXPECT_EQ(nullptr, shader.FindDependency("a"));
}
