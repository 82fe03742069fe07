/*
 * Runs the camera's render loops against a recording graphics device and checks what is drawn, in
 * which order and in which batches, along with the choice of rendering path, clears and skyboxes.
 * A typical test builds materials from shader text, gives them to quads, turns the quads into a
 * CullOutput with FillResults and then runs one stage, such as BuildRenderObjects, or the whole of
 * RunRenderLoop. Quads, batches and callbacks append text to the shared RecordedQuadDraws list, so
 * a test that draws several times empties it in between. The batch routine and GPU capabilities
 * are shared too and are put back by TearDown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCulling.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Camera/CameraRendering.h"
#include "Runtime/Camera/CameraUtilities.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/ForwardRenderLoop.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ReplacementShaderLoop.h"
#include "Runtime/Camera/RendererBatcher.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Camera/VertexLitRenderLoop.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Tests/Camera/CameraTestEnvironment.h"
#include "Tests/Camera/ScopedQualityLevel.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Support/RecordingGfxDevice.h"
#include "Tests/Support/TestLoopMaterials.h"
#include "Tests/Support/TestQuadRenderer.h"

using TestSupport::RecordedQuadDraws;
using TestSupport::TestQuadRenderer;

namespace CameraTests
{
namespace
{
// A recording device that takes every fixed-function pass, lends dynamic
// buffer memory and counts what the skybox draws: dynamic-buffer quads and
// immediate-mode vertices, with the projection each draw saw.
class LoopDevice : public RecordingGfxDevice
{
public:
    // Lends its own vectors as chunk memory and turns a draw into a number. A chunk passes through
    // GetChunk, ReleaseChunk and DrawChunk in that order: the first sets the mode, the second the
    // vertex count, and the third reports them to the device. Calling DrawChunk earlier would
    // report the values of the previous chunk.
    class CountingVBO : public DynamicVBO
    {
    public:
        explicit CountingVBO(LoopDevice& owner) : m_Owner(owner) {}
        bool GetChunk(uint32_t, uint32_t maxVertices, uint32_t maxIndices, DynamicVBOMode mode, void** vertices,
                      void** indices) override
        {
            // Each vertex gets 64 bytes whatever its layout, since the first argument is ignored.
            // A caller that writes wider vertices would run past the end.
            m_Vertices.assign(size_t(maxVertices) * 64, 0);
            // Two bytes per 16-bit index, and two more so that the vector is not empty when no
            // indices are asked for.
            m_Indices.assign(size_t(maxIndices) * 2 + 2, 0);
            *vertices = m_Vertices.data();
            if (indices != nullptr)
                *indices = m_Indices.data();
            m_Mode = mode;
            return true;
        }
        // Keeps the number of vertices really written, which can be lower than the maximum asked
        // for in GetChunk.
        void ReleaseChunk(uint32_t vertices, uint32_t) override { m_Count = vertices; }
        void DrawChunk(const ChannelBindings&) override
        {
            // Only quad chunks are counted, but the projection is noted for a chunk of either
            // kind.
            if (m_Mode == kDrawQuads)
                m_Owner.quads.push_back(int(m_Count));
            m_Owner.drawProjections.push_back(m_Owner.GetProjectionMatrix());
        }

    private:
        LoopDevice& m_Owner;
        std::vector<uint8_t> m_Vertices;
        std::vector<uint8_t> m_Indices;
        DynamicVBOMode m_Mode = kDrawIndexedTriangles;
        uint32_t m_Count = 0;
    };

    // The result only has to be non-null, so that a fixed-function pass counts as accepted. It
    // points at an int and must not be read as a CombinerSetup. Every pass shares it, so
    // DeleteCombinerSetup frees nothing and just clears the caller's pointer.
    CombinerSetup* CreateCombinerSetup(int, const TextureStageCombiners*) override
    {
        return reinterpret_cast<CombinerSetup*>(&m_Setup);
    }
    void DeleteCombinerSetup(CombinerSetup*& setup) override { setup = nullptr; }
    DynamicVBO& GetDynamicVBO() override { return m_VBO; }
    void Clear(unsigned flags, const float color[4], float depth, int stencil) override
    {
        // The base class keeps recording the call, which the tests read through CallsNamed and
        // CountCalls. The colour is stored beside it as four floats.
        RecordingGfxDevice::Clear(flags, color, depth, stencil);
        clearColors.push_back(Vector4f(color[0], color[1], color[2], color[3]));
    }
    // Each Begin opens a new counter that ImmediateVertex raises, so a cube of six four-cornered
    // faces drawn in one go shows up as a single 24.
    void ImmediateBegin(GfxPrimitiveType type) override { immediateVertices.push_back(0); }
    void ImmediateVertex(float, float, float) override { ++immediateVertices.back(); }
    void ImmediateEnd() override { drawProjections.push_back(GetProjectionMatrix()); }

    std::vector<int> quads;
    std::vector<int> immediateVertices;
    std::vector<Matrix4x4f> drawProjections;
    std::vector<Vector4f> clearColors;

private:
    int m_Setup = 0;
    CountingVBO m_VBO{*this};
};

// Records the instances a mesh batch was given, by renderer name.
void RecordQuadBatch(const BatchInstance* instances, int count, const ChannelBindings& channels)
{
    // A whole batch becomes one entry such as "batch a b", while single draws give "render a 0".
    // That difference is how the tests see whether objects were batched. The cast below holds
    // because the mesh renderers drawn here are TestQuadRenderers.
    std::string text = "batch";
    for (int i = 0; i < count; ++i)
        text += " " + static_cast<const TestQuadRenderer*>(instances[i].renderer)->GetName();
    RecordedQuadDraws().push_back(text);
}

class RecordingCallback : public RenderQueueCallback
{
public:
    // Goes into the same list as the quads' draws, so the position of "callback 3000" shows when
    // it ran relative to them.
    void RenderAtQueue(int queue) override { RecordedQuadDraws().push_back("callback " + std::to_string(queue)); }
};

// Records, with each draw, the scissor rectangle in force (or "off").
class ScissorQuad : public TestQuadRenderer
{
public:
    using TestQuadRenderer::TestQuadRenderer;
    void Render(int subsetIndex, const ChannelBindings& channels) override
    {
        // The base class has to draw first: it adds the entry that the scissor text is appended to
        // at the end.
        TestQuadRenderer::Render(subsetIndex, channels);
        GfxDevice& device = GetGfxDevice();
        std::string text = "off";
        if (device.IsScissorEnabled())
        {
            int rect[4];
            device.GetScissorRect(rect);
            text = std::to_string(rect[0]) + " " + std::to_string(rect[1]) + " " + std::to_string(rect[2]) + " " +
                   std::to_string(rect[3]);
        }
        RecordedQuadDraws().back() += " scissor " + text;
    }
};

const char* const kOnePass = "Shader \"One\" { SubShader { Pass { } } }";
const char* const kTwoPasses = "Shader \"Two\" { SubShader { Pass { } Pass { } } }";

class RenderLoopTest : public CameraTest
{
protected:
    void SetUp() override
    {
        // The routine is a global setting, so the old one is kept for TearDown before the
        // recording one takes its place.
        m_SavedRoutine = GetRendererBatchRoutine(kRendererMesh);
        SetRendererBatchRoutine(kRendererMesh, RecordQuadBatch);
        RecordedQuadDraws().clear();
        m_Materials = std::make_unique<TestSupport::TestLoopMaterials>();
        // The camera stands at z -10 and looks towards positive z. Among quads placed at z 0 and
        // above, the smaller z is therefore the nearer one.
        m_Camera = &MakeCamera("Camera", Vector3f(0, 0, -10));
    }
    void TearDown() override
    {
        // The quads go first, as they hold IDs of materials that the next step removes. The base
        // class comes last, after the shared routine and capabilities are back.
        m_Quads.clear();
        m_Materials.reset();
        SetRendererBatchRoutine(kRendererMesh, m_SavedRoutine);
        GetGpuCaps() = m_SavedCaps;
        CameraTest::TearDown();
    }

    int Material(const std::string& shaderText, int customQueue = -1)
    {
        const int shader = m_Materials->AddShader(shaderText);
        // EXPECT is used because ASSERT cannot return from a function with a result. A shader that
        // does not parse is reported with its error, and the test goes on.
        EXPECT_NE(0, shader) << m_Materials->lastError;
        // A customQueue of -1 leaves the queue to the shader; any other value used here overrides
        // it.
        return m_Materials->AddMaterial(shader, customQueue);
    }

    TestQuadRenderer& Quad(const std::string& name, std::vector<int> materials, const Vector3f& position = Vector3f(0, 0, 0))
    {
        // Each quad has its own allocation, so the returned reference stays valid while m_Quads
        // grows. It ends when a test clears m_Quads.
        m_Quads.push_back(std::make_unique<TestQuadRenderer>(name));
        m_Quads.back()->SetMaterials(std::move(materials));
        m_Quads.back()->Place(position, 1.0f);
        return *m_Quads.back();
    }

    // Cull results holding every quad made so far as a visible node.
    void FillResults(CullOutput& results)
    {
        // Without this flag CameraRender draws nothing at all, whatever nodes the results hold.
        results.isCulled = true;
        results.renderPath = Camera::kRenderPathForward;
        for (auto& quad : m_Quads)
        {
            VisibleNode node;
            node.worldMatrix = quad->GetWorldMatrix();
            node.worldAABB = quad->GetWorldAABB();
            node.localAABB = quad->GetLocalAABB();
            node.invScale = quad->GetInverseScale();
            // A plain pointer: results filled here must not be drawn any more once m_Quads has
            // been cleared.
            node.renderer = quad.get();
            results.nodes.push_back(node);
        }
    }

    // The queues of each list after the dispatch built them.
    std::vector<int> Queues(RenderLoop& loop, int list)
    {
        std::vector<int> queues;
        for (const RenderObjectData& object : loop.objects[list])
            queues.push_back(object.queue);
        return queues;
    }

    LoopDevice m_Device;
    // Copied when the fixture is constructed, before a test can change the capabilities.
    GpuCaps m_SavedCaps = GetGpuCaps();
    RendererBatchRoutine* m_SavedRoutine = nullptr;
    std::unique_ptr<TestSupport::TestLoopMaterials> m_Materials;
    std::vector<std::unique_ptr<TestQuadRenderer>> m_Quads;
    Camera* m_Camera = nullptr;
};
} // namespace

TEST_F(RenderLoopTest, QueuesSplitAt2500AndEachMaterialMakesItsOwnObject)
{
    for (int queue : {2000, 2500, 2501, 3000, 4000})
        Quad("q" + std::to_string(queue), {Material(kOnePass, queue)});
    // One renderer with a material on each side of the limit. It appears in both lists, and
    // materialIndex tells which of its slots an object stands for.
    Quad("two", {Material(kOnePass, 2000), Material(kOnePass, 3000)});
    CullOutput results;
    FillResults(results);
    RenderLoop& loop = m_Camera->GetRenderLoop();
    BuildRenderObjects(loop, results);
    EXPECT_EQ((std::vector<int>{2000, 2500, 2000}), Queues(loop, kOpaqueRenderObjects));
    // The lists are built in node order and are not sorted yet, which is why the 3000 of "two"
    // comes after 4000.
    EXPECT_EQ((std::vector<int>{2501, 3000, 4000, 3000}), Queues(loop, kTransparentRenderObjects));
    EXPECT_EQ(1, loop.objects[kTransparentRenderObjects][3].materialIndex);

    // A material's own queue when it sets none; an unresolved slot draws with
    // the hidden internal material.
    const int shaderQueue = Material("Shader \"Q\" { SubShader { Tags { \"Queue\"=\"AlphaTest\" } Pass { } } }");
    // This frees the renderers the first results point to. From here on only the second results
    // may be used, and BuildRenderObjects refills the lists from them.
    m_Quads.clear();
    Quad("default", {shaderQueue});
    Quad("empty slot", {0});
    CullOutput second;
    FillResults(second);
    BuildRenderObjects(loop, second);
    // "AlphaTest" is the queue 2450. The quad with slot 0 yields no object yet, since no hidden
    // internal material has been set; once there is one, it appears with that material's queue
    // 1000.
    EXPECT_EQ((std::vector<int>{2450}), Queues(loop, kOpaqueRenderObjects));
    m_Materials->SetHiddenInternalMaterial(Material(kOnePass, 1000));
    BuildRenderObjects(loop, second);
    EXPECT_EQ((std::vector<int>{2450, 1000}), Queues(loop, kOpaqueRenderObjects));
}

// Transparent objects draw back to front; a renderer's sort bias (a particle
// renderer's fudge) counts as that much farther away, so a large enough one
// draws a near object before a far one.
TEST_F(RenderLoopTest, ASortBiasMovesATransparentObjectBackInTheDrawOrder)
{
    class Biased : public TestQuadRenderer
    {
    public:
        using TestQuadRenderer::TestQuadRenderer;
        float GetSortDistanceBias() const override { return bias; }
        float bias = 0.0f;
    };
    // The figures fit squared distances: near stands 10 from the camera and far 15, which makes
    // 100 and 225. A bias of 10 gives 110, still nearer than 225, while 200 gives 300, so near
    // counts as farther and draws first. A negative bias only brings it closer.
    const struct
    {
        float bias;
        const char* firstDrawn;
    } cases[] = {{0.0f, "far"}, {10.0f, "far"}, {200.0f, "near"}, {-200.0f, "far"}};
    const int transparent = Material(kOnePass, 3000);
    for (const auto& c : cases)
    {
        m_Quads.clear();
        auto near = std::make_unique<Biased>("near");
        near->bias = c.bias;
        near->SetMaterials({transparent});
        near->Place(Vector3f(0, 0, 0), 1.0f);
        m_Quads.push_back(std::move(near));
        Quad("far", {transparent}, Vector3f(0, 0, 5));
        CullOutput results;
        FillResults(results);
        RenderLoop& loop = m_Camera->GetRenderLoop();
        BuildRenderObjects(loop, results);
        const RenderObjectDataContainer& objects = loop.objects[kTransparentRenderObjects];
        ASSERT_EQ(2u, objects.size());
        RenderPassQueue passes;
        // The passes are made by hand, one first pass per object with near in front, so the sort
        // alone is tested and "far" can only come first if the sort moved it.
        for (int i = 0; i < 2; ++i)
        {
            RenderPassData pass;
            pass.roIndex = i;
            pass.data = kForwardFirstPassFlag;
            passes.push_back(pass);
        }
        SortForwardPasses(objects, passes, false);
        // Sorting moves the passes and not the objects, so roIndex still leads back to the right
        // renderer.
        const BaseRenderer* first = objects[size_t(passes[0].roIndex)].visibleNode->renderer;
        EXPECT_EQ(c.firstDrawn, static_cast<const TestQuadRenderer*>(first)->GetName()) << "bias " << c.bias;
    }
}

TEST_F(RenderLoopTest, AZeroScaleRendererIsNeverDrawn)
{
    // Both quads share the place and the shader text, so the scale is the only thing that can
    // remove one. The object that remains must belong to the second quad.
    Quad("flat", {Material(kOnePass)}).Place(Vector3f(0, 0, 0), 0.0f);
    Quad("whole", {Material(kOnePass)});
    CullOutput results;
    FillResults(results);
    RenderLoop& loop = m_Camera->GetRenderLoop();
    BuildRenderObjects(loop, results);
    ASSERT_EQ(1u, loop.objects[kOpaqueRenderObjects].size());
    EXPECT_EQ(m_Quads[1].get(), loop.objects[kOpaqueRenderObjects][0].visibleNode->renderer);
}

TEST_F(RenderLoopTest, ReplacementShadersPickSubShadersByTag)
{
    // This material has no queue of its own and would be opaque. It ends up in the transparent
    // list only because the replacement's second subshader carries that queue.
    const int tagged = Material("Shader \"T\" { SubShader { Tags { \"RenderType\"=\"Cutout\" } Pass { } } }");
    const int untagged = Material(kOnePass);
    const int replacement = m_Materials->AddShader(
        "Shader \"R\" { SubShader { Tags { \"RenderType\"=\"Opaque\" } Pass { } } "
        "SubShader { Tags { \"RenderType\"=\"Cutout\" \"Queue\"=\"Transparent\" } Pass { } } }");
    ASSERT_NE(0, replacement);
    Quad("tagged", {tagged});
    Quad("untagged", {untagged});

    struct Case
    {
        const char* tag;
        std::vector<int> subShaders;
        std::vector<int> transparentSubShaders;
    };
    // With "RenderType" the Cutout material finds subshader 1 and the untagged one finds nothing,
    // so it is left out. With an empty tag no matching takes place, and both objects use subshader
    // 0.
    const Case cases[] = {
        {"RenderType", {}, {1}},
        {"", {0, 0}, {}},
    };
    for (const Case& c : cases)
    {
        CullOutput results;
        FillResults(results);
        results.replacementShaderID = replacement;
        results.replacementTagSet = c.tag[0] != 0;
        // The ID is looked up only when a tag is set. An empty tag is told apart by
        // replacementTagSet and not by the value of the ID.
        results.replacementTagID = results.replacementTagSet ? GetShaderTagID(c.tag) : 0;
        RenderLoop& loop = m_Camera->GetRenderLoop();
        BuildRenderObjects(loop, results);
        std::vector<int> opaque, transparent;
        for (const RenderObjectData& object : loop.objects[kOpaqueRenderObjects])
            opaque.push_back(object.subShaderIndex);
        for (const RenderObjectData& object : loop.objects[kTransparentRenderObjects])
            transparent.push_back(object.subShaderIndex);
        EXPECT_EQ(c.subShaders, opaque) << "tag '" << c.tag << "'";
        EXPECT_EQ(c.transparentSubShaders, transparent) << "tag '" << c.tag << "'";
        // Lists 0 and 1 are the opaque and the transparent one; objects in either must carry the
        // replacement shader and not that of their material.
        for (int list : {0, 1})
            for (const RenderObjectData& object : loop.objects[list])
                EXPECT_EQ(replacement, object.shaderInstanceID);
    }
}

TEST_F(RenderLoopTest, RenderingPathsFallBackByDeviceAndProjection)
{
    PlayerSettings& settings = GetPlayerSettings();
    const int savedPath = settings.m_MobileRenderingPath;
    struct Case
    {
        int stored;
        int playerPath;
        bool deviceDeferred;
        int shaderLevel;
        bool orthographic;
        int expected;
    };
    // A stored -1 takes the player's path. PrePass falls back to Forward without deferred support
    // or with an orthographic camera, and Forward falls back to Vertex at shader level 10. The
    // fifth row shows that PrePass on a capable device does not look at the level: at 10 it is
    // still PrePass.
    const Case cases[] = {
        {-1, Camera::kRenderPathPrePass, false, 30, false, Camera::kRenderPathForward},
        {-1, Camera::kRenderPathPrePass, true, 30, false, Camera::kRenderPathPrePass},
        {-1, Camera::kRenderPathForward, false, 10, false, Camera::kRenderPathVertex},
        {Camera::kRenderPathPrePass, Camera::kRenderPathForward, true, 30, true, Camera::kRenderPathForward},
        {Camera::kRenderPathPrePass, Camera::kRenderPathForward, true, 10, false, Camera::kRenderPathPrePass},
        {Camera::kRenderPathVertex, Camera::kRenderPathForward, true, 30, false, Camera::kRenderPathVertex},
        {Camera::kRenderPathForward, Camera::kRenderPathPrePass, true, 20, false, Camera::kRenderPathForward},
    };
    for (const Case& c : cases)
    {
        m_Camera->SetStoredRenderingPath(c.stored);
        settings.m_MobileRenderingPath = c.playerPath;
        GetGpuCaps().hasDeferredLighting = c.deviceDeferred;
        GetGpuCaps().shaderLevel = c.shaderLevel;
        m_Camera->SetOrthographic(c.orthographic);
        EXPECT_EQ(c.expected, m_Camera->ResolveRenderingPath())
            << "stored " << c.stored << ", player " << c.playerPath << ", deferred " << c.deviceDeferred
            << ", level " << c.shaderLevel << ", ortho " << c.orthographic;
    }
    // The checks in the loop are EXPECTs, which do not return, so this shared setting is put back
    // even after a mismatch.
    settings.m_MobileRenderingPath = savedPath;
}

// A deferred camera culls per-object lights only when some material of its
// renderers has no deferred subshader and is drawn forward afterwards; the
// forward path without dual lightmaps reads single lightmaps.
TEST_F(RenderLoopTest, ADeferredCameraCullsObjectLightsOnlyForMaterialsItDrawsForward)
{
    // Without these capabilities the camera would not resolve to the deferred path, and the first
    // three cases would test another one.
    GetGpuCaps().hasDeferredLighting = true;
    GetGpuCaps().shaderLevel = 30;
    const int deferred = Material("Shader \"D\" { SubShader { Pass { Tags { \"LightMode\"=\"PrepassBase\" } } "
                                  "Pass { Tags { \"LightMode\"=\"PrepassFinal\" } } } }");
    const int forward = Material(kOnePass);
    struct Case
    {
        int path;
        std::vector<std::vector<int>> renderers;
        bool perObjectLights;
        bool singleLightmaps;
    };
    // In the second case the second renderer's second slot is the only forward material, and that
    // alone turns per-object lights on. In the fourth the deferred shader changes nothing, because
    // the forward path needs the lights anyway.
    const Case cases[] = {
        {Camera::kRenderPathPrePass, {{deferred}, {deferred}}, false, false},
        {Camera::kRenderPathPrePass, {{deferred}, {deferred, forward}}, true, false},
        {Camera::kRenderPathPrePass, {{forward}}, true, false},
        {Camera::kRenderPathForward, {{deferred}}, true, true},
        {Camera::kRenderPathVertex, {{forward}}, true, false},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        m_Quads.clear();
        for (const std::vector<int>& materials : c.renderers)
        {
            TestQuadRenderer& quad = Quad("quad", materials, Vector3f(0, 0, 0));
            // CameraCullForRender finds its renderers in the scene, so the quads have to join it
            // here instead of going through FillResults.
            quad.JoinScene(*GetScenePtr());
        }
        m_Camera->SetStoredRenderingPath(c.path);
        // Guards the case itself: had the path fallen back, the two flags below would describe a
        // different path.
        ASSERT_EQ(c.path, m_Camera->ResolveRenderingPath()) << n;
        CullOutput results;
        CameraCullForRender(*m_Camera, results);
        ASSERT_TRUE(results.isCulled) << n;
        EXPECT_EQ(c.perObjectLights, results.needsPerObjectLights) << n;
        EXPECT_EQ(c.singleLightmaps, results.forwardSingleLightmaps) << n;
        ++n;
    }
    m_Quads.clear();
}

TEST_F(RenderLoopTest, ObjectsWithoutForwardOrVertexLitSubShadersGetNoEntriesAndNoLightSet)
{
    const int deferredOnly =
        Material("Shader \"D\" { SubShader { Pass { Tags { \"LightMode\"=\"PrepassBase\" } } } }");
    const int baseAndAdd = Material("Shader \"F\" { SubShader { Pass { Tags { \"LightMode\"=\"ForwardBase\" } } "
                                    "Pass { Tags { \"LightMode\"=\"ForwardAdd\" } } } }");
    const int vertexOnly = Material("Shader \"V\" { SubShader { Pass { Tags { \"LightMode\"=\"Vertex\" } } "
                                    "Pass { Tags { \"LightMode\"=\"VertexLM\" } } } }");
    Quad("deferred", {deferredOnly});
    Quad("forward", {baseAndAdd});
    Quad("vertex", {vertexOnly});
    CullOutput results;
    FillResults(results);
    RenderLoop& loop = m_Camera->GetRenderLoop();
    BuildRenderObjects(loop, results);
    ForwardPassList list;
    BuildForwardPasses(loop, loop.objects[kOpaqueRenderObjects], true, nullptr, false, list);

    // An object without passes still has its entry, so that roIndex in the passes fits both this
    // list and the render objects. A light set of -1 marks that none was made for it.
    ASSERT_EQ(3u, list.objects.size());
    EXPECT_EQ(-1, list.objects[0].lightSet);
    EXPECT_EQ(2u, list.lights.sets.size()) << "one light set per object with passes";
    ASSERT_EQ(2u, list.passes.size());
    // "FORWARDBASE" alone (no additive lights): one entry, first, not multi.
    EXPECT_EQ(1, list.passes[0].roIndex);
    // The data word packs the light mode, shifted into place, together with the first-pass flag.
    // Comparing the whole word also shows that no other bit is set, such as one for multiple
    // passes.
    EXPECT_EQ(uint32_t(Quorvane::kLightModeForwardBase) << kForwardLightModeShift | kForwardFirstPassFlag,
              list.passes[0].data);
    // The vertex-lit subshader of an object that is not lightmapped: its
    // "VERTEX" pass only.
    EXPECT_EQ(2, list.passes[1].roIndex);
    // The choice of subshader is kept per object: the shader with only vertex modes has no forward
    // subshader, so the vertex-lit one is the fallback.
    EXPECT_TRUE(list.objects[2].usesVertexLitSubShader);
    EXPECT_EQ(uint32_t(Quorvane::kLightModeVertex) << kForwardLightModeShift | kForwardFirstPassFlag,
              list.passes[1].data);
}

// Each additive pass of a local light draws inside the light's screen
// rectangle; a directional light's covers the view, and the scissor is off
// again for what follows.
TEST_F(RenderLoopTest, AdditiveLocalLightsDrawScissoredToTheirScreenRectangle)
{
    QualityLevel quality(0, 0, 0.0f);
    // Has to cover the four lights below. With a smaller number some would not be pixel lights and
    // would get no additive pass.
    quality.Get().pixelLightCount = 4;
    const int baseAndAdd = Material("Shader \"F\" { SubShader { Pass { Tags { \"LightMode\"=\"ForwardBase\" } } "
                                    "Pass { Tags { \"LightMode\"=\"ForwardAdd\" } } } }");
    // Added by hand because Quad makes plain TestQuadRenderers, which do not record the scissor.
    m_Quads.push_back(std::make_unique<ScissorQuad>("lit"));
    m_Quads.back()->SetMaterials({baseAndAdd});
    CullOutput results;
    FillResults(results);
    results.cullLights = true;
    struct LightCase
    {
        int type;
        Rectf screenRect;
    };
    // The point light first: pixel lights go by importance, the brighter
    // first.
    const LightCase cases[] = {{kLightKindPoint, Rectf(0.25f, 0.5f, 0.25f, 0.5f)},
                               {kLightKindSpot, Rectf(0.0f, 0.0f, 0.5f, 0.5f)},
                               {kLightKindDirectional, Rectf(0, 0, 1, 1)},
                               {kLightKindDirectional, Rectf(0, 0, 1, 1)}};
    // Falls by 0.2 per light, giving 0.9, 0.7, 0.5 and 0.3. Distinct values fix the order by
    // importance, which the expected draws rely on.
    float intensity = 0.9f;
    for (const LightCase& c : cases)
    {
        Light& light = MakeLight("Light", c.type);
        light.SetIntensity(intensity);
        intensity -= 0.2f;
        // A range of 100 and a spot angle of 179 degrees leave no doubt that the lights reach the
        // quad at the origin.
        light.SetRange(100.0f);
        light.SetSpotAngle(179.0f);
        light.SetRenderMode(kLightRenderImportant);
        CulledLight culled;
        culled.light = &light;
        culled.type = c.type;
        culled.renderMode = kLightRenderImportant;
        culled.cullingMask = -1;
        culled.onScreen = true;
        // The rectangle is given and not worked out from the light, so the test can choose values
        // that are easy to tell apart.
        culled.screenRect = c.screenRect;
        // Taken before the light is added, so the size is the index the light is about to get.
        results.objectLightIndices.push_back(int(results.activeLights.lights.size()));
        results.activeLights.lights.push_back(culled);
    }
    // Offsets mark where each object's lights begin and end: object 0 owns the entries 0 to 3. One
    // object therefore needs two offsets.
    results.objectLightOffsets = {0, 4};
    RunRenderLoop(m_Camera->GetRenderLoop(), Camera::kRenderPathForward, results, false);

    const Rectf view = m_Camera->GetCurrentTargetRect();
    // Repeats the steps from a fraction of the view to device pixels: scale and shift by the view,
    // round, then flip for the device. In a view of 100 by 100 at the origin, the point light's
    // rectangle starts at 25, 50 and measures 25 by 50 before the flip.
    auto expected = [&](const Rectf& r) {
        const RectInt pixels = FlipRectForDevice(RectfToRectInt(
            Rectf(view.x + r.x * view.width, view.y + r.y * view.height, r.width * view.width, r.height * view.height)));
        return "render lit 0 scissor " + std::to_string(pixels.x) + " " + std::to_string(pixels.y) + " " +
               std::to_string(pixels.width) + " " + std::to_string(pixels.height);
    };
    // In an empty view the expected rectangles would shrink to nothing and the comparison would
    // say little.
    ASSERT_GT(view.width, 0.0f);
    // Four lights give four draws and not five, since one directional light is taken care of by
    // the base pass. That pass comes first without a scissor, and the additive pass of the other
    // directional light ends the list, again with the scissor off.
    EXPECT_EQ((std::vector<std::string>{"render lit 0 scissor off", expected(cases[0].screenRect),
                                        expected(cases[1].screenRect), "render lit 0 scissor off"}),
              RecordedQuadDraws());
    EXPECT_FALSE(GetGfxDevice().IsScissorEnabled());
}

TEST_F(RenderLoopTest, EqualOnePassObjectsBatchAndTwoPassObjectsDoNot)
{
    const int one = Material(kOnePass);
    Quad("a", {one}, Vector3f(0, 0, 1));
    Quad("b", {one}, Vector3f(0, 0, 2));
    CullOutput results;
    FillResults(results);
    RunRenderLoop(m_Camera->GetRenderLoop(), Camera::kRenderPathForward, results, false);
    // One entry for both quads: they went to the batch routine together, in near-to-far order, and
    // neither was drawn on its own.
    EXPECT_EQ((std::vector<std::string>{"batch a b"}), RecordedQuadDraws());

    m_Quads.clear();
    RecordedQuadDraws().clear();
    // Each shader pass is drawn for both objects before the next one starts. The number in "render
    // c 0" is the subset and not the pass, so the same text turns up twice.
    const int two = Material(kTwoPasses);
    Quad("c", {two}, Vector3f(0, 0, 1));
    Quad("d", {two}, Vector3f(0, 0, 2));
    CullOutput second;
    FillResults(second);
    RunRenderLoop(m_Camera->GetRenderLoop(), Camera::kRenderPathForward, second, false);
    // Near first, every first pass before the second passes, none batched.
    EXPECT_EQ((std::vector<std::string>{"render c 0", "render d 0", "render c 0", "render d 0"}),
              RecordedQuadDraws());
}

TEST_F(RenderLoopTest, QueueCallbacksRunBeforeTheFirstObjectOfTheirQueue)
{
    RecordingCallback halo;
    RecordingCallback overlay;
    CameraList& cameras = GetCameraList();
    // The list keeps the pointer to a local callback, so both have to be erased again before this
    // test returns.
    cameras.InsertRenderItem(3000, &halo);
    cameras.InsertRenderItem(4500, &overlay);
    Quad("opaque", {Material(kOnePass, 2000)});
    // Queue 2999 is above 2500 and so already transparent, but still below the callback's 3000. It
    // is also nearer than the 3000 quad and would draw after it by distance alone, which shows
    // that the queue comes first.
    Quad("early", {Material(kOnePass, 2999)}, Vector3f(0, 0, 1));
    Quad("transparent", {Material(kOnePass, 3000)}, Vector3f(0, 0, 2));
    CullOutput results;
    FillResults(results);
    RunRenderLoop(m_Camera->GetRenderLoop(), Camera::kRenderPathForward, results, false);
    cameras.EraseRenderItem(&halo);
    cameras.EraseRenderItem(&overlay);
    // The queue-4500 callback has no object after it: it runs at the end of
    // the transparent list.
    EXPECT_EQ((std::vector<std::string>{"render opaque 0", "render early 0", "callback 3000",
                                        "render transparent 0", "callback 4500"}),
              RecordedQuadDraws());
}

TEST_F(RenderLoopTest, ClearFlagsChooseWhatIsCleared)
{
    struct Case
    {
        int clearFlags;
        bool colorOnly;
        int expected; // -1: no clear
    };
    // The masks explain each other: a colour-only clear gives 1, and flag 3, which leaves the
    // colour alone, gives 6, so 7 is both together. Flag 3 with colour only has nothing left to
    // clear. Values outside 1 to 4, here 7 and 0, clear everything.
    const Case cases[] = {{1, false, 7}, {2, false, 7}, {3, false, 6}, {4, false, -1},
                          {7, false, 7}, {0, false, 7}, {2, true, 1},  {3, true, -1}};
    for (const Case& c : cases)
    {
        // Both the recorded calls and the frame statistics start from zero for each case, or an
        // earlier clear would hide one that did not happen.
        m_Device.ClearRecords();
        m_Device.GetFrameStats().ResetFrame();
        m_Camera->SetClearFlags(c.clearFlags);
        m_Camera->Clear(c.colorOnly);
        // The time a clear took goes to the frame's statistics.
        EXPECT_EQ(c.expected >= 0, m_Device.GetFrameStats().GetDrawStats().clearTicks > 0) << "flags " << c.clearFlags;
        const std::vector<RecordedCall> clears = m_Device.CallsNamed("Clear");
        if (c.expected < 0)
            EXPECT_TRUE(clears.empty()) << "flags " << c.clearFlags;
        else
        {
            ASSERT_EQ(1u, clears.size()) << "flags " << c.clearFlags;
            EXPECT_EQ(c.expected, clears[0].args[0]) << "flags " << c.clearFlags;
        }
    }
}

TEST_F(RenderLoopTest, TheBackgroundClearsInLinearSpaceWhenTheColourSpaceIsLinear)
{
    m_Camera->SetClearFlags(Camera::kSolidColor);
    m_Camera->SetBackgroundColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f));
    // The argument 1 asks for linear space: 0.5 in sRGB is ((0.5 + 0.055) / 1.055) to the power
    // 2.4, about 0.214. Alpha is not a colour and stays as it is, and the argument 0 returns the
    // colour unchanged.
    const ColorRGBAf linear = m_Camera->GetClearColor(1);
    EXPECT_NEAR(0.214f, linear.r, 0.001f);
    EXPECT_NEAR(0.214f, linear.g, 0.001f);
    EXPECT_NEAR(0.214f, linear.b, 0.001f);
    EXPECT_EQ(1.0f, linear.a);
    EXPECT_EQ(0.5f, m_Camera->GetClearColor(0).r);
    // This player renders in gamma space: the clear takes the colour as set.
    m_Device.clearColors.clear();
    m_Camera->Clear(false);
    ASSERT_EQ(1u, m_Device.clearColors.size());
    EXPECT_EQ(0.5f, m_Device.clearColors[0].x);
}

TEST_F(RenderLoopTest, RenderingTheRenderingCameraAgainWarnsWithoutRecursion)
{
    // A callback in the opaque queues asks for a standalone render of the
    // camera that is drawing it.
    class Reentrant : public RenderQueueCallback
    {
    public:
        explicit Reentrant(Camera& camera) : m_Camera(camera) {}
        void RenderAtQueue(int) override
        {
            ++calls;
            // Asks for a render of the very camera that is being drawn. If that went through, the
            // queue would run again and call this method without end.
            m_Camera.RenderOnDemand(0, 0, "");
        }
        int calls = 0;

    private:
        Camera& m_Camera;
    } reentrant(*m_Camera);
    // Queue 1000 comes before the quad's queue, so the refused render happens first and the quad
    // must still be drawn afterwards.
    GetCameraList().InsertRenderItem(1000, &reentrant);
    Quad("q", {Material(kOnePass)});
    CullOutput results;
    FillResults(results);
    EngineLogCapture log;
    // CameraRender is used and not RunRenderLoop, so that the camera is marked as rendering while
    // the callback runs.
    CameraRender(*m_Camera, results, Camera::kRenderFlagSetRenderTarget);
    GetCameraList().EraseRenderItem(&reentrant);
    // One call, and one drawn quad below, show that the inner request neither recursed nor broke
    // off the outer render.
    EXPECT_EQ(1, reentrant.calls);
    EXPECT_EQ(1, log.Count("Attempting to render from a camera that is currently rendering. Create a copy of the "
                           "camera (Camear.CopyFrom) if you wish to do this."));
    EXPECT_FALSE(m_Camera->IsRendering());
    EXPECT_EQ((std::vector<std::string>{"render q 0"}), RecordedQuadDraws());
}

TEST_F(RenderLoopTest, AStandaloneRenderDrawsADisabledCameraAndPutsTheCurrentCameraBack)
{
    // Another enabled camera that sees nothing.
    Camera& other = MakeCamera("Other", Vector3f(0, 0, -10));
    // With an empty culling mask this camera draws no quad, so a recorded draw can only come from
    // m_Camera.
    other.SetCullingMask(0);
    GetCameraList().SetCurrentCamera(&other);
    TestQuadRenderer& quad = Quad("q", {Material(kOnePass)}, Vector3f(0, 0, 0));
    // A standalone render does its own culling, so the quad has to be in the scene.
    quad.JoinScene(*GetScenePtr());
    m_Camera->SetEnabled(false);
    m_Camera->RenderOnDemand(0, 0, "");
    EXPECT_EQ((std::vector<std::string>{"render q 0"}), RecordedQuadDraws());
    // The render makes m_Camera current while it runs and has to hand the place back to the camera
    // that held it before.
    EXPECT_EQ(&other, GetCameraList().GetCurrentCamera());
    EXPECT_FALSE(m_Device.IsInsideFrame()) << "the frame it began is ended";

    // The camera list's own pass skips the disabled camera, and draws it
    // once it is enabled.
    RecordedQuadDraws().clear();
    GetCameraList().RenderOnScreenCameras();
    EXPECT_TRUE(RecordedQuadDraws().empty());
    m_Camera->SetEnabled(true);
    GetCameraList().RenderOnScreenCameras();
    EXPECT_EQ((std::vector<std::string>{"render q 0"}), RecordedQuadDraws());
}

TEST_F(RenderLoopTest, ResultsThatWereNotCulledDrawNothing)
{
    Quad("q", {Material(kOnePass)});
    CullOutput results;
    FillResults(results);
    // Takes back the flag that FillResults set. The node is still in the results, so only the flag
    // can keep it from being drawn; the target is not cleared either.
    results.isCulled = false;
    CameraRender(*m_Camera, results, Camera::kRenderFlagSetRenderTarget);
    EXPECT_TRUE(RecordedQuadDraws().empty());
    EXPECT_EQ(0, m_Device.CountCalls("Clear"));
}

TEST_F(RenderLoopTest, SkyboxesDrawSixFacesOrOneCubePerPassAtTheFarEndOfTheDepthRange)
{
    struct Case
    {
        const char* passes;
        std::vector<int> quads;
        std::vector<int> cubes;
    };
    // Six passes mean one texture per face: six quads of 4 vertices from the dynamic buffer. Any
    // other number of passes used here draws the whole cube once per pass, 6 times 4 or 24
    // immediate vertices.
    const Case cases[] = {
        {"Pass { } Pass { } Pass { } Pass { } Pass { } Pass { }", {4, 4, 4, 4, 4, 4}, {}},
        {"Pass { }", {}, {24}},
        {"Pass { } Pass { }", {}, {24, 24}},
    };
    m_Camera->SetNear(0.5f);
    for (const Case& c : cases)
    {
        const int material = Material(std::string("Shader \"Sky\" { SubShader { ") + c.passes + " } }");
        LoopMaterial sky;
        ASSERT_TRUE(m_Materials->FindMaterial(material, sky));
        m_Device.quads.clear();
        m_Device.immediateVertices.clear();
        m_Device.drawProjections.clear();
        Matrix4x4f before;
        before.SetIdentity();
        // An unusual value in the first element marks this matrix, so the check after the draw can
        // tell whether it was put back.
        before[0] = 3.0f;
        m_Device.SetProjectionMatrix(before);
        SkyboxDraw(sky, *m_Camera);
        EXPECT_EQ(c.quads, m_Device.quads) << c.passes;
        EXPECT_EQ(c.cubes, m_Device.immediateVertices) << c.passes;
        // Without a recorded draw the loop below would pass without checking anything.
        ASSERT_FALSE(m_Device.drawProjections.empty());
        for (const Matrix4x4f& projection : m_Device.drawProjections)
        {
            uint32_t bits = 0;
            const float depthRow = projection[10];
            // Compared bit by bit because the value, about -0.999999, lies only 17 float steps
            // from -1. A loose tolerance would let a plain -1 through and lose the small offset
            // that keeps the sky just inside the far end.
            std::memcpy(&bits, &depthRow, sizeof(bits));
            EXPECT_EQ(0xbf7fffefu, bits);
            EXPECT_EQ(-1.0f, projection[11]);
            // 0.005 is a hundredth of the near distance of 0.5 set above.
            EXPECT_FLOAT_EQ(-1.999999f * 0.005f, projection[14]);
        }
        EXPECT_EQ(3.0f, m_Device.GetProjectionMatrix()[0]) << "the projection is restored";
    }
    // The face table: face 0 is +Z, quads in the table's order.
    EXPECT_EQ(1.0f, kSkyboxFaces[0][0][2]);
    EXPECT_EQ(-1.0f, kSkyboxFaces[5][0][1]);
}

TEST_F(RenderLoopTest, OnlyCamerasThatClearWithTheSkyboxDrawTheRenderSettingsSkybox)
{
    RenderSettings* settings = GetRenderSettingsPtr();
    ASSERT_NE(nullptr, settings);
    // The render settings are shared, so the old material is kept and goes back before the last
    // check. That check relies on it being empty.
    const MaterialReference saved = settings->GetSkyboxMaterial();
    settings->SetSkyboxMaterial(MaterialReference(Material("Shader \"Sky\" { SubShader { Pass { } } }")));
    for (int flags : {1, 2, 3, 4})
    {
        m_Device.immediateVertices.clear();
        m_Camera->SetClearFlags(flags);
        m_Camera->RenderSkybox();
        // The shader has one pass and not six, so a drawn sky is one cube of 24 vertices. The
        // other clear flags must leave the list empty even though a material is set.
        EXPECT_EQ(flags == Camera::kSkybox ? std::vector<int>{24} : std::vector<int>{}, m_Device.immediateVertices)
            << "clear flags " << flags;
    }
    settings->SetSkyboxMaterial(saved);
    m_Device.immediateVertices.clear();
    m_Camera->SetClearFlags(Camera::kSkybox);
    m_Camera->RenderSkybox();
    EXPECT_TRUE(m_Device.immediateVertices.empty()) << "no material, no skybox";
}
// An enabled skybox component of the camera's own object names its sky; a
// disabled one, or one without a material, leaves the render settings' sky.
TEST_F(RenderLoopTest, ACamerasEnabledSkyboxComponentTakesThePlaceOfTheRenderSettingsSkybox)
{
    RenderSettings* settings = GetRenderSettingsPtr();
    ASSERT_NE(nullptr, settings);
    const MaterialReference saved = settings->GetSkyboxMaterial();
    settings->SetSkyboxMaterial(MaterialReference(Material("Shader \"Sky\" { SubShader { Pass { } } }")));
    // Six passes here against one in the settings' sky: six quads mean that the component's
    // material was drawn, a single cube that it was the settings' one.
    const int own = Material("Shader \"Own\" { SubShader { Pass { } Pass { } Pass { } Pass { } Pass { } Pass { } } }");
    Skybox* skybox = static_cast<Skybox*>(AddComponentFromScript(*m_Camera->GetGameObject(), "Skybox"));
    ASSERT_NE(nullptr, skybox);
    m_Camera->SetClearFlags(Camera::kSkybox);
    struct Case
    {
        bool enabled;
        int material;
        std::vector<int> quads, cubes;
    };
    const Case cases[] = {
        {true, own, {4, 4, 4, 4, 4, 4}, {}},
        {false, own, {}, {24}},
        {true, 0, {}, {24}},
    };
    for (const Case& c : cases)
    {
        skybox->SetEnabled(c.enabled);
        skybox->SetMaterial(MaterialReference(c.material));
        m_Device.quads.clear();
        m_Device.immediateVertices.clear();
        m_Camera->RenderSkybox();
        EXPECT_EQ(c.quads, m_Device.quads) << c.enabled << " " << c.material;
        EXPECT_EQ(c.cubes, m_Device.immediateVertices) << c.enabled << " " << c.material;
    }
    // The component goes before the shared settings are restored, so neither sky is left behind
    // for later tests.
    DestroyObjectImmediate(skybox);
    settings->SetSkyboxMaterial(saved);
}

TEST_F(RenderLoopTest, ALightmapIndexPastTheLightmapsIsNotLightmappedOnTheVertexLitPath)
{
    Object* texture = Object::CreateObjectByClassID(ClassID::Texture2D, 0, kMemBaseObject, kCreateObjectDefault);
    texture->Reset();
    LightmapSettings& settings = *GetLightmapSettingsPtr();
    const LightmapSettings::Lightmaps saved = settings.GetLightmaps();
    LightmapSettings::Lightmaps lightmaps(2);
    // Both entries refer to the same texture; the test needs two valid indices, 0 and 1, not two
    // pictures.
    for (LightmapData& data : lightmaps)
        data.lightmap = PPtr<Texture2D>::FromInstanceID(texture->GetInstanceID());
    settings.SetLightmaps(lightmaps);

    const int vertex = Material("Shader \"V\" { SubShader { Pass { Tags { \"LightMode\"=\"Vertex\" } } "
                                "Pass { Tags { \"LightMode\"=\"VertexLM\" } } } }");
    struct Case
    {
        int lightmapIndex;
        bool lightmapped;
        uint32_t pass;
    };
    // Index 3 while two lightmaps exist (the forward path would call it
    // lightmapped, being below 254).
    const Case cases[] = {{3, false, 0}, {1, true, 1}, {-1, false, 0}};
    for (const Case& c : cases)
    {
        m_Quads.clear();
        Quad("object", {vertex}).SetLightmapIndexSigned(c.lightmapIndex);
        CullOutput results;
        FillResults(results);
        RenderLoop& loop = m_Camera->GetRenderLoop();
        BuildRenderObjects(loop, results);
        VertexLitPassList list;
        BuildVertexLitPasses(loop, loop.objects[kOpaqueRenderObjects], true, nullptr, list);
        ASSERT_EQ(1u, list.passes.size()) << "lightmap index " << c.lightmapIndex;
        EXPECT_EQ(c.lightmapped, list.objects[0].lightmapped) << "lightmap index " << c.lightmapIndex;
        // The low part of the word is the shader pass: 0 is "Vertex" and 1 is "VertexLM". Index 1
        // lies within the two lightmaps and picks pass 1, while 3 and -1 fall back to pass 0.
        EXPECT_EQ(c.pass | kVertexLitFirstPassFlag, list.passes[0].data) << "lightmap index " << c.lightmapIndex;
    }
    // The settings refer to the texture by its ID, so the saved lightmaps go back before the
    // texture is destroyed.
    settings.SetLightmaps(saved);
    DestroyObjectImmediate(texture);
}

TEST_F(RenderLoopTest, ShadersWithoutAVertexLitSubShaderDrawNothingOnTheVertexLitPath)
{
    const int deferredOnly = Material("Shader \"D\" { SubShader { Pass { Tags { \"LightMode\"=\"PrepassBase\" } } } }");
    const int vertex = Material("Shader \"V\" { SubShader { Pass { Tags { \"LightMode\"=\"Vertex\" } } } }");
    // This quad is the nearer one and would be drawn first, so its absence from the list cannot be
    // a matter of order.
    Quad("deferred", {deferredOnly});
    Quad("vertex", {vertex}, Vector3f(0, 0, 1));
    CullOutput results;
    FillResults(results);
    RunRenderLoop(m_Camera->GetRenderLoop(), Camera::kRenderPathVertex, results, false);
    EXPECT_EQ((std::vector<std::string>{"render vertex 0"}), RecordedQuadDraws());
}

TEST_F(RenderLoopTest, VertexLitObjectsOfTwoPassesBatchOnlyWhenStaticallyBatched)
{
    const char* const twoPasses = "Shader \"Two\" { SubShader { Pass { Tags { \"LightMode\"=\"Vertex\" } } "
                                  "Pass { Tags { \"LightMode\"=\"Always\" } } } }";
    struct Case
    {
        const char* shader;
        int staticBatch;
        std::vector<std::string> draws;
    };
    // Static batch 0 means not batched, and then two passes keep the objects apart. With the
    // shared index 7 each pass is drawn as one batch, which gives the same entry twice.
    const Case cases[] = {
        {"Shader \"One\" { SubShader { Pass { Tags { \"LightMode\"=\"Vertex\" } } } }", 0, {"batch a b"}},
        {twoPasses, 0, {"render a 0", "render b 0", "render a 0", "render b 0"}},
        {twoPasses, 7, {"batch a b", "batch a b"}},
    };
    for (const Case& c : cases)
    {
        m_Quads.clear();
        RecordedQuadDraws().clear();
        const int material = Material(c.shader);
        Quad("a", {material}, Vector3f(0, 0, 1)).SetStaticBatchIndex(c.staticBatch);
        Quad("b", {material}, Vector3f(0, 0, 2)).SetStaticBatchIndex(c.staticBatch);
        CullOutput results;
        FillResults(results);
        RunRenderLoop(m_Camera->GetRenderLoop(), Camera::kRenderPathVertex, results, false);
        EXPECT_EQ(c.draws, RecordedQuadDraws()) << c.shader << ", static batch " << c.staticBatch;
    }
}

TEST_F(RenderLoopTest, ReplacementEntriesMatchTheTagOrTakeSubShaderZero)
{
    const int opaque = Material("Shader \"O\" { SubShader { Tags { \"RenderType\"=\"Opaque\" } Pass { } } }");
    const int cutout = Material("Shader \"C\" { SubShader { Tags { \"RenderType\"=\"Cutout\" } Pass { } } }");
    const int other = Material("Shader \"X\" { SubShader { Tags { \"RenderType\"=\"Other\" } Pass { } } }");
    const int untagged = Material(kOnePass);
    // Two subshaders carry the tag value Opaque. The first match, number 1, has to win, and number
    // 2 must not be used.
    const int replacementID = m_Materials->AddShader(
        "Shader \"R\" { SubShader { Tags { \"RenderType\"=\"Cutout\" } Pass { } } "
        "SubShader { Tags { \"RenderType\"=\"Opaque\" } Pass { } } "
        "SubShader { Tags { \"RenderType\"=\"Opaque\" } Pass { } } }");
    ASSERT_NE(0, replacementID);
    Quad("opaque", {opaque}, Vector3f(0, 0, 1));
    Quad("cutout", {cutout}, Vector3f(0, 0, 2));
    Quad("other", {other}, Vector3f(0, 0, 3));
    Quad("untagged", {untagged}, Vector3f(0, 0, 4));
    CullOutput results;
    FillResults(results);

    struct Case
    {
        const char* tag;
        std::vector<std::string> draws;
    };
    // Sorted by replacement subshader, then nearer first.
    const Case cases[] = {
        {"RenderType", {"render cutout 0", "render opaque 0"}},
        {"", {"render opaque 0", "render cutout 0", "render other 0", "render untagged 0"}},
    };
    for (const Case& c : cases)
    {
        ReplacementShader replacement;
        ASSERT_TRUE(m_Materials->FindShader(replacementID, replacement.shader));
        replacement.tagSet = c.tag[0] != 0;
        replacement.tagID = replacement.tagSet ? GetShaderTagID(c.tag) : 0;
        ReplacementEntries entries;
        BuildReplacementForNodes(results.nodes, replacement, m_Camera->GetWorldToCameraMatrix(), entries);
        std::vector<int> subShaders;
        for (const ReplacementEntry& entry : entries)
            subShaders.push_back(entry.subShader);
        // The entries are still in node order: opaque takes 1, cutout takes 0, and the other two
        // find no match and are dropped. Drawing sorts them by subshader, so cutout comes first
        // even though it is farther away.
        const std::vector<int> expected = replacement.tagSet ? std::vector<int>{1, 0} : std::vector<int>{0, 0, 0, 0};
        EXPECT_EQ(expected, subShaders)
            << "tag '" << c.tag << "'";
        RecordedQuadDraws().clear();
        RenderReplacementForNodes(results.nodes, replacement, m_Camera->GetWorldToCameraMatrix());
        EXPECT_EQ(c.draws, RecordedQuadDraws()) << "tag '" << c.tag << "'";
    }
}

TEST_F(RenderLoopTest, EachMaterialOfARendererIsAReplacementEntryDrawnWithItsOwnSubset)
{
    const int material = Material(kOnePass);
    Quad("three", {material, material, material});
    CullOutput results;
    FillResults(results);
    ReplacementShader replacement;
    ASSERT_TRUE(m_Materials->FindShader(m_Materials->AddShader(kTwoPasses), replacement.shader));
    ReplacementEntries entries;
    BuildReplacementForNodes(results.nodes, replacement, m_Camera->GetWorldToCameraMatrix(), entries);
    // The same material in three slots still makes three entries, since each slot stands for a
    // subset of the mesh that must be drawn on its own.
    ASSERT_EQ(3u, entries.size());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(i, entries[size_t(i)].materialIndex);
    RecordedQuadDraws().clear();
    // Takes the entries as built, so the test can look at them before they are drawn.
    RenderReplacementEntries(entries, m_Camera->GetWorldToCameraMatrix());
    // Every pass of the replacement subshader, each subset drawn directly.
    std::vector<std::string> draws = RecordedQuadDraws();
    // The three entries lie at the same distance, so their order is not part of the check. Sorted,
    // the list shows just the numbers: 3 subsets times 2 passes make 6 draws.
    std::sort(draws.begin(), draws.end());
    EXPECT_EQ((std::vector<std::string>{"render three 0", "render three 0", "render three 1", "render three 1",
                                        "render three 2", "render three 2"}),
              draws);
}
} // namespace CameraTests
