// Batching: the reordering by overlap, material and texture, the merge into
// one sub-mesh per run, the colour and alpha arithmetic, masks and their
// closing entries, the dirty flags, the 16-bit vertex limit, and world
// canvases handed on batch by batch.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Support/RegisteredShader.h"
#include "Tests/UI/UITestSupport.h"

namespace UITests
{
namespace
{
// Stencil reference, pass operation and colour mask are material properties instead of constants
// in the pass, so copies of one material can differ in them. The mask tests need this, because a
// mask renderer draws with copies of its material.
const char* const kStencilShader =
    "Shader \"Tests/UI Stencil\" { Properties { _MainTex (\"Texture\", 2D) = \"white\" {} "
    "_Stencil (\"Stencil\", Float) = 0 _StencilOp (\"Stencil operation\", Float) = 0 "
    "_ColorMask (\"Colour mask\", Float) = 15 } SubShader { Pass { Stencil { Ref [_Stencil] Pass "
    "[_StencilOp] } "
    "ColorMask [_ColorMask] SetTexture [_MainTex] { combine texture * primary } } } }";

// Fills in what sorting and batching read. The vertex pointer is stored as given, so the caller's
// vector must live until the batches are built. Tests that only sort leave the vertices out.
CanvasEntry Entry(int material, int texture, const Rectf& rect, const UIVertex* vertices = nullptr,
                  int count = 0)
{
    CanvasEntry entry = {};
    entry.material = material;
    entry.texture = texture;
    entry.matrix.SetIdentity();
    entry.canvasRect = rect;
    // White is the neutral tint: a channel becomes c * (t + 1) / 256, so 255 multiplies by 256 /
    // 256.
    entry.color = ColorRGBA32(255, 255, 255, 255);
    entry.vertices = vertices;
    entry.vertexCount = count;
    return entry;
}

// Gives the drawing order as indices into the entries, counted from 0. The result is copied out of
// temporary memory into a vector that gtest can compare and print.
std::vector<int> Order(const std::vector<CanvasEntry>& entries)
{
    dynamic_array<int> order(kMemTempAlloc);
    SortCanvasEntries(entries.data(), int(entries.size()), order);
    return std::vector<int>(order.begin(), order.end());
}

// Four corners from (x, y) up the left side, across and down the right, so y grows upwards. The
// batcher makes six indices of each such group of four.
std::vector<UIVertex> Quad(float x, float y, float size, ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255))
{
    return {{Vector3f(x, y, 0), color, Vector2f(0, 0)},
            {Vector3f(x, y + size, 0), color, Vector2f(0, 1)},
            {Vector3f(x + size, y + size, 0), color, Vector2f(1, 1)},
            {Vector3f(x + size, y, 0), color, Vector2f(1, 0)}};
}

// The sink is a plain function without a context argument, so what it receives is collected in a
// static. It outlives a test, which is why its users clear it first.
std::vector<WorldCanvasBatch>& Handed()
{
    static std::vector<WorldCanvasBatch> handed;
    return handed;
}
// Copies the batch, but the copy still points at the canvas's own mesh.
void NoteWorldBatch(const WorldCanvasBatch& batch)
{
    Handed().push_back(batch);
}
} // namespace

// Keeps each batch set a test builds until the end of the test, so several results can be compared
// side by side.
class CanvasBatching : public UITest
{
protected:
    // Clears the built batches before the base fixture tears down, and before the deque destroys
    // the structs that hold them.
    void TearDown() override
    {
        for (CanvasBatches* batches : m_Batches)
            ClearCanvasBatches(*batches);
        UITest::TearDown();
    }
    // The returned reference stays valid through later calls, since growing a deque at its end
    // does not move the elements it already holds.
    CanvasBatches& Build(const std::vector<CanvasEntry>& entries, float alpha = 1.0f)
    {
        m_Owned.emplace_back();
        CanvasBatches& batches = m_Owned.back();
        m_Batches.push_back(&batches);
        BuildCanvasBatches(entries.data(), int(entries.size()), alpha, false, false, batches);
        return batches;
    }
    std::vector<CanvasBatches*> m_Batches;
    // A vector here would move its elements as it grows and leave m_Batches and the returned
    // references dangling.
    std::deque<CanvasBatches> m_Owned;
};

