/*
 * Turns the UI renderers below each canvas into batches of one mesh, then draws them over the
 * screen or queues them for the cameras as one-frame mesh renderers. Player loop hooks drive this
 * through the manager: overlay rects are fitted to the screen at frame begin, world canvases are
 * collected before rendering and overlays are drawn after the cameras. Canvases form trees: the
 * manager lists the roots, a canvas lists those nested directly in it, and drawing walks down from
 * the roots. Changes to the tree set dirty flags, and PrepareBatches does the pending work when
 * the canvas is next drawn or collected. The manager and the hooks exist only between
 * InitializeClass and CleanupClass.
 */
#include "Runtime/UI/Canvas.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/MeshDrawing.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/RendererPropertyBlock.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/UI/RectTransform.h"

namespace
{
// Null before InitializeClass and after CleanupClass, so each use outside the class setup tests it
// first.
CanvasManager* gCanvasManager = nullptr;
// With no sink set, CollectWorld still walks the nested canvases but queues nothing.
WorldCanvasBatchSink* gWorldCanvasBatchSink = nullptr;

// Stored with the reference to the camera for other readers.
const TransferMetaFlags kCanvasCameraFlags = 0x800;
// Smallest change of a root's world z that counts as a move in depth.
const float kSortKeyTolerance = 0.0001f;
// Lower limit of the scale factor. UpdateOverlayRect divides the screen size by the factor, so it
// must stay above zero.
const float kMinimumScaleFactor = 0.001f;
// "ardyn_GUIZTestMode": always over the screen, less-or-equal in the world.
const float kZTestAlways = 8.0f;
const float kZTestLessEqual = 4.0f;

// The cast relies on InitializeClass registering this handler for the Canvas class ID alone, with
// integer message data.
void HandleTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<Canvas*>(receiver)->OnTransformChanged(data.GetInt());
}

// Null when the component has no game object; callers test for that before they use the transform.
Transform* TransformOf(const Ardyn::Component& component)
{
    Ardyn::GameObject* gameObject = component.GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

void SetZTestMode(float mode)
{
    static const FastPropertyName zTestMode("ardyn_GUIZTestMode");
    if (Quorvane::PropertySheet* globals = Quorvane::GetGlobalProperties())
        globals->SetFloat(zTestMode, mode);
}

// Does nothing when the canvas is not in the list, so callers need not know whether it was ever
// added.
void RemoveFrom(dynamic_array<Canvas*>& list, Canvas& canvas)
{
    auto it = std::find(list.begin(), list.end(), &canvas);
    if (it != list.end())
        list.erase(it);
}

// The nearest enlisted canvas on the parent's game object or above it.
Canvas* FindParentCanvas(Transform& transform)
{
    for (Transform* level = transform.GetParent(); level != nullptr; level = level->GetParent())
    {
        Ardyn::GameObject* gameObject = level->GetGameObject();
        if (gameObject == nullptr)
            continue;
        // This search can climb several levels at once, since it looks at the given game object
        // and at those above it.
        Canvas* canvas = static_cast<Canvas*>(GetComponentInParent(*gameObject, ClassID::Canvas));
        if (canvas == nullptr)
            return nullptr;
        if (canvas->IsEnlisted())
            return canvas;
        // A canvas that is not enlisted cannot be a parent. The walk jumps to its transform, and
        // the loop step then moves on to the level above, so the same canvas is not found twice.
        Transform* canvasTransform = TransformOf(*canvas);
        if (canvasTransform == nullptr)
            return nullptr;
        level = canvasTransform;
    }
    return nullptr;
}
} // namespace

CanvasBatches::CanvasBatches() : materials(kMemDefault), propertyBlocks(kMemDefault), nested(kMemDefault) {}

// ---- Canvas manager ----

CanvasManager::CanvasManager() : m_Roots(kMemDefault) {}

CanvasManager* GetCanvasManager()
{
    return gCanvasManager;
}

