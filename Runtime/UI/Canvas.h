#pragma once

// The root of a UI: collects the UI renderers below it, has them batched into
// one mesh and draws it over the screen after all cameras (render mode 0) or
// hands it to the cameras as scene geometry (render mode 1). Canvases nest: a
// canvas below another is drawn at its place in the parent's draw order. The
// canvas manager keeps the root canvases ordered by depth and owns the
// player loop's three canvas hooks.

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/UI/UIRenderer.h"

class Camera;
class Mesh;
class RendererPropertyBlock;

enum CanvasRenderMode
{
    kCanvasScreenOverlay = 0,
    kCanvasWorldSpace = 1
};

// The merged geometry of a canvas: one sub-mesh of the mesh per batch.
struct CanvasBatches
{
    CanvasBatches();
    dynamic_array<int> materials;
    dynamic_array<RendererPropertyBlock*> propertyBlocks;
    Mesh* mesh = nullptr;
    float alpha = 0.0f;
    dynamic_array<uint8_t> nested;
};

// The most vertices one batched mesh takes (its indices are 16-bit).
const int kMaxCanvasBatchVertices = 65535;

// Merges the entries into the batches (see the canvas batching source).
void BuildCanvasBatches(const CanvasEntry* entries, int count, float alpha, bool normals, bool positionUVs,
                        CanvasBatches& batches);
// The order the batches draw the entries in (indices into entries).
void SortCanvasEntries(const CanvasEntry* entries, int count, dynamic_array<int>& order);
void ClearCanvasBatches(CanvasBatches& batches);

class Canvas : public Behaviour
{
    DECLARE_OBJECT_CLASS(Canvas, Behaviour)

public:
    Canvas(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();
    static void CleanupClass();

    void OnLoaded(int mode) override;
    void CheckConsistency() override;
    void Enlist() override;
    void Delist() override;

    int GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int mode);
    float GetAlpha() const { return m_Alpha; }
    // Kept within 0..1.
    void SetAlpha(float alpha);
    float GetScaleFactor() const { return m_ScaleFactor; }
    // At least 0.001.
    void SetScaleFactor(float scale);
    bool GetNormals() const { return m_Normals; }
    void SetNormals(bool normals) { m_Normals = normals; }
    bool GetPositionUVs() const { return m_PositionUVs; }
    void SetPositionUVs(bool positionUVs) { m_PositionUVs = positionUVs; }
    bool GetPixelPerfect() const { return m_PixelPerfect; }
    PPtr<Camera> GetCamera() const { return m_Camera; }
    void SetCamera(PPtr<Camera> camera) { m_Camera = camera; }

    Canvas* GetParentCanvas() const { return m_ParentCanvas; }
    float GetSortKey() const { return m_SortKey; }
    void SetSortKey(float key) { m_SortKey = key; }
    dynamic_array<Canvas*>& GetChildCanvases() { return m_ChildCanvases; }
    CanvasRegistry& GetRegistry() { return m_Registry; }
    const CanvasBatches& GetBatches() const { return m_Batches; }
    // Both dirty flags.
    void MarkDirty();

    void UpdateParent();
    void UpdateWorldToLocal();
    void OnTransformChanged(int flags);
    void UpdateOverlayRect();
    float GetCombinedAlpha() const;
    // True when there is something to draw; rebuilds what the flags ask for.
    bool PrepareBatches();
    Matrix4x4f GetCanvasMatrix();
    void DrawOverlay();
    void CollectWorld(Camera* camera);
    void RebuildRendererList();
    void AddNestedCanvasEntry(Canvas& child, CanvasEntry& entry);
    void DrawBatch(int index);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~Canvas() override;

private:
    void LeavePlace();
    void JoinPlace(Canvas* parent);

    int m_RenderMode;
    PPtr<Camera> m_Camera;
    float m_Alpha;
    bool m_Normals;
    bool m_PositionUVs;
    CanvasRegistry m_Registry;
    CanvasBatches m_Batches;
    Canvas* m_ParentCanvas;
    float m_SortKey;
    float m_ScaleFactor;
    bool m_PixelPerfect;
    dynamic_array<Canvas*> m_ChildCanvases;
};

// The root canvases, in descending sort key order. Null outside the Canvas
// class's initialisation and clean-up.
class CanvasManager
{
public:
    CanvasManager();
    // Before the first canvas whose key is smaller.
    void InsertRoot(Canvas& canvas);
    void RemoveRoot(Canvas& canvas);
    void SortRoots();
    const dynamic_array<Canvas*>& GetRoots() const { return m_Roots; }

    // The player loop's hooks.
    static void UpdateOverlayRects();
    static void CollectWorldCanvases();
    static void DrawOverlayCanvases();

private:
    dynamic_array<Canvas*> m_Roots;
};
CanvasManager* GetCanvasManager();

// One batch of a world-space canvas handed to the cameras for one frame:
// the mesh renderer that draws sub-mesh subMesh of mesh with the material,
// at matrix, on the layer, seen by camera (null: every camera), without
// shadows, sorted by sortingKey, with the properties (null: none).
struct WorldCanvasBatch
{
    Matrix4x4f matrix;
    Mesh* mesh;
    int materialID;
    int layer;
    int subMesh;
    Camera* camera;
    const RendererPropertyBlock* properties;
    uint32_t sortingKey;
};
typedef void WorldCanvasBatchSink(const WorldCanvasBatch& batch);
// Where world canvases' batches go: the canvas class queues them as one-frame
// mesh renderers for the cameras; a test may hand them elsewhere, and with
// none they are prepared but reach no camera.
void SetWorldCanvasBatchSink(WorldCanvasBatchSink* sink);
WorldCanvasBatchSink* GetWorldCanvasBatchSink();

// UIRenderer, RectTransform and Canvas, and a module record for them.
void RegisterUIModule();
void RegisterUIModuleClasses();