TEST_F(CanvasBatching, RenderersOfOneMaterialAroundAnOverlappingOtherEndInOneBatch)
{
    const std::vector<UIVertex> a = Quad(0, 0, 10), b = Quad(5, 5, 10), c = Quad(50, 50, 10);
    // 2 overlaps 1 and is of another material; 3 overlaps nothing.
    const std::vector<CanvasEntry> entries = {Entry(7, 0, Rectf(0, 0, 10, 10), a.data(), 4),
                                              Entry(3, 0, Rectf(5, 5, 10, 10), b.data(), 4),
                                              Entry(7, 0, Rectf(50, 50, 10, 10), c.data(), 4)};
    // Entry 1 covers (5, 5) to (15, 15) and so must stay above entry 0. Entry 2 lies free at (50,
    // 50) and can move forward to join entry 0, whose material 7 it shares.
    EXPECT_EQ((std::vector<int>{0, 2, 1}), Order(entries));
    CanvasBatches& batches = Build(entries);
    ASSERT_EQ(2u, batches.materials.size());
    EXPECT_EQ(7, batches.materials[0]);
    EXPECT_EQ(3, batches.materials[1]);
    ASSERT_NE(nullptr, batches.mesh);
    EXPECT_EQ(2, batches.mesh->GetSubMeshCount());
    // Two quads of six indices in the merged sub-mesh, one quad in the other.
    EXPECT_EQ(12u, batches.mesh->GetSubMesh(0).indexCount);
    EXPECT_EQ(6u, batches.mesh->GetSubMesh(1).indexCount);
    EXPECT_STREQ("BatchedMesh", batches.mesh->GetName());
}

// Entries 1 and 2 share material and texture but do not end up side by side: entry 1 starts at x =
// 10, where entry 0 ends, and has to wait for it.
TEST_F(CanvasBatching, AnOverlappingRendererDrawsAfterTheOneItOverlapsWhateverItsMaterial)
{
    const std::vector<CanvasEntry> entries = {Entry(9, 4, Rectf(0, 0, 10, 10)),
                                              Entry(1, 1, Rectf(10, 0, 10, 10)),
                                              Entry(1, 1, Rectf(100, 0, 10, 10))};
    // Touching edges overlap: 1 stays after 0; 2 comes first by material.
    EXPECT_EQ((std::vector<int>{2, 0, 1}), Order(entries));
}

TEST_F(CanvasBatching, HalfAlphaTurnsAnOpaqueVertexIntoHalfAndTheTintMultiplies)
{
    const std::vector<UIVertex> quad = Quad(0, 0, 10, ColorRGBA32(255, 200, 100, 255));
    CanvasEntry entry = Entry(1, 0, Rectf(0, 0, 10, 10), quad.data(), 4);
    CanvasBatches& opaque = Build({entry}, 1.0f);
    std::vector<ColorRGBA32> colors(4);
    opaque.mesh->GetColors32(colors.data());
    // White and alpha 1 leave the colours as they are.
    EXPECT_EQ(ColorRGBA32(255, 200, 100, 255), colors[0]);

    CanvasBatches& half = Build({entry}, 0.5f);
    half.mesh->GetColors32(colors.data());
    // By the tint rule a byte of 128 gives 255 * 129 / 256 = 128, where 127 would give 127.
    EXPECT_EQ(128, colors[0].a);
    EXPECT_FLOAT_EQ(0.5f, half.alpha);

    // Red 255 with tint 127 gives 255 * 128 / 256 = 127, green 200 with tint 255 stays 200, and
    // blue 100 with tint 0 gives 100 * 1 / 256, which is cut to 0.
    entry.color = ColorRGBA32(127, 255, 0, 255);
    CanvasBatches& tinted = Build({entry}, 1.0f);
    tinted.mesh->GetColors32(colors.data());
    EXPECT_EQ((255 * 128) / 256, colors[0].r);
    EXPECT_EQ(200, colors[0].g);
    EXPECT_EQ(0, colors[0].b);
}