void CanvasManager::InsertRoot(Canvas& canvas)
{
    // A canvas may be in the list only once, or it would be drawn twice in a frame. Enlist and
    // Delist both insert without checking, and rely on this test.
    if (std::find(m_Roots.begin(), m_Roots.end(), &canvas) != m_Roots.end())
        return;
    // Keeps the list in descending key order. With keys 5, 2, 1 in the list, a new canvas of key 2
    // goes before the 1, after the equal one already there.
    auto it = std::find_if(m_Roots.begin(), m_Roots.end(),
                           [&canvas](Canvas* other) { return other->GetSortKey() < canvas.GetSortKey(); });
    m_Roots.insert(it, &canvas);
}

void CanvasManager::RemoveRoot(Canvas& canvas)
{
    RemoveFrom(m_Roots, canvas);
}

void CanvasManager::SortRoots()
{
    // The greatest z comes first and is drawn first, so among overlays a canvas at z 2 covers one
    // at z 10. The stable sort keeps equal depths in their order, which stops them from swapping
    // places between sorts.
    std::stable_sort(m_Roots.begin(), m_Roots.end(),
                     [](Canvas* a, Canvas* b) { return a->GetSortKey() > b->GetSortKey(); });
}

void CanvasManager::UpdateOverlayRects()
{
    if (gCanvasManager == nullptr)
        return;
    // The walk uses a copy because moving a canvas can re-sort or change the root list, which
    // would upset iteration over the list itself.
    dynamic_array<Canvas*> roots(kMemTempAlloc);
    roots.assign(gCanvasManager->m_Roots.begin(), gCanvasManager->m_Roots.end());
    for (Canvas* canvas : roots)
        canvas->UpdateOverlayRect();
}

void CanvasManager::CollectWorldCanvases()
{
    if (gCanvasManager == nullptr)
        return;
    SetZTestMode(kZTestLessEqual);
    dynamic_array<Canvas*> roots(kMemTempAlloc);
    roots.assign(gCanvasManager->m_Roots.begin(), gCanvasManager->m_Roots.end());
    for (Canvas* canvas : roots)
    {
        // Only the root's mode is tested: nested canvases follow their root whatever their own
        // mode is.
        if (canvas->GetRenderMode() == kCanvasWorldSpace)
            canvas->CollectWorld(nullptr);
    }
}

void CanvasManager::DrawOverlayCanvases()
{
    if (gCanvasManager == nullptr)
        return;
    // The mode is a global shader property, so it has to be set before the first overlay draws and
    // stays in force for all of them.
    SetZTestMode(kZTestAlways);
    dynamic_array<Canvas*> roots(kMemTempAlloc);
    roots.assign(gCanvasManager->m_Roots.begin(), gCanvasManager->m_Roots.end());
    bool viewportSet = false;
    for (Canvas* canvas : roots)
    {
        if (canvas->GetRenderMode() != kCanvasScreenOverlay)
            continue;
        // Overlays cover the whole screen, whatever part of it the last
        // camera drew into.
        if (!viewportSet)
        {
            if (ScreenManager* screen = GetScreenManagerPtr())
                GetGfxDevice().SetViewport(0, 0, screen->GetWidth(), screen->GetHeight());
            // Set even without a screen manager, so the lookup is made at most once per call.
            viewportSet = true;
        }
        canvas->DrawOverlay();
    }
}

void SetWorldCanvasBatchSink(WorldCanvasBatchSink* sink)
{
    gWorldCanvasBatchSink = sink;
}

WorldCanvasBatchSink* GetWorldCanvasBatchSink()
{
    return gWorldCanvasBatchSink;
}

// ---- Canvas ----

