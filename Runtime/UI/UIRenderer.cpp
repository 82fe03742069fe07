/*
 * Holds a renderer's quads, colour, material and texture, and mirrors them into the entries a
 * canvas batches from. A renderer is tied to a canvas by up to two links, the second for the
 * closing entry of a mask; a link stores a registry and an index into its entries. Changes to
 * content write through the links and set batchesDirty, while changes to which entries exist set
 * rendererListDirty on the registry. LinkToCanvas creates and fills the entries, and clearing the
 * registry or destroying the renderer breaks the links.
 */
#include "Runtime/UI/UIRenderer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/UI/Canvas.h"

namespace
{
// Hidden, not saved, not unloaded with the scene.
const int kMaskMaterialHideFlags = 13;
const float kStencilOpIncrementSaturate = 3.0f;
const float kStencilOpDecrementSaturate = 4.0f;

// The cast relies on the handler being registered for this class alone, in InitializeClass.
void HandleRendererTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<UIRenderer*>(receiver)->OnTransformChanged(data.GetInt());
}

// Materials are held by instance ID, so callers must expect null for an ID of 0 or a material that
// is gone.
Material* ResolveMaterial(int instanceID)
{
    return PPtr<Material>::FromInstanceID(instanceID).Resolve();
}

// The mask copy raises the stencil where it draws. The unmask copy lowers it again and writes no
// colour, so drawing it undoes the mask without showing. Returns null when the copy cannot be
// made.
Material* MakeStencilCopy(Material& material, bool unmask)
{
    static const FastPropertyName stencilOp("_StencilOp");
    static const FastPropertyName colorMask("_ColorMask");
    static const FastPropertyName stencil("_Stencil");
    Material* copy = Material::CreateMaterialCopy(material, kMaskMaterialHideFlags);
    if (copy == nullptr)
        return nullptr;
    if (!unmask)
    {
        copy->SetFloat(stencilOp, kStencilOpIncrementSaturate);
        return copy;
    }
    copy->SetFloat(stencilOp, kStencilOpDecrementSaturate);
    copy->SetFloat(colorMask, 0.0f);
    // The area to undo was raised by one when the mask was drawn, so the reference goes up as
    // well: 1 becomes 2.
    if (material.HasProperty(stencil))
        copy->SetFloat(stencil, material.GetFloat(stencil) + 1.0f);
    return copy;
}
} // namespace