TEST_F(CanvasBatching, ABatchPastTheIndexRangeDrawsTheRenderersThatFitWithOneWarning)
{
    // 5 renderers of 16,000 vertices: 4 fit under 65,536.
    std::vector<UIVertex> vertices;
    // 4,000 unit quads in 40 rows of 100 make 16,000 vertices and fill the 100 x 40 rectangle
    // given to each entry.
    for (int q = 0; q < 4000; ++q)
    {
        const std::vector<UIVertex> quad = Quad(float(q % 100), float(q / 100), 1);
        vertices.insert(vertices.end(), quad.begin(), quad.end());
    }
    std::vector<CanvasEntry> entries;
    // The entries share one vertex array, material and texture, and lie 200 apart at a width of
    // 100, so nothing but the vertex limit keeps them from becoming one batch.
    for (int i = 0; i < 5; ++i)
        entries.push_back(
            Entry(1, 0, Rectf(float(i) * 200, 0, 100, 40), vertices.data(), int(vertices.size())));
    EngineLogCapture log;
    CanvasBatches& batches = Build(entries);
    EXPECT_EQ(1, log.EntryCount());
    ASSERT_NE(nullptr, batches.mesh);
    // The fifth renderer would bring the total to 80,000 and is left out whole instead of being
    // cut at the limit.
    EXPECT_EQ(64000u, batches.mesh->GetVertexCount());
    dynamic_array<uint32_t> indices(kMemTempAlloc);
    batches.mesh->GetIndices(0, indices);
    // 64,000 vertices are 16,000 quads of six indices.
    ASSERT_EQ(96000u, indices.size());
    uint32_t highest = 0;
    for (uint32_t index : indices)
        highest = std::max(highest, index);
    // The fourth renderer's vertices start at 48,000, and its last one is 48,000 + 15,999. This
    // shows that indices are shifted per renderer and that none wrapped round.
    EXPECT_EQ(63999u, highest);
}

TEST_F(CanvasBatching, AMaskWithTwoChildrenClosesAfterThemAndBeforeARendererOutsideIt)
{
    // The suite's device takes no pass of it; the materials keep the
    // shader's properties all the same.
    RegisteredShader shader(kStencilShader);
    Material* material = Material::CreateMaterial(shader.Get(), 0);
    Canvas& canvas = MakeCanvas("canvas", kCanvasScreenOverlay);
    Ardyn::GameObject& root = *canvas.GetGameObject();
    UIRenderer& mask = MakeQuad(root, "mask", 0, 0, 20, 20);
    mask.SetMaterial(material, nullptr);
    mask.SetIsMask(true);
    UIRenderer& child1 = MakeQuad(*mask.GetGameObject(), "child 1", 0, 0, 5, 5);
    UIRenderer& child2 = MakeQuad(*mask.GetGameObject(), "child 2", 10, 10, 5, 5);
    UIRenderer& outside = MakeQuad(root, "outside", 40, 40, 5, 5);
    for (UIRenderer* renderer : {&child1, &child2, &outside})
        renderer->SetMaterial(material, nullptr);

    ASSERT_TRUE(canvas.PrepareBatches());
    const dynamic_array<CanvasEntry>& entries = canvas.GetRegistry().GetEntries();
    // Four renderers give five entries, because the mask takes one to open and one to close.
    ASSERT_EQ(5u, entries.size());
    EXPECT_EQ(kCanvasEntryMask, entries[0].mode);
    EXPECT_EQ(mask.GetMaskMaterialID(), entries[0].material);
    // An entry points at its renderer's own vertices, so comparing addresses tells which renderer
    // it came from.
    EXPECT_EQ(child1.GetVertices(), entries[1].vertices);
    EXPECT_EQ(child2.GetVertices(), entries[2].vertices);
    EXPECT_EQ(kCanvasEntryMaskEnd, entries[3].mode);
    EXPECT_EQ(mask.GetUnmaskMaterialID(), entries[3].material);
    EXPECT_EQ(outside.GetVertices(), entries[4].vertices);
    // The mask keeps the positions of both its entries: 0 for the opening one, 3 for the closing
    // one after the two children.
    EXPECT_EQ(0, mask.GetMainLink().index);
    EXPECT_EQ(3, mask.GetClosingLink().index);

    // (The copies' stencil values are read on Mesa, whose device takes the
    // shader.)
    Material* unmaskMaterial = PPtr<Material>::FromInstanceID(mask.GetUnmaskMaterialID()).Resolve();
    ASSERT_NE(nullptr, unmaskMaterial);
    EXPECT_EQ(13, unmaskMaterial->GetHideFlags());

    // The mask's copies go with the renderer's material.
    const int unmaskID = unmaskMaterial->GetInstanceID();
    mask.SetMaterial(nullptr, nullptr);
    EXPECT_EQ(nullptr, PPtr<Material>::FromInstanceID(unmaskID).Resolve());
}