Canvas::Canvas(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_RenderMode(kCanvasWorldSpace), m_Alpha(1.0f), m_Normals(false),
      m_PositionUVs(false), m_Registry(*this), m_ParentCanvas(nullptr), m_SortKey(0.0f), m_ScaleFactor(1.0f),
      m_PixelPerfect(true), m_ChildCanvases(kMemDefault)
{
}

// Unlike Delist, this does not look for a new parent for the nested canvases. It only cuts the
// pointers in both directions.
Canvas::~Canvas()
{
    if (gCanvasManager != nullptr)
        gCanvasManager->RemoveRoot(*this);
    if (m_ParentCanvas != nullptr)
        RemoveFrom(m_ParentCanvas->m_ChildCanvases, *this);
    // Without this a child would follow a dangling pointer the next time it combines its alpha or
    // looks for its root.
    for (Canvas* child : m_ChildCanvases)
        child->m_ParentCanvas = nullptr;
    ClearCanvasBatches(m_Batches);
    m_Registry.Destroy();
}

// The scale factor, the sort key and the parent links are not stored. They start from the
// constructor's values and are set or worked out at run time.
template <class TransferFunction> void Canvas::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Alpha, "m_Alpha");
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_Camera, "m_Camera", kCanvasCameraFlags);
    transfer.Transfer(m_Normals, "m_Normals");
    transfer.Transfer(m_PositionUVs, "m_PositionUVs");
    transfer.Transfer(m_PixelPerfect, "m_PixelPerfect");
}

IMPLEMENT_OBJECT_CLASS(Canvas, &Canvas::InitializeClass, nullptr, &Canvas::CleanupClass)

namespace
{
// World canvases reach the cameras as one-frame mesh renderers, one per
// batch, sorted by the batch's key and carrying its properties.
void QueueWorldCanvasBatch(const WorldCanvasBatch& batch)
{
    MeshIntermediateRenderer* renderer = AddMeshIntermediateRenderer(
        batch.matrix, batch.mesh, batch.materialID, batch.layer, false, false, batch.subMesh, batch.camera);
    if (renderer == nullptr)
        return;
    // The upper 16 bits of the key become the first sorting value and the lower 16 the second.
    // Batch 3 has the key 3 * 65536 = 196608, which gives 3 and 0.
    renderer->SetSorting(int16_t(batch.sortingKey >> 16), int(batch.sortingKey & 0xFFFFu));
    if (batch.properties != nullptr)
    {
        // The properties are copied into the renderer, and the hash is computed afterwards because
        // it has to describe the copied block.
        renderer->GetOrCreateCustomProperties() = *batch.properties;
        renderer->ComputePropertyBlockHash();
    }
}
} // namespace

void Canvas::InitializeClass()
{
    SetWorldCanvasBatchSink(&QueueWorldCanvasBatch);
    RegisterClassMessage(kClassID, kTransformChanged, HandleTransformChanged, MessageData::kMessageDataInt);
    if (gCanvasManager == nullptr)
        gCanvasManager = ARDYN_NEW(CanvasManager, kMemDefault)();
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.canvasFrameBegin = &CanvasManager::UpdateOverlayRects;
    hooks.canvasBeforeRender = &CanvasManager::CollectWorldCanvases;
    hooks.canvasAfterCameras = &CanvasManager::DrawOverlayCanvases;
}

void Canvas::CleanupClass()
{
    // Removes the sink only if it is still the one installed here, so a sink set by other code
    // stays in place.
    if (GetWorldCanvasBatchSink() == &QueueWorldCanvasBatch)
        SetWorldCanvasBatchSink(nullptr);
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.canvasFrameBegin = nullptr;
    hooks.canvasBeforeRender = nullptr;
    hooks.canvasAfterCameras = nullptr;
    if (gCanvasManager != nullptr)
        ARDYN_DELETE(gCanvasManager, kMemDefault);
    // Canvases destroyed after this point see null and skip the manager.
    gCanvasManager = nullptr;
}

// Cheap to call repeatedly: it only sets flags. The renderer list and the batches are rebuilt at
// most once, in the next PrepareBatches that finds the canvas visible.
void Canvas::MarkDirty()
{
    m_Registry.batchesDirty = true;
    m_Registry.rendererListDirty = true;
}

