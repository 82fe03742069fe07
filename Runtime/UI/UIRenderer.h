#pragma once

// One piece of UI geometry (quads of four vertices with colours and texture
// coordinates), a tint, a material and a texture, and whether it masks the
// renderers below it. A canvas keeps one entry per linked renderer (and a
// second one that closes a mask) in its registry, in hierarchy order.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/Component.h"

class Canvas;
class CanvasRegistry;
class Material;
class Texture;

// Also the layout of the batched mesh's first stream.
struct UIVertex
{
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv;

    static const char* GetTypeString() { return "UIVertex"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(position, "position");
        transfer.Transfer(color, "color");
        transfer.Transfer(uv, "uv");
    }
};
static_assert(sizeof(UIVertex) == 24, "a UI vertex is 24 bytes");

// Where an entry of a canvas is drawn from: normal, the mask itself, or the
// invisible second draw that closes a mask after its children.
enum CanvasEntryMode
{
    kCanvasEntryNormal = 0,
    kCanvasEntryMask = 1,
    kCanvasEntryMaskEnd = 2
};

struct CanvasEntry
{
    int material;
    int texture;
    // Renderer space to canvas space.
    Matrix4x4f matrix;
    // Minimum x, y, z, then maximum x, y, z, in renderer space.
    float localBounds[6];
    Rectf canvasRect;
    ColorRGBA32 color;
    const UIVertex* vertices;
    int vertexCount;
    int mode;
    bool nestedCanvas;
};

// A renderer's place in a canvas registry: (none, -1) while unlinked.
struct CanvasLink
{
    CanvasRegistry* registry = nullptr;
    int index = -1;
};

class CanvasRegistry
{
public:
    explicit CanvasRegistry(Canvas& owner);
    ~CanvasRegistry();
    CanvasRegistry(const CanvasRegistry&) = delete;
    CanvasRegistry& operator=(const CanvasRegistry&) = delete;

    // Appends an entry for the link (both dirty flags set).
    static void Link(CanvasLink& link, CanvasRegistry& registry);
    static void Unlink(CanvasLink& link);
    // Appends an entry without a link (a nested canvas); its index.
    int AppendUnlinked();
    // Every link still pointing here is unlinked; both lists emptied.
    void Clear();
    // The same, and the lists' storage freed.
    void Destroy();

    CanvasEntry& GetEntry(int index) { return m_Entries[size_t(index)]; }
    const dynamic_array<CanvasEntry>& GetEntries() const { return m_Entries; }
    Canvas& GetOwner() const { return *m_Owner; }

    Matrix4x4f worldToLocal;
    bool batchesDirty = true;
    bool rendererListDirty = true;

private:
    Canvas* m_Owner;
    dynamic_array<CanvasLink*> m_Links;
    dynamic_array<CanvasEntry> m_Entries;
};

class UIRenderer : public Ardyn::Component
{
    DECLARE_OBJECT_CLASS(UIRenderer, Ardyn::Component)

public:
    UIRenderer(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();

    void OnLoaded(int mode) override;

    // Copies the vertices (count rounded to nothing: the draw takes whole
    // quads).
    void SetVertices(const UIVertex* vertices, int count);
    void SetColor(ColorRGBA32 color);
    // The mask and unmask copies are made from the material.
    void SetMaterial(Material* material, Texture* texture);
    // The canvas orders its masks again at its next draw.
    void SetIsMask(bool mask);

    ColorRGBA32 GetColor() const { return m_Color; }
    int GetVertexCount() const { return m_VertexCount; }
    const UIVertex* GetVertices() const { return m_Vertices; }
    int GetMaterialID() const { return m_Material; }
    int GetMaskMaterialID() const { return m_MaskMaterial; }
    int GetUnmaskMaterialID() const { return m_UnmaskMaterial; }
    int GetTextureID() const { return m_Texture; }
    bool IsMask() const { return m_IsMask; }
    const CanvasLink& GetMainLink() const { return m_MainLink; }
    const CanvasLink& GetClosingLink() const { return m_ClosingLink; }

    void OnTransformChanged(int flags);
    // The renderer's nearest canvas; links the renderer (mode 2: the closing
    // entry) when that is the given canvas.
    Canvas* LinkToCanvas(Canvas& canvas, int mode);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~UIRenderer() override;

private:
    Canvas* FindCanvas();
    // The mask and unmask copies of the material, when it has none yet.
    void MakeMaskMaterials(Material& material);
    void FillEntry(CanvasEntry& entry, int mode);
    void UpdateMaterialAndTexture(CanvasEntry& entry);
    void UpdateMatrixAndRect(CanvasEntry& entry, const CanvasRegistry& registry);
    void UpdateBounds(CanvasEntry& entry);
    // Calls update on each linked entry and marks the batches dirty.
    template <class Update> void ForLinkedEntries(Update update);
    void DestroyMaskMaterials();

    ColorRGBA32 m_Color;
    UIVertex* m_Vertices;
    int m_VertexCount;
    int m_Material;
    int m_MaskMaterial;
    int m_UnmaskMaterial;
    int m_Texture;
    bool m_IsMask;
    CanvasLink m_MainLink;
    CanvasLink m_ClosingLink;
};

// The box of an entry's local bounds in canvas space (the box of its eight
// transformed corners).
Rectf CanvasRectOfBounds(const float localBounds[6], const Matrix4x4f& matrix);