// Bounds are minimum x, y, z and then maximum x, y, z. All eight corners are moved, since a
// rotation can make any of them the outermost. The result is the upright rectangle around them: a
// square from -1 to 1 turned by 45 degrees about z gives about -1.41 to 1.41.
Rectf CanvasRectOfBounds(const float localBounds[6], const Matrix4x4f& matrix)
{
    const Vector3f center((localBounds[0] + localBounds[3]) * 0.5f, (localBounds[1] + localBounds[4]) * 0.5f,
                          (localBounds[2] + localBounds[5]) * 0.5f);
    const Vector3f half((localBounds[3] - localBounds[0]) * 0.5f, (localBounds[4] - localBounds[1]) * 0.5f,
                        (localBounds[5] - localBounds[2]) * 0.5f);
    float minimum[2] = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    float maximum[2] = {-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (int corner = 0; corner < 8; ++corner)
    {
        // The bits of corner pick the signs: 5 is +x, -y, +z.
        const Vector3f point(center.x + ((corner & 1) ? half.x : -half.x),
                             center.y + ((corner & 2) ? half.y : -half.y),
                             center.z + ((corner & 4) ? half.z : -half.z));
        const Vector3f moved = matrix.MultiplyPoint3(point);
        minimum[0] = std::min(minimum[0], moved.x);
        minimum[1] = std::min(minimum[1], moved.y);
        maximum[0] = std::max(maximum[0], moved.x);
        maximum[1] = std::max(maximum[1], moved.y);
    }
    const float centerX = (minimum[0] + maximum[0]) * 0.5f, centerY = (minimum[1] + maximum[1]) * 0.5f;
    const float halfX = (maximum[0] - minimum[0]) * 0.5f, halfY = (maximum[1] - minimum[1]) * 0.5f;
    return Rectf(centerX - halfX, centerY - halfY, 2.0f * halfX, 2.0f * halfY);
}

CanvasRegistry::CanvasRegistry(Canvas& owner) : m_Owner(&owner), m_Links(kMemDefault), m_Entries(kMemDefault)
{
    worldToLocal.SetIdentity();
}

// Detaches the links still pointing here, so a renderer that outlives the registry does not reach
// into it.
CanvasRegistry::~CanvasRegistry()
{
    Destroy();
}

// Appends to both arrays together, because an index must mean the same slot in each. The link's
// previous registry is not told, so the link should be free when this is called.
void CanvasRegistry::Link(CanvasLink& link, CanvasRegistry& registry)
{
    link.registry = &registry;
    link.index = int(registry.m_Entries.size());
    CanvasEntry entry = {};
    entry.matrix.SetIdentity();
    entry.color = ColorRGBA32(255, 255, 255, 255);
    registry.m_Entries.push_back(entry);
    registry.m_Links.push_back(&link);
    registry.batchesDirty = true;
    registry.rendererListDirty = true;
}

// Empties the slot instead of removing it, since removal would shift the indices held by other
// links. The entry itself stays until the registry is cleared. A free link passes through
// unharmed.
void CanvasRegistry::Unlink(CanvasLink& link)
{
    CanvasRegistry* registry = link.registry;
    if (registry != nullptr)
    {
        if (link.index >= 0 && size_t(link.index) < registry->m_Links.size())
            registry->m_Links[size_t(link.index)] = nullptr;
        registry->batchesDirty = true;
        registry->rendererListDirty = true;
    }
    link.registry = nullptr;
    link.index = -1;
}

// The null link keeps the two arrays the same length. Unlike Link, this sets no dirty flag.
int CanvasRegistry::AppendUnlinked()
{
    CanvasEntry entry = {};
    entry.matrix.SetIdentity();
    m_Entries.push_back(entry);
    m_Links.push_back(nullptr);
    return int(m_Entries.size()) - 1;
}

void CanvasRegistry::Clear()
{
    for (CanvasLink* link : m_Links)
    {
        // A link that has since joined another registry is left alone; resetting it would cut it
        // off from its new entry.
        if (link != nullptr && link->registry == this)
        {
            link->registry = nullptr;
            link->index = -1;
        }
    }
    m_Links.clear();
    m_Entries.clear();
}

void CanvasRegistry::Destroy()
{
    Clear();
    m_Links.ClearAndFree();
    m_Entries.ClearAndFree();
}

UIRenderer::UIRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Color(255, 255, 255, 255), m_Vertices(nullptr), m_VertexCount(0), m_Material(0),
      m_MaskMaterial(0), m_UnmaskMaterial(0), m_Texture(0), m_IsMask(false)
{
}

// The links go first, so the setters below find no entries to update. SetVertices then frees the
// vertex array, and SetMaterial destroys the mask copies.
UIRenderer::~UIRenderer()
{
    CanvasRegistry::Unlink(m_MainLink);
    CanvasRegistry::Unlink(m_ClosingLink);
    SetVertices(nullptr, 0);
    SetColor(ColorRGBA32(255, 255, 255, 255));
    SetMaterial(nullptr, nullptr);
}

// What the renderer draws comes with it from the scene: its tint, material
// and texture, its quads and whether it masks. The mask copies of the
// material are made when it is loaded.
template <class TransferFunction> void UIRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Color, "m_Color");
    // The IDs travel as object pointers so that a remapping transfer can replace them.
    PPtr<Material> material = PPtr<Material>::FromInstanceID(m_Material);
    PPtr<Texture> texture = PPtr<Texture>::FromInstanceID(m_Texture);
    transfer.Transfer(material, "m_Material");
    transfer.Transfer(texture, "m_Texture");
    if constexpr (TransferFunction::IsReading() || TransferFunction::IsRemapPPtrTransfer())
    {
        // The mask copies belong to the old material. They are destroyed here, and OnLoaded makes
        // new ones once the material can be resolved.
        if (material.GetInstanceID() != m_Material)
        {
            DestroyMaskMaterials();
            m_Material = material.GetInstanceID();
        }
        m_Texture = texture.GetInstanceID();
    }
    // Vertices hold no object references, so a remapping pass skips them.
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
    {
        dynamic_array<UIVertex> vertices(kMemTempAllocId);
        if constexpr (!TransferFunction::IsReading())
            vertices.assign(m_Vertices, m_Vertices + m_VertexCount);
        transfer.Transfer(vertices, "m_Vertices");
        // SetVertices copies the data, so the temporary array may go out of scope afterwards.
        if constexpr (TransferFunction::IsReading())
            SetVertices(vertices.data(), int(vertices.size()));
    }
    transfer.Transfer(m_IsMask, "m_IsMask");
    transfer.Align();
}