void Canvas::SetRenderMode(int mode)
{
    m_RenderMode = mode;
    MarkDirty();
    // A depth change in world mode updates the sort key without sorting the roots, so a switch to
    // overlay mode has to bring the list into order here. Nested canvases are not in that list.
    if (gCanvasManager != nullptr && m_ParentCanvas == nullptr && IsEnlisted())
        gCanvasManager->SortRoots();
}

// No dirty flag is needed: PrepareBatches compares the combined alpha with the one in the batches
// and rebuilds when they differ. That also covers canvases nested in this one.
void Canvas::SetAlpha(float alpha)
{
    m_Alpha = alpha;
    CheckConsistency();
}

void Canvas::SetScaleFactor(float scale)
{
    m_ScaleFactor = scale;
    CheckConsistency();
}

void Canvas::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    MarkDirty();
    if (gCanvasManager != nullptr)
        gCanvasManager->SortRoots();
}

void Canvas::CheckConsistency()
{
    Super::CheckConsistency();
    // Not-a-number reads as transparent.
    if (!(m_Alpha >= 0.0f))
        m_Alpha = 0.0f;
    if (m_Alpha > 1.0f)
        m_Alpha = 1.0f;
    // Written as a negated comparison so that not-a-number is caught too. Zero, negative values
    // and not-a-number all become 0.001.
    if (!(m_ScaleFactor >= kMinimumScaleFactor))
        m_ScaleFactor = kMinimumScaleFactor;
    // Tells everything in the hierarchy below that dimensions may have changed, even when no value
    // had to be clamped.
    if (Transform* transform = TransformOf(*this))
    {
        MessageData data;
        transform->BroadcastMessageToHierarchy(kRectTransformDimensionsChange, data);
    }
}

// Picks the list to leave by the current m_ParentCanvas, so it must run before that pointer
// changes.
void Canvas::LeavePlace()
{
    if (m_ParentCanvas != nullptr)
        RemoveFrom(m_ParentCanvas->m_ChildCanvases, *this);
    else if (gCanvasManager != nullptr)
        gCanvasManager->RemoveRoot(*this);
}

// Only adds to the list; the caller sets m_ParentCanvas. The parent's children are sorted later,
// in RebuildRendererList.
void Canvas::JoinPlace(Canvas* parent)
{
    if (parent != nullptr)
        parent->m_ChildCanvases.push_back(this);
    else if (gCanvasManager != nullptr)
        gCanvasManager->InsertRoot(*this);
}

void Canvas::UpdateParent()
{
    Transform* transform = TransformOf(*this);
    if (transform == nullptr)
        return;
    Canvas* parent = FindParentCanvas(*transform);
    if (parent != m_ParentCanvas)
    {
        // Leave, change the pointer, then join: in another order the canvas would be removed from
        // its new list and remain in the old one.
        LeavePlace();
        m_ParentCanvas = parent;
        JoinPlace(parent);
    }
    if (m_ParentCanvas != nullptr)
    {
        // The parent is marked even when it is the same as before, as its renderer list may have
        // changed with the move in the hierarchy.
        m_ParentCanvas->MarkDirty();
        // A nested canvas stops here because its sort key is not a depth: the parent's
        // RebuildRendererList numbers it by position among the entries.
        return;
    }
    const float z = transform->GetPosition().z;
    // Compares with the stored key, not the last position, so a slow drift still adds up. With key
    // 5, a z of 5.00005 changes nothing, and a later 5.0002 becomes the new key.
    if (std::fabs(z - m_SortKey) > kSortKeyTolerance)
    {
        m_SortKey = z;
        if (m_RenderMode == kCanvasScreenOverlay && gCanvasManager != nullptr)
            gCanvasManager->SortRoots();
    }
}

void Canvas::UpdateWorldToLocal()
{
    if (Transform* transform = TransformOf(*this))
        m_Registry.worldToLocal = transform->GetWorldToLocalMatrix();
}

void Canvas::OnTransformChanged(int flags)
{
    // A root canvas's depth follows every move, not only re-parenting, so
    // that a z move re-orders it.
    if (IsEnlisted() && ((flags & kParentChanged) || m_ParentCanvas == nullptr))
        UpdateParent();
    // Needed on every change, nested or not, since AddNestedCanvasEntry reads this matrix to place
    // child canvases.
    UpdateWorldToLocal();
}