TEST_F(CanvasBatching, AColourChangeMarksTheBatchesDirtyButNotTheRendererList)
{
    Canvas& canvas = MakeCanvas("canvas", kCanvasScreenOverlay);
    UIRenderer& renderer = MakeQuad(*canvas.GetGameObject(), "quad", 0, 0, 10, 10);
    ASSERT_TRUE(canvas.PrepareBatches());
    // Preparing the batches clears both flags, so what is set afterwards comes from the change
    // under test.
    EXPECT_FALSE(canvas.GetRegistry().batchesDirty);
    EXPECT_FALSE(canvas.GetRegistry().rendererListDirty);
    renderer.SetColor(ColorRGBA32(10, 20, 30, 40));
    EXPECT_TRUE(canvas.GetRegistry().batchesDirty);
    EXPECT_FALSE(canvas.GetRegistry().rendererListDirty);
    ASSERT_TRUE(canvas.PrepareBatches());
    std::vector<ColorRGBA32> colors(4);
    canvas.GetBatches().mesh->GetColors32(colors.data());
    // The tint's alpha of 40 gives 255 * 41 / 256 = 40, so the rebuilt mesh carries the new
    // colour.
    EXPECT_EQ((255 * 41) / 256, colors[0].a);

    // A new renderer below does mark the list.
    MakeQuad(*canvas.GetGameObject(), "second", 20, 0, 10, 10);
    EXPECT_TRUE(canvas.GetRegistry().rendererListDirty);
    // Moving a renderer changes its entry's rectangle only.
    renderer.GetGameObject()->GetTransform()->SetLocalPosition(Vector3f(3, 0, 0));
    ASSERT_TRUE(canvas.PrepareBatches());
    EXPECT_FLOAT_EQ(3.0f, canvas.GetRegistry().GetEntries()[0].canvasRect.x);
}

