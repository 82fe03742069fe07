// Canvases: alpha, render modes, the root list's depth order, the overlay
// rectangle following the screen, the consistency check, nesting, and the
// player loop's hooks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Tests/Support/RegisteredShader.h"
#include "Tests/UI/UITestSupport.h"

namespace UITests
{
namespace
{
// Runs the object's own binary write and returns the bytes. They are copied only after
// CompleteWriting, and out of temporary memory, so the blob can outlive both the writer and the
// object.
std::vector<uint8_t> WriteObject(Object& object)
{
    dynamic_array<unsigned char> bytes(kMemTempAllocId);
    MemoryCacheWriter cacher(bytes);
    BinaryWriteTransfer transfer(0);
    transfer.SetOutput(&cacher);
    object.TransferWrite(transfer);
    transfer.CompleteWriting();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Reads the blob into an existing object of the same class. Nothing beyond the transfer runs here:
// callers that need values clamped or derived objects made call CheckConsistency or OnLoaded
// themselves.
void ReadObject(const std::vector<uint8_t>& blob, Object& object)
{
    dynamic_array<unsigned char> bytes(kMemTempAllocId);
    bytes.assign(blob.begin(), blob.end());
    MemoryCacheReader cacher(bytes);
    BinaryReadTransfer transfer(0);
    transfer.SetInput(&cacher, 0, bytes.size());
    object.TransferRead(transfer);
}

// Makes an object that is attached to no game object, with Reset called for its default values.
// The cast holds because the object is created by T's own class ID. The caller destroys it.
template <class T> T* MakeLoose()
{
    Object* object = Object::CreateObjectByClassID(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    return static_cast<T*>(object);
}
} // namespace

// Adds a view of the root canvases to the shared UI fixture.
class Canvases : public UITest
{
protected:
    // Copies the manager's list into a vector that can be compared with an expected order. The
    // deepest canvas comes first, as it is drawn first.
    std::vector<Canvas*> Roots()
    {
        const dynamic_array<Canvas*>& roots = GetCanvasManager()->GetRoots();
        return std::vector<Canvas*>(roots.begin(), roots.end());
    }
};

// The hooks are compared by address, so other tests can run a frame's canvas steps through the
// hook or by calling CanvasManager directly.
TEST_F(Canvases, TheModuleFillsThePlayerLoopsThreeHooks)
{
    ASSERT_NE(nullptr, GetCanvasManager());
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    EXPECT_EQ(&CanvasManager::UpdateOverlayRects, hooks.canvasFrameBegin);
    EXPECT_EQ(&CanvasManager::CollectWorldCanvases, hooks.canvasBeforeRender);
    EXPECT_EQ(&CanvasManager::DrawOverlayCanvases, hooks.canvasAfterCameras);
}

TEST_F(Canvases, AlphaZeroDrawsNothingAndBuildsNoBatches)
{
    Canvas& canvas = MakeCanvas("canvas", kCanvasScreenOverlay);
    MakeQuad(*canvas.GetGameObject(), "quad", 0, 0, 10, 10);
    canvas.SetAlpha(0.0f);
    CanvasManager::DrawOverlayCanvases();
    EXPECT_EQ(nullptr, canvas.GetBatches().mesh);
    // Still dirty, because a transparent canvas is passed over before its renderers are even
    // gathered.
    EXPECT_TRUE(canvas.GetRegistry().rendererListDirty);

    // A nested canvas under a transparent parent neither.
    canvas.SetAlpha(1.0f);
    Canvas& nested = MakeCanvas("nested", kCanvasScreenOverlay, canvas.GetGameObject());
    MakeQuad(*nested.GetGameObject(), "inner", 0, 0, 5, 5);
    ASSERT_EQ(&canvas, nested.GetParentCanvas());
    canvas.SetAlpha(0.0f);
    // The parent's alpha multiplies into the nested one, so a parent at 0 gives 0 whatever the
    // child's own alpha is.
    EXPECT_FLOAT_EQ(0.0f, nested.GetCombinedAlpha());
    EXPECT_FALSE(nested.PrepareBatches());
    EXPECT_EQ(nullptr, nested.GetBatches().mesh);

    canvas.SetAlpha(1.0f);
    CanvasManager::DrawOverlayCanvases();
    ASSERT_NE(nullptr, canvas.GetBatches().mesh);
    // One quad of four vertices in each mesh: the parent does not take the nested canvas's
    // vertices into its own, and drawing the root also builds the nested canvas's batches.
    EXPECT_EQ(8u, canvas.GetBatches().mesh->GetVertexCount() + nested.GetBatches().mesh->GetVertexCount());
}

TEST_F(Canvases, OtherRenderModesAreSortedButNeverDrawn)
{
    // Mode 2 is neither the overlay nor the world-space mode, so both the overlay drawing and the
    // world collection pass over it. At z = 3 it still sorts ahead of the overlay.
    Canvas& other = MakeCanvas("other", 2);
    other.GetGameObject()->GetTransform()->SetPosition(Vector3f(0, 0, 3));
    MakeQuad(*other.GetGameObject(), "quad", 0, 0, 10, 10);
    Canvas& overlay = MakeCanvas("overlay", kCanvasScreenOverlay);
    EXPECT_EQ((std::vector<Canvas*>{&other, &overlay}), Roots());
    CanvasManager::DrawOverlayCanvases();
    CanvasManager::CollectWorldCanvases();
    EXPECT_EQ(nullptr, other.GetBatches().mesh);
    // Neither call prepared it, so its renderer list was never gathered.
    EXPECT_TRUE(other.GetRegistry().rendererListDirty);
}

// The sort key is a remembered z that follows the Transform only when the two differ by more than
// a small tolerance, so tiny movements do not cause a new sort.
TEST_F(Canvases, TheDeeperOverlayIsDrawnFirstAndSmallZMovesKeepTheOrder)
{
    Canvas& near = MakeCanvas("near", kCanvasScreenOverlay);
    near.GetGameObject()->GetTransform()->SetPosition(Vector3f(0, 0, 1));
    Canvas& far = MakeCanvas("far", kCanvasScreenOverlay);
    far.GetGameObject()->GetTransform()->SetPosition(Vector3f(0, 0, 5));
    EXPECT_FLOAT_EQ(5.0f, far.GetSortKey());
    EXPECT_EQ((std::vector<Canvas*>{&far, &near}), Roots());

    // Within 0.0001 the key stays, and with it the order.
    near.GetGameObject()->GetTransform()->SetPosition(Vector3f(0, 0, 1.00005f));
    // The comparison allows four units in the last place, far less than the 0.00005 moved, so it
    // would fail if the key had followed.
    EXPECT_FLOAT_EQ(1.0f, near.GetSortKey());
    far.GetGameObject()->GetTransform()->SetPosition(Vector3f(0, 0, 5.00009f));
    EXPECT_FLOAT_EQ(5.0f, far.GetSortKey());
    EXPECT_EQ((std::vector<Canvas*>{&far, &near}), Roots());
    // Further, the overlays are sorted again.
    far.GetGameObject()->GetTransform()->SetPosition(Vector3f(0, 0, 0.5f));
    // From 5 to 0.5 is well past the tolerance. The canvas named far is now nearer than the one at
    // z = 1, and the order turns round.
    EXPECT_FLOAT_EQ(0.5f, far.GetSortKey());
    EXPECT_EQ((std::vector<Canvas*>{&near, &far}), Roots());
}

TEST_F(Canvases, TheOverlayFollowsTheScreenSizeOnTheNextFrame)
{
    Canvas& canvas = MakeCanvas("canvas", kCanvasScreenOverlay);
    RectTransform& rect = Rect(*canvas.GetGameObject());
    GetPlayerLoopHooks().canvasFrameBegin();
    EXPECT_EQ(Vector2f(64, 64), rect.GetSizeDelta());
    // The canvas is placed at half the screen's size, 64 / 2 on each axis, so that its middle lies
    // on the middle of the screen.
    EXPECT_EQ(Vector3f(32, 32, 0), canvas.GetGameObject()->GetTransform()->GetLocalPosition());
    GetScreenManager().SetScreenSize(320, 200);
    // Setting the screen size alone leaves the rectangle as it was; the next frame-begin hook
    // picks it up.
    EXPECT_EQ(Vector2f(64, 64), rect.GetSizeDelta());
    GetPlayerLoopHooks().canvasFrameBegin();
    EXPECT_EQ(Vector2f(320, 200), rect.GetSizeDelta());
    EXPECT_EQ(Vector2f(160, 100), rect.GetPosition());
    EXPECT_EQ(Vector2f(0.5f, 0.5f), rect.GetPivot());
    const Rectf r = rect.GetRect();
    // The rectangle is relative to the pivot: -0.5 * 320 = -160 across and -0.5 * 200 = -100 up.
    EXPECT_FLOAT_EQ(-160, r.x);
    EXPECT_FLOAT_EQ(-100, r.y);
    EXPECT_FLOAT_EQ(320, r.width);
    EXPECT_FLOAT_EQ(200, r.height);

    // A scale factor of 2 halves the size and scales the Transform.
    canvas.SetScaleFactor(2.0f);
    GetPlayerLoopHooks().canvasFrameBegin();
    // 320 / 2 by 200 / 2 units, scaled by 2, cover the same 320 x 200 pixels.
    EXPECT_EQ(Vector2f(160, 100), rect.GetSizeDelta());
    EXPECT_EQ(Vector3f(2, 2, 2), canvas.GetGameObject()->GetTransform()->GetLocalScale());
}

// The setters clamp at once, without waiting for a frame or a load.
TEST_F(Canvases, TheConsistencyCheckKeepsAlphaAndScaleFactorInRange)
{
    Canvas& canvas = MakeCanvas("canvas", kCanvasScreenOverlay);
    canvas.SetAlpha(1.5f);
    EXPECT_FLOAT_EQ(1.0f, canvas.GetAlpha());
    canvas.SetAlpha(-2.0f);
    EXPECT_FLOAT_EQ(0.0f, canvas.GetAlpha());
    canvas.SetScaleFactor(0.0f);
    // The screen size is divided by this factor, so it is held just above zero.
    EXPECT_FLOAT_EQ(0.001f, canvas.GetScaleFactor());
}

// To its parent a nested canvas is a single entry, however many renderers it has. The parent's
// list only marks where it is to be drawn.
TEST_F(Canvases, ANestedCanvasTakesOneEntryAtItsFirstRendererAndIsDrawnThere)
{
    Canvas& root = MakeCanvas("root", kCanvasScreenOverlay);
    Ardyn::GameObject& rootObject = *root.GetGameObject();
    MakeQuad(rootObject, "before", -30, -30, 10, 10);
    Canvas& nested = MakeCanvas("nested", kCanvasScreenOverlay, &rootObject);
    Rect(*nested.GetGameObject()).SetSizeDelta(Vector2f(20, 10));
    MakeQuad(*nested.GetGameObject(), "inner 1", 0, 0, 4, 4);
    MakeQuad(*nested.GetGameObject(), "inner 2", 10, 0, 4, 4);
    MakeQuad(rootObject, "after", 20, 20, 10, 10);
    ASSERT_EQ(&root, nested.GetParentCanvas());
    // A nested canvas is not a root; it is reached through its parent.
    EXPECT_EQ((std::vector<Canvas*>{&root}), Roots());

    ASSERT_TRUE(root.PrepareBatches());
    const dynamic_array<CanvasEntry>& entries = root.GetRegistry().GetEntries();
    // The quad before, the nested canvas in place of its two renderers, and the quad after.
    ASSERT_EQ(3u, entries.size());
    EXPECT_FALSE(entries[0].nestedCanvas);
    EXPECT_TRUE(entries[1].nestedCanvas);
    EXPECT_FALSE(entries[2].nestedCanvas);
    EXPECT_FLOAT_EQ(0.0f, nested.GetSortKey());
    // The rectangle of the nested canvas's position and size.
    EXPECT_FLOAT_EQ(20.0f, entries[1].canvasRect.width);
    EXPECT_FLOAT_EQ(10.0f, entries[1].canvasRect.height);
    const CanvasBatches& batches = root.GetBatches();
    ASSERT_EQ(3u, batches.nested.size());
    // Exactly one slot is the nested canvas. Which one is left open, since the slots follow the
    // sorted order and that may differ from the entries' order.
    EXPECT_EQ(1, batches.nested[1] + batches.nested[0] + batches.nested[2]);
    // The nested canvas batches its own renderers when it is drawn.
    ASSERT_TRUE(nested.PrepareBatches());
    EXPECT_EQ(2u, nested.GetRegistry().GetEntries().size());
}
TEST_F(Canvases, AStoredAlphaOfOneAndAHalfReadsAsOneAndTheFieldsRoundTrip)
{
    Canvas* written = MakeLoose<Canvas>();
    // A value that a float holds exactly and that the test can find again in the blob by its
    // bytes.
    written->SetAlpha(0.25f);
    written->SetRenderMode(kCanvasScreenOverlay);
    written->SetNormals(true);
    std::vector<uint8_t> blob = WriteObject(*written);
    DestroyObjectImmediate(written);
    // The stored alpha becomes 1.5.
    const float quarter = 0.25f, stored = 1.5f;
    uint8_t pattern[4];
    std::memcpy(pattern, &quarter, 4);
    auto at = std::search(blob.begin(), blob.end(), pattern, pattern + 4);
    // The search takes the first match, so no field written before alpha may hold 0.25. Without a
    // match the write below would go past the end of the blob.
    ASSERT_NE(blob.end(), at);
    // Both floats take four bytes, so the fields after this one keep their places.
    std::memcpy(&*at, &stored, 4);

    Canvas* read = MakeLoose<Canvas>();
    ReadObject(blob, *read);
    // Reading takes the stored value as it is. Only CheckConsistency brings it into range, from
    // 1.5 to 1.
    EXPECT_FLOAT_EQ(1.5f, read->GetAlpha());
    read->CheckConsistency();
    EXPECT_FLOAT_EQ(1.0f, read->GetAlpha());
    EXPECT_EQ(kCanvasScreenOverlay, read->GetRenderMode());
    EXPECT_TRUE(read->GetNormals());
    // This flag and the next were not set above, so they show that default values come through the
    // round trip too.
    EXPECT_FALSE(read->GetPositionUVs());
    EXPECT_TRUE(read->GetPixelPerfect());
    DestroyObjectImmediate(read);

    RectTransform* rect = MakeLoose<RectTransform>();
    rect->SetSizeDelta(Vector2f(12, 34));
    rect->SetPivot(Vector2f(0, 1));
    const std::vector<uint8_t> rectBlob = WriteObject(*rect);
    RectTransform* rectRead = MakeLoose<RectTransform>();
    ReadObject(rectBlob, *rectRead);
    EXPECT_EQ(Vector2f(12, 34), rectRead->GetSizeDelta());
    EXPECT_EQ(Vector2f(0, 1), rectRead->GetPivot());
    EXPECT_EQ(Vector2f(0.5f, 0.5f), rectRead->GetAnchorMin());
    DestroyObjectImmediate(rect);
    DestroyObjectImmediate(rectRead);
}

// What a renderer draws is stored with it: read into another renderer (on a
// canvas), the quads, tint, material, texture and mask flag come back, the
// mask copies of the material are made on loading, and the canvas draws
// what was read.
TEST_F(Canvases, ARendererReadFromItsStoredFormDrawsWhatWasStored)
{
    // (The suite's device takes no pass of it; the material is what counts.)
    RegisteredShader shader(
        "Shader \"Tests/UI Stored\" { Properties { _MainTex (\"Texture\", 2D) = \"white\" {} } "
        "SubShader { Pass { SetTexture [_MainTex] { combine texture * primary } } } }");
    Material* material = Material::CreateMaterial(shader.Get(), 0);
    // No pixels are needed, because only the texture's instance ID is stored and compared.
    Texture2D* texture = MakeLoose<Texture2D>();
    Canvas& canvas = MakeCanvas("canvas", kCanvasScreenOverlay);
    Ardyn::GameObject& holder = MakeUIObject("holder", canvas.GetGameObject());
    // Written on the game object the other renderer is read on, which the
    // stored component part names.
    UIRenderer* written = static_cast<UIRenderer*>(AddComponentFromScript(holder, "UIRenderer"));
    SetQuad(*written, -4, -3, 8, 6, ColorRGBA32(10, 20, 30, 255));
    // The tint differs from the vertex colour so that the test can tell them apart: the vertices
    // must come back untinted, with the tint in its own field.
    written->SetColor(ColorRGBA32(255, 128, 0, 255));
    written->SetMaterial(material, texture);
    written->SetIsMask(true);
    // Copied, because the renderer that owns these vertices is destroyed before they are compared.
    const std::vector<UIVertex> vertices(written->GetVertices(), written->GetVertices() + 4);
    const std::vector<uint8_t> blob = WriteObject(*written);
    DestroyObjectImmediate(written);

    UIRenderer& read = *static_cast<UIRenderer*>(AddComponentFromScript(holder, "UIRenderer"));
    ReadObject(blob, read);
    // ReadObject restores the stored fields only; this call then makes the mask and unmask copies
    // checked below.
    read.OnLoaded(kOnLoadedReadFromFile);
    ASSERT_EQ(4, read.GetVertexCount());
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(vertices[size_t(i)].position, read.GetVertices()[i].position) << i;
        EXPECT_EQ(vertices[size_t(i)].uv, read.GetVertices()[i].uv) << i;
        EXPECT_EQ(ColorRGBA32(10, 20, 30, 255), read.GetVertices()[i].color) << i;
    }
    EXPECT_EQ(ColorRGBA32(255, 128, 0, 255), read.GetColor());
    EXPECT_EQ(material->GetInstanceID(), read.GetMaterialID());
    EXPECT_EQ(texture->GetInstanceID(), read.GetTextureID());
    EXPECT_TRUE(read.IsMask());
    EXPECT_NE(nullptr, PPtr<Material>::FromInstanceID(read.GetMaskMaterialID()).Resolve());
    EXPECT_NE(nullptr, PPtr<Material>::FromInstanceID(read.GetUnmaskMaterialID()).Resolve());

    // Marked by hand so that PrepareBatches gathers the renderers again and meets this one as a
    // mask.
    canvas.GetRegistry().rendererListDirty = true;
    ASSERT_TRUE(canvas.PrepareBatches());
    const dynamic_array<CanvasEntry>& entries = canvas.GetRegistry().GetEntries();
    // A mask without children still takes an opening and a closing entry, drawn with its two
    // material copies.
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ(read.GetMaskMaterialID(), entries[0].material);
    EXPECT_EQ(texture->GetInstanceID(), entries[0].texture);
    EXPECT_EQ(ColorRGBA32(255, 128, 0, 255), entries[0].color);
    EXPECT_EQ(4, entries[0].vertexCount);
    EXPECT_EQ(read.GetUnmaskMaterialID(), entries[1].material);

    // Read again while on the canvas: its entry takes the colour read.
    read.SetColor(ColorRGBA32(0, 0, 255, 255));
    const std::vector<uint8_t> blue = WriteObject(read);
    // Changed to green after blue was stored, so the blue found at the end can only come from the
    // blob.
    read.SetColor(ColorRGBA32(0, 255, 0, 255));
    ReadObject(blue, read);
    read.OnLoaded(kOnLoadedReadFromFile);
    // The renderer list is not marked by hand this time, so loading itself has to bring the
    // existing entry up to date.
    ASSERT_TRUE(canvas.PrepareBatches());
    EXPECT_EQ(ColorRGBA32(0, 0, 255, 255), canvas.GetRegistry().GetEntries()[0].color);

    DestroyObjectImmediate(texture);
    DestroyObjectImmediate(material);
}
} // namespace UITests