void Canvas::Enlist()
{
    // The canvas starts as a root, so the lists agree with the null parent set next. If
    // UpdateParent then finds a parent, LeavePlace takes it out of the roots again.
    if (gCanvasManager != nullptr)
        gCanvasManager->InsertRoot(*this);
    m_ParentCanvas = nullptr;
    UpdateParent();
    UpdateOverlayRect();
    UpdateWorldToLocal();
    MarkDirty();
    if (m_ParentCanvas != nullptr)
        m_ParentCanvas->MarkDirty();
    // Root canvases below this one now nest in it.
    if (gCanvasManager != nullptr)
    {
        Transform* transform = TransformOf(*this);
        // A copy, because UpdateParent removes a root from the manager's list once it finds a
        // parent.
        dynamic_array<Canvas*> roots(kMemTempAlloc);
        roots.assign(gCanvasManager->GetRoots().begin(), gCanvasManager->GetRoots().end());
        for (Canvas* root : roots)
        {
            Transform* rootTransform = root != this ? TransformOf(*root) : nullptr;
            if (rootTransform != nullptr && transform != nullptr && rootTransform->IsChildOf(transform))
                root->UpdateParent();
        }
    }
}

void Canvas::Delist()
{
    LeavePlace();
    // Must come before the pointer is cleared: the old parent still holds entries for this canvas
    // and has to rebuild without it.
    if (m_ParentCanvas != nullptr)
        m_ParentCanvas->MarkDirty();
    m_ParentCanvas = nullptr;
    // Nested canvases left behind become roots until they find another.
    dynamic_array<Canvas*> children(kMemTempAlloc);
    // The children are copied and the member is emptied first, as UpdateParent changes canvas
    // lists while the loop runs.
    children.assign(m_ChildCanvases.begin(), m_ChildCanvases.end());
    m_ChildCanvases.clear();
    for (Canvas* child : children)
    {
        child->m_ParentCanvas = nullptr;
        child->UpdateParent();
        // With no parent found, UpdateParent sees null before and after and joins no list, so the
        // child must be added to the roots here.
        if (child->m_ParentCanvas == nullptr && gCanvasManager != nullptr)
            gCanvasManager->InsertRoot(*child);
        child->MarkDirty();
    }
    ClearCanvasBatches(m_Batches);
    m_Registry.Destroy();
    MarkDirty();
}

void Canvas::UpdateOverlayRect()
{
    // Only a root in overlay mode has its rect driven by the screen.
    if (m_ParentCanvas == nullptr && m_RenderMode == kCanvasScreenOverlay)
    {
        Ardyn::GameObject* gameObject = GetGameObject();
        RectTransform* rect = gameObject != nullptr ? gameObject->QueryComponent<RectTransform>() : nullptr;
        Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
        ScreenManager* screen = GetScreenManagerPtr();
        if (rect != nullptr && transform != nullptr && screen != nullptr)
        {
            const float width = float(screen->GetWidth()), height = float(screen->GetHeight());
            rect->SetAnchorMin(Vector2f(0, 0));
            rect->SetAnchorMax(Vector2f(0, 0));
            rect->SetPivot(Vector2f(0.5f, 0.5f));
            // The size is divided by the scale that the transform applies again. On a 1920 by 1080
            // screen with factor 2, the rect is 960 by 540 units, and scaled by 2 it covers the
            // full screen.
            rect->SetSizeDelta(Vector2f(width / m_ScaleFactor, height / m_ScaleFactor));
            // With the anchors at the corner and the pivot in the middle, half the screen size
            // centres the rect.
            rect->SetPosition(Vector2f(width * 0.5f, height * 0.5f));
            // Only a change is announced: an unchanged scale would re-batch
            // every renderer of the canvas every frame.
            const Vector3f scale(m_ScaleFactor, m_ScaleFactor, m_ScaleFactor);
            if (transform->GetLocalScale() != scale)
                transform->SetLocalScale(scale);
        }
    }
    dynamic_array<Canvas*> children(kMemTempAlloc);
    children.assign(m_ChildCanvases.begin(), m_ChildCanvases.end());
    for (Canvas* child : children)
        child->UpdateOverlayRect();
}