TEST_F(CanvasBatching, AWorldCanvasHandsEachBatchToTheCamerasWithItsSortingKey)
{
    // The installed sink is put back right after collecting and before the assertions, since a
    // failing ASSERT leaves the test at once and would leave the recorder in place.
    WorldCanvasBatchSink* installed = GetWorldCanvasBatchSink();
    Handed().clear();
    SetWorldCanvasBatchSink(NoteWorldBatch);
    Canvas& canvas = MakeCanvas("world", kCanvasWorldSpace);
    canvas.GetGameObject()->SetLayer(5);
    canvas.GetGameObject()->GetTransform()->SetPosition(Vector3f(1, 2, 3));
    UIRenderer& first = MakeQuad(*canvas.GetGameObject(), "first", 0, 0, 10, 10);
    // Overlaps the first quad, so the two batches keep this order whatever IDs their materials
    // get.
    UIRenderer& second = MakeQuad(*canvas.GetGameObject(), "second", 5, 5, 10, 10);
    RegisteredShader shader(kStencilShader);
    Material* one = Material::CreateMaterial(shader.Get(), 0);
    Material* other = Material::CreateMaterial(shader.Get(), 0);
    first.SetMaterial(one, nullptr);
    second.SetMaterial(other, nullptr);
    CanvasManager::CollectWorldCanvases();
    SetWorldCanvasBatchSink(installed);
    ASSERT_EQ(2u, Handed().size());
    EXPECT_EQ(one->GetInstanceID(), Handed()[0].materialID);
    EXPECT_EQ(other->GetInstanceID(), Handed()[1].materialID);
    EXPECT_EQ(0u, Handed()[0].sortingKey);
    // The batch's index sits in the upper 16 bits of the key: 1 << 16 is 65,536.
    EXPECT_EQ(65536u, Handed()[1].sortingKey);
    EXPECT_EQ(1, Handed()[1].subMesh);
    EXPECT_EQ(5, Handed()[0].layer);
    EXPECT_EQ(nullptr, Handed()[0].camera);
    EXPECT_EQ(canvas.GetBatches().mesh, Handed()[0].mesh);
    // Row 2, column 3 of the matrix is the z translation, here the canvas's z of 3.
    EXPECT_FLOAT_EQ(3.0f, Handed()[0].matrix.Get(2, 3));
    // Overlay canvases are not handed on.
    canvas.SetRenderMode(kCanvasScreenOverlay);
    Handed().clear();
    SetWorldCanvasBatchSink(NoteWorldBatch);
    CanvasManager::CollectWorldCanvases();
    SetWorldCanvasBatchSink(installed);
    EXPECT_TRUE(Handed().empty());
}

TEST_F(CanvasBatching, AWorldCanvasQueuesItsBatchesForTheCamerasAsOneFrameMeshRenderers)
{
    // The canvas class's own sink: each batch becomes a one-frame renderer of
    // every camera, drawing its sub-mesh with its material, sorted by its
    // order and carrying the batch's properties.
    ASSERT_NE(nullptr, GetWorldCanvasBatchSink());
    Canvas& canvas = MakeCanvas("world", kCanvasWorldSpace);
    canvas.GetGameObject()->SetLayer(5);
    canvas.GetGameObject()->GetTransform()->SetPosition(Vector3f(1, 2, 3));
    UIRenderer& first = MakeQuad(*canvas.GetGameObject(), "first", 0, 0, 10, 10);
    UIRenderer& second = MakeQuad(*canvas.GetGameObject(), "second", 5, 5, 10, 10);
    RegisteredShader shader(kStencilShader);
    Material* one = Material::CreateMaterial(shader.Get(), 0);
    Material* other = Material::CreateMaterial(shader.Get(), 0);
    first.SetMaterial(one, nullptr);
    second.SetMaterial(other, nullptr);
    IntermediateRenderers& queued = GetSceneIntermediateRenderers();
    // The queue may already hold renderers, so the new ones are looked for from this position on.
    const int before = queued.GetCount();
    CanvasManager::CollectWorldCanvases();
    // Must hold before the loop, which reads the nodes at before and before + 1 and casts them
    // without a check.
    ASSERT_EQ(before + 2, queued.GetCount());
    for (int i = 0; i < 2; ++i)
    {
        auto* renderer = static_cast<MeshIntermediateRenderer*>(queued.GetNodes()[before + i].renderer);
        EXPECT_EQ(canvas.GetBatches().mesh, renderer->GetMesh());
        EXPECT_EQ(i, renderer->GetStoredSubset());
        EXPECT_EQ((i == 0 ? one : other)->GetInstanceID(), renderer->GetMaterial(0).GetInstanceID());
        EXPECT_EQ(5, renderer->GetLayer());
        EXPECT_EQ(uint32_t(i) << 16, renderer->GetSortingKey());
        EXPECT_FLOAT_EQ(3.0f, renderer->GetWorldMatrix().Get(2, 3));
        EXPECT_FALSE(renderer->GetCastShadows());
    }
    // Takes out only what this test queued, so that no later frame finds renderers pointing at
    // this canvas's mesh.
    queued.ClearFrom(before);
}
} // namespace UITests