IMPLEMENT_OBJECT_CLASS(UIRenderer, &UIRenderer::InitializeClass)

void UIRenderer::InitializeClass()
{
    RegisterClassMessage(kClassID, kTransformChanged, HandleRendererTransformChanged, MessageData::kMessageDataInt);
}

// Searches on each call and caches nothing, so the answer follows a change of parent.
Canvas* UIRenderer::FindCanvas()
{
    Ardyn::GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr)
        return nullptr;
    return static_cast<Canvas*>(GetComponentInParent(*gameObject, ClassID::Canvas));
}

void UIRenderer::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    // Does nothing when the copies already exist, as after a second load with the same material.
    if (Material* material = ResolveMaterial(m_Material))
        MakeMaskMaterials(*material);
    // Read again while on a canvas: its entries take what was read, and the
    // canvas orders its masks again.
    if (m_MainLink.registry != nullptr)
    {
        ForLinkedEntries(
            [this](CanvasEntry& entry, CanvasRegistry&)
            {
                entry.color = m_Color;
                UpdateMaterialAndTexture(entry);
            });
        m_MainLink.registry->rendererListDirty = true;
    }
    // A renderer not yet on a canvas asks the nearest one to rebuild its list. Inactive objects
    // and loads from a file are left out here.
    Ardyn::GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActive() || m_MainLink.registry != nullptr ||
        (mode & kOnLoadedReadFromFile))
        return;
    if (Canvas* canvas = FindCanvas())
        canvas->GetRegistry().rendererListDirty = true;
}

// Runs the update on the main entry and, for a linked mask, on the closing entry too, and marks
// the batches dirty after each. A renderer on no canvas is skipped, so setters can call this at
// any time.
template <class Update> void UIRenderer::ForLinkedEntries(Update update)
{
    for (CanvasLink* link : {&m_MainLink, &m_ClosingLink})
    {
        if (link->registry == nullptr)
            continue;
        update(link->registry->GetEntry(link->index), *link->registry);
        link->registry->batchesDirty = true;
    }
}

// Reads entry.mode, which must be set beforehand. The material is 0 if the stencil copy could not
// be made.
void UIRenderer::UpdateMaterialAndTexture(CanvasEntry& entry)
{
    entry.material = entry.mode == kCanvasEntryMaskEnd ? m_UnmaskMaterial
                     : entry.mode == kCanvasEntryMask  ? m_MaskMaterial
                                                       : m_Material;
    entry.texture = m_Texture;
}

// Starts from inverted infinities so that the first vertex sets both ends; without vertices they
// stay that way.
void UIRenderer::UpdateBounds(CanvasEntry& entry)
{
    float* bounds = entry.localBounds;
    for (int axis = 0; axis < 3; ++axis)
    {
        bounds[axis] = std::numeric_limits<float>::infinity();
        bounds[axis + 3] = -std::numeric_limits<float>::infinity();
    }
    for (int i = 0; i < m_VertexCount; ++i)
    {
        const Vector3f& p = m_Vertices[i].position;
        for (int axis = 0; axis < 3; ++axis)
        {
            bounds[axis] = std::min(bounds[axis], p[axis]);
            bounds[axis + 3] = std::max(bounds[axis + 3], p[axis]);
        }
    }
}