// Multiplies up to the root: a canvas of alpha 0.5 in a parent of alpha 0.5 gives 0.25, and a
// parent of alpha 0 hides everything nested in it.
float Canvas::GetCombinedAlpha() const
{
    return m_ParentCanvas != nullptr ? m_Alpha * m_ParentCanvas->GetCombinedAlpha() : m_Alpha;
}

// Returns false when there is nothing to draw. A fully transparent canvas leaves before any
// rebuild, and its dirty flags stay set until it is visible again.
bool Canvas::PrepareBatches()
{
    const float alpha = GetCombinedAlpha();
    if (!(alpha > 0.0f))
        return false;
    // Comes before the batchesDirty test because a rebuilt list sets that flag.
    RebuildRendererList();
    const Canvas* root = this;
    while (root->m_ParentCanvas != nullptr)
        root = root->m_ParentCanvas;
    // The vertex options of the root hold for the whole tree: a nested canvas takes them over, and
    // a difference forces a new mesh.
    if (root->m_Normals != m_Normals || root->m_PositionUVs != m_PositionUVs)
    {
        m_Normals = root->m_Normals;
        m_PositionUVs = root->m_PositionUVs;
        m_Registry.batchesDirty = true;
    }
    if (m_Registry.batchesDirty || alpha != m_Batches.alpha)
    {
        const dynamic_array<CanvasEntry>& entries = m_Registry.GetEntries();
        BuildCanvasBatches(entries.data(), int(entries.size()), alpha, m_Normals, m_PositionUVs, m_Batches);
        m_Registry.batchesDirty = false;
    }
    return !m_Batches.materials.empty();
}

// Maps canvas space to the screen with one unit per pixel and the origin in a corner. On a screen
// 1920 wide, a world x of 960 lands in the middle. World depths from -1000 to 1000 are covered.
Matrix4x4f Canvas::GetCanvasMatrix()
{
    ScreenManager* screen = GetScreenManagerPtr();
    const float width = screen != nullptr ? float(screen->GetWidth()) : 0.0f;
    const float height = screen != nullptr ? float(screen->GetHeight()) : 0.0f;
    Matrix4x4f projection;
    projection.SetOrtho(0.0f, width, 0.0f, height, -1000.0f, 1000.0f);
    Matrix4x4f localToWorld;
    localToWorld.SetIdentity();
    if (Transform* transform = TransformOf(*this))
        localToWorld = transform->GetLocalToWorldMatrix();
    // The projection's last row is not affine: a full product.
    Matrix4x4f result = projection;
    result *= localToWorld;
    return result;
}

void Canvas::DrawOverlay()
{
    if (!PrepareBatches())
        return;
    // A nested canvas sets its own matrices, so they are set again for
    // every batch; what they are does not change while the canvas draws.
    const Matrix4x4f canvasMatrix = GetCanvasMatrix();
    Matrix4x4f identity;
    identity.SetIdentity();
    GfxDevice& device = GetGfxDevice();
    // Steps through the child canvases: each batch marked as nested takes the next child, so a
    // child draws between the parent's batches and not after them. The cursor advances even if the
    // child turns out to have nothing to draw.
    size_t cursor = 0;
    for (size_t i = 0; i < m_Batches.materials.size(); ++i)
    {
        if (m_Batches.nested[i] && cursor < m_ChildCanvases.size())
        {
            m_ChildCanvases[cursor++]->DrawOverlay();
            continue;
        }
        device.SetProjectionMatrix(canvasMatrix);
        device.SetViewMatrix(identity);
        device.SetWorldMatrix(identity);
        DrawBatch(int(i));
    }
}