// Needs up-to-date localBounds, so UpdateBounds has to run first when the vertices changed.
void UIRenderer::UpdateMatrixAndRect(CanvasEntry& entry, const CanvasRegistry& registry)
{
    Ardyn::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    Matrix4x4f localToWorld;
    localToWorld.SetIdentity();
    if (transform != nullptr)
        localToWorld = transform->GetLocalToWorldMatrix();
    // Vertices go from the renderer's space to world space and on into the canvas's, which is the
    // space the batched mesh is built in.
    MultiplyMatrices3x4(registry.worldToLocal, localToWorld, entry.matrix);
    entry.canvasRect = CanvasRectOfBounds(entry.localBounds, entry.matrix);
}

// Leaves the matrix and canvasRect alone; LinkToCanvas follows it with UpdateMatrixAndRect. The
// mode is set first because the choice of material depends on it.
void UIRenderer::FillEntry(CanvasEntry& entry, int mode)
{
    entry.mode = mode;
    entry.nestedCanvas = false;
    UpdateMaterialAndTexture(entry);
    entry.color = m_Color;
    entry.vertices = m_Vertices;
    entry.vertexCount = m_VertexCount;
    UpdateBounds(entry);
}

// Copies the vertices into an array the renderer owns. Bad input is reported and leaves the old
// vertices in place; a count of 0 frees them.
void UIRenderer::SetVertices(const UIVertex* vertices, int count)
{
    if (count < 0 || (count > 0 && vertices == nullptr))
    {
        ErrorStringWithContext("A UI renderer takes a vertex array and a count of 0 or more",
                               GetInstanceID());
        return;
    }
    // The same count reuses the array, so an element that animates with a fixed number of quads
    // does not allocate.
    if (count != m_VertexCount)
    {
        if (m_Vertices != nullptr)
            ARDYN_FREE(kMemDefault, m_Vertices);
        m_Vertices = count > 0 ? static_cast<UIVertex*>(
                                     ARDYN_MALLOC_ALIGNED(kMemDefault, size_t(count) * sizeof(UIVertex), 16))
                               : nullptr;
        m_VertexCount = count;
    }
    if (count > 0)
        std::memcpy(m_Vertices, vertices, size_t(count) * sizeof(UIVertex));
    ForLinkedEntries(
        [this](CanvasEntry& entry, CanvasRegistry& registry)
        {
            // Entries hold a plain pointer to the array, which may just have been replaced, so it
            // must be refreshed before the next batching. The matrix has not changed and is used
            // again for the rectangle.
            entry.vertices = m_Vertices;
            entry.vertexCount = m_VertexCount;
            UpdateBounds(entry);
            entry.canvasRect = CanvasRectOfBounds(entry.localBounds, entry.matrix);
            (void)registry;
        });
}

// Colour affects neither bounds nor order, so the entries just take the new value and the batches
// are rebuilt.
void UIRenderer::SetColor(ColorRGBA32 color)
{
    if (color == m_Color)
        return;
    m_Color = color;
    ForLinkedEntries([color](CanvasEntry& entry, CanvasRegistry&) { entry.color = color; });
}

void UIRenderer::DestroyMaskMaterials()
{
    if (Material* mask = ResolveMaterial(m_MaskMaterial))
        DestroyObjectImmediate(mask);
    if (Material* unmask = ResolveMaterial(m_UnmaskMaterial))
        DestroyObjectImmediate(unmask);
    // The IDs must return to 0, because MakeMaskMaterials refuses to run while either is set.
    m_MaskMaterial = 0;
    m_UnmaskMaterial = 0;
}

// Both copies are made for any material, whether or not the renderer is a mask, so SetIsMask can
// switch without creating materials.
void UIRenderer::MakeMaskMaterials(Material& material)
{
    if (m_MaskMaterial != 0 || m_UnmaskMaterial != 0)
        return;
    Material* mask = MakeStencilCopy(material, false);
    Material* unmask = MakeStencilCopy(material, true);
    m_MaskMaterial = mask != nullptr ? mask->GetInstanceID() : 0;
    m_UnmaskMaterial = unmask != nullptr ? unmask->GetInstanceID() : 0;
}

void UIRenderer::SetMaterial(Material* material, Texture* texture)
{
    const int materialID = material != nullptr ? material->GetInstanceID() : 0;
    const int textureID = texture != nullptr ? texture->GetInstanceID() : 0;
    const bool materialChanged = materialID != m_Material;
    if (materialChanged)
    {
        m_Material = materialID;
        // Destroying comes before making; in the other order the new copies would not be made.
        DestroyMaskMaterials();
        if (material != nullptr)
            MakeMaskMaterials(*material);
    }
    const bool textureChanged = textureID != m_Texture;
    m_Texture = textureID;
    // Entries are touched, and the batches rebuilt, only when one of the two IDs differs.
    if (materialChanged || textureChanged)
        ForLinkedEntries([this](CanvasEntry& entry, CanvasRegistry&) { UpdateMaterialAndTexture(entry); });
}

// A mask needs a closing entry and a plain renderer does not, so the canvas's list has to be
// rebuilt instead of an entry edited.
void UIRenderer::SetIsMask(bool mask)
{
    if (mask == m_IsMask)
        return;
    m_IsMask = mask;
    // The linked canvas and the nearest one can differ after a change of parent, so both are
    // marked.
    if (m_MainLink.registry != nullptr)
        m_MainLink.registry->rendererListDirty = true;
    if (Canvas* canvas = FindCanvas())
        canvas->GetRegistry().rendererListDirty = true;
}

void UIRenderer::OnTransformChanged(int flags)
{
    if (flags & kParentChanged)
    {
        Canvas* canvas = FindCanvas();
        if (canvas != nullptr)
            canvas->GetRegistry().rendererListDirty = true;
        // The canvas left behind must drop this renderer. When the nearest canvas is still the
        // linked one, it was marked above.
        if (m_MainLink.registry != nullptr &&
            (canvas == nullptr || &m_MainLink.registry->GetOwner() != canvas))
            m_MainLink.registry->rendererListDirty = true;
    }
    // Runs for other transform changes as well, and until the list is rebuilt the entries follow
    // the renderer in the canvas they are still linked to.
    ForLinkedEntries([this](CanvasEntry& entry, CanvasRegistry& registry)
                     { UpdateMatrixAndRect(entry, registry); });
}

// Adds one entry for this renderer, provided the given canvas is the nearest one. Otherwise
// nothing is linked and the nearest canvas, possibly null, is returned, so the caller can tell by
// comparing. The mode only chooses which link to use.
Canvas* UIRenderer::LinkToCanvas(Canvas& canvas, int mode)
{
    Canvas* nearest = FindCanvas();
    if (nearest != &canvas)
        return nearest;
    CanvasRegistry& registry = canvas.GetRegistry();
    if (mode == kCanvasEntryMaskEnd)
        CanvasRegistry::Link(m_ClosingLink, registry);
    else
        CanvasRegistry::Link(m_MainLink, registry);
    // Both entries are filled again, so a call for the closing entry refreshes the main one too.
    // The main entry's mode comes from m_IsMask, not from the argument.
    for (CanvasLink* link : {&m_MainLink, &m_ClosingLink})
    {
        if (link->registry == nullptr)
            continue;
        CanvasEntry& entry = link->registry->GetEntry(link->index);
        FillEntry(entry, link == &m_ClosingLink ? kCanvasEntryMaskEnd
                                                : (m_IsMask ? kCanvasEntryMask : kCanvasEntryNormal));
        UpdateMatrixAndRect(entry, *link->registry);
    }
    return nearest;
}