// The camera is handed unchanged to each batch and each nested canvas; the manager passes null.
void Canvas::CollectWorld(Camera* camera)
{
    if (!PrepareBatches())
        return;
    Ardyn::GameObject* gameObject = GetGameObject();
    Transform* transform = TransformOf(*this);
    if (gameObject == nullptr || transform == nullptr)
        return;
    const Matrix4x4f localToWorld = transform->GetLocalToWorldMatrix();
    size_t cursor = 0;
    for (size_t i = 0; i < m_Batches.materials.size(); ++i)
    {
        if (m_Batches.nested[i] && cursor < m_ChildCanvases.size())
        {
            m_ChildCanvases[cursor++]->CollectWorld(camera);
            continue;
        }
        if (gWorldCanvasBatchSink == nullptr || m_Batches.nested[i])
            continue;
        WorldCanvasBatch batch;
        batch.matrix = localToWorld;
        batch.mesh = m_Batches.mesh;
        batch.materialID = m_Batches.materials[i];
        batch.layer = int(gameObject->GetLayer());
        // Batch and sub-mesh share one index, so the materials, the property blocks and the mesh
        // must come from the same build.
        batch.subMesh = int(i);
        batch.camera = camera;
        // Points into this canvas's batches, so a sink that needs the properties later has to copy
        // them, as QueueWorldCanvasBatch does.
        batch.properties = m_Batches.propertyBlocks[i];
        // The index goes in the upper half, so later batches of a canvas get greater keys.
        batch.sortingKey = uint32_t(i) * 65536u;
        gWorldCanvasBatchSink(batch);
    }
}

// Fills an entry that has no vertices or material of its own. It holds the child's place among the
// parent's entries, so that batching yields a nested batch there.
void Canvas::AddNestedCanvasEntry(Canvas& child, CanvasEntry& entry)
{
    Matrix4x4f localToWorld;
    localToWorld.SetIdentity();
    if (Transform* transform = TransformOf(child))
        localToWorld = transform->GetLocalToWorldMatrix();
    // Goes from the child's space to the world and then into this canvas's space, so the entry can
    // be compared with the canvas's own renderers.
    MultiplyMatrices3x4(m_Registry.worldToLocal, localToWorld, entry.matrix);
    for (float& bound : entry.localBounds)
        bound = 0.0f;
    Ardyn::GameObject* gameObject = child.GetGameObject();
    if (RectTransform* rect = gameObject != nullptr ? gameObject->QueryComponent<RectTransform>() : nullptr)
    {
        entry.localBounds[0] = rect->GetPosition().x;
        entry.localBounds[1] = rect->GetPosition().y;
        entry.localBounds[3] = rect->GetPosition().x + rect->GetSizeDelta().x;
        entry.localBounds[4] = rect->GetPosition().y + rect->GetSizeDelta().y;
    }
    entry.canvasRect = CanvasRectOfBounds(entry.localBounds, entry.matrix);
    entry.material = 0;
    entry.texture = 0;
    entry.color = ColorRGBA32(0, 0, 0, 0);
    entry.vertices = nullptr;
    entry.vertexCount = 0;
    entry.mode = kCanvasEntryNormal;
    entry.nestedCanvas = true;
}

void Canvas::RebuildRendererList()
{
    // The flag is cleared at the end only. A canvas without a game object returns early with it
    // still set and tries again next time.
    if (!m_Registry.rendererListDirty)
        return;
    Ardyn::GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr)
        return;
    dynamic_array<Ardyn::Component*> renderers(kMemTempAlloc);
    GetComponentsInChildren(*gameObject, ClassID::UIRenderer, renderers);
    m_Registry.Clear();
    // -1 marks a child that has no entry yet. The first of its renderers met below adds the entry
    // and replaces the mark with a number, so its other renderers add none.
    for (Canvas* child : m_ChildCanvases)
        child->m_SortKey = -1.0f;
    float counter = 0.0f;
    // A stack of the masks still open, innermost last. For a mask M with a child A, followed by a
    // plain sibling B, the links are made in the order M, A, end of M, B.
    dynamic_array<UIRenderer*> masks(kMemTempAlloc);
    for (Ardyn::Component* component : renderers)
    {
        UIRenderer& renderer = *static_cast<UIRenderer*>(component);
        if (renderer.IsMask())
            masks.push_back(&renderer);
        Transform* transform = TransformOf(renderer);
        while (!masks.empty() && masks.back() != &renderer)
        {
            UIRenderer* top = masks.back();
            Transform* topTransform = TransformOf(*top);
            // A mask stays open only for renderers strictly below it; one on the mask's own
            // transform does not count as inside.
            if (transform != nullptr && topTransform != nullptr && transform->IsChildOf(topTransform) &&
                transform != topTransform)
                break;
            top->LinkToCanvas(*this, kCanvasEntryMaskEnd);
            masks.pop_back();
        }
        Canvas* nearest =
            renderer.LinkToCanvas(*this, renderer.IsMask() ? kCanvasEntryMask : kCanvasEntryNormal);
        // Only canvases nested directly in this one get an entry here; deeper ones belong to the
        // list of their own parent.
        if (nearest != nullptr && nearest != this && nearest->m_ParentCanvas == this &&
            nearest->m_SortKey == -1.0f)
        {
            const int index = m_Registry.AppendUnlinked();
            AddNestedCanvasEntry(*nearest, m_Registry.GetEntry(index));
            nearest->m_SortKey = counter;
            counter += 1.0f;
        }
    }
    // Every open mask closes after the last renderer, innermost first.
    while (!masks.empty())
    {
        masks.back()->LinkToCanvas(*this, kCanvasEntryMaskEnd);
        masks.pop_back();
    }
    // Puts the numbered children in the order of their entries, since DrawOverlay and CollectWorld
    // read this list from front to back.
    std::stable_sort(m_ChildCanvases.begin(), m_ChildCanvases.end(),
                     [](Canvas* a, Canvas* b) { return a->m_SortKey < b->m_SortKey; });
    m_Registry.batchesDirty = true;
    m_Registry.rendererListDirty = false;
}

void Canvas::DrawBatch(int index)
{
    // Also covers a canvas whose batches have no mesh.
    if (index < 0 || size_t(index) >= m_Batches.materials.size() || m_Batches.mesh == nullptr)
        return;
    Material* material = PPtr<Material>::FromInstanceID(m_Batches.materials[size_t(index)]).Resolve();
    if (material == nullptr)
        return;
    Shader* shader = material->GetShader();
    const int subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    // The batch's texture reaches the passes as the device's per-renderer
    // "_MainTex": the shared material is never changed.
    const RendererPropertyBlock* properties = m_Batches.propertyBlocks[size_t(index)];
    GfxDevice& device = GetGfxDevice();
    for (int pass = 0; pass < material->GetPassCount(); ++pass)
    {
        const ChannelBindings* channels = material->SetPass(pass, subShader);
        // A pass that yields no channel bindings is skipped, and the remaining passes still draw.
        if (channels == nullptr)
            continue;
        // Applied again for each pass, after SetPass and before the draw.
        if (properties != nullptr)
            SetRendererProperties(device, *properties);
        DrawMeshSubMesh(*channels, *m_Batches.mesh, index);
    }
}

// ---- Module ----

namespace
{
// Fills the internal-call half of the module record, for which this module has nothing to
// register.
void RegisterNoInternalCalls() {}
} // namespace

void RegisterUIModuleClasses()
{
    UIRenderer::RegisterKeptClass();
    RectTransform::RegisterKeptClass();
    Canvas::RegisterKeptClass();
}

void RegisterUIModule()
{
    // The module list runs only the internal-call half of its records, so the
    // classes are registered here as well; the record is added once.
    static bool listed = false;
    if (!listed)
    {
        GetModuleInitList().Register({&RegisterUIModuleClasses, &RegisterNoInternalCalls});
        listed = true;
    }
    RegisterUIModuleClasses();
}
