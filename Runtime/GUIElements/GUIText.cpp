/*
 * Draws a string as a text mesh placed in the camera's picture, and reports the window rectangle
 * it covers for hit tests. Drawing and measuring go through the same steps: choose font and
 * material, get the mesh, measure its block, read the transform. Both then branch on
 * m_PixelCorrect, which selects either whole-pixel placement or text sized in fractions of the
 * viewport. The two methods must stay in step in each branch, or clicks would miss the visible
 * text.
 */
#include "Runtime/GUIElements/GUIText.h"

#include <cmath>

#include "Runtime/Camera/CameraList.h"
#include "Runtime/Camera/CameraUtilities.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/IMGUI/UTF16String.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/BuiltinResources.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshGenerator.h"

namespace
{
// Other readers' flag on the text and its placement fields.
const TransferMetaFlags kGUITextFieldFlags = 0x800;
// The font's unit of non-pixel-correct text: one font pixel is 0.05 units.
const float kViewportTextScale = 0.05f;

// Instance ID of the built-in font once found; 0 means it has to be looked up.
int gDefaultFont = 0;

Font* GetDefaultFont()
{
    // The cached ID is resolved on each call, so if the font object has gone the lookup below runs
    // again and stores a new ID.
    if (gDefaultFont != 0)
    {
        if (Font* font = PPtr<Font>::FromInstanceID(gDefaultFont).Resolve())
            return font;
    }
    Font* font = static_cast<Font*>(GetBuiltinResources().Get(ClassID::Font, "Arial.ttf"));
    gDefaultFont = font != nullptr ? font->GetInstanceID() : 0;
    return font;
}

Material* DefaultMaterialOf(Font& font)
{
    return PPtr<Material>::FromInstanceID(font.m_DefaultMaterial.GetInstanceID()).Resolve();
}

struct TextBlock
{
    float width, height, offsetX, offsetY;
};

// The generator's bounds and its offset in (0, 0, -W, 2H): x 0, -W/2 or -W
// for the left, centre and right anchor columns, y 0, H/2 or H for the
// upper, middle and lower rows.
TextBlock MeasureBlock(const TextMeshGenerator& mesh)
{
    const float width = mesh.m_Bounds.width, height = mesh.m_Bounds.height;
    const Vector2f offset = mesh.GetTextOffset(Rectf(0, 0, -width, height * 2));
    return TextBlock{width, height, offset.x, offset.y};
}

// Where the element stands: its world position and lossy scale; an element
// without a game object stands at the origin, unscaled.
struct Placement
{
    Vector3f position;
    Vector3f scale;
};

Placement PlacementOf(GUIText& text)
{
    Ardyn::GameObject* gameObject = text.GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform == nullptr)
        return Placement{Vector3f(0, 0, 0), Vector3f(1, 1, 1)};
    return Placement{transform->GetPosition(), transform->GetWorldScaleLossy()};
}

// Viewport units per font pixel. The y factor is negated because the mesh's lines run down while
// viewport y runs up: with scale 1 and a pixel scale of 0.1 the result is (0.005, -0.005).
Vector2f ViewportScale(const Placement& placement, Font& font)
{
    const Vector3f& scale = placement.scale;
    return Vector2f(scale.x * font.m_PixelScale * kViewportTextScale,
                    scale.y * font.m_PixelScale * -kViewportTextScale);
}

Matrix4x4f TranslateThenScale(float x, float y, float sx, float sy)
{
    Matrix4x4f matrix;
    matrix.SetScale(Vector3f(sx, sy, 1));
    // Elements 12 and 13 are the translation column, so a point is scaled first and the shift
    // itself is not: with x 100 and sx 2, a mesh x of 3 lands at 106.
    matrix[12] = x;
    matrix[13] = y;
    return matrix;
}
} // namespace

GUIText::GUIText(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Alignment(0), m_Anchor(0), m_LineSpacing(1.0f), m_TabSize(4.0f), m_PixelCorrect(true),
      m_RichText(true), m_PixelOffset(0, 0), m_FontSize(0), m_FontStyle(0), m_Color(255, 255, 255, 255)
{
}

GUIText::~GUIText()
{
}

void GUIText::Reset()
{
    // The values below repeat the constructor's defaults; a change to one place needs the same
    // change in the other.
    Super::Reset();
    m_PixelCorrect = true;
    m_Anchor = 0;
    m_Alignment = 0;
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
    m_PixelOffset = Vector2f(0, 0);
}

template <class TransferFunction> void GUIText::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Text, "m_Text", kGUITextFieldFlags);
    transfer.Transfer(m_Anchor, "m_Anchor", kGUITextFieldFlags);
    transfer.Transfer(m_Alignment, "m_Alignment", kGUITextFieldFlags);
    transfer.Transfer(m_PixelOffset, "m_PixelOffset");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_Color, "m_Color");
    transfer.Transfer(m_PixelCorrect, "m_PixelCorrect");
    transfer.Transfer(m_RichText, "m_RichText");
}

IMPLEMENT_OBJECT_CLASS(GUIText, nullptr, nullptr, nullptr)

bool GUIText::GetFontAndMaterial(Font*& font, Material*& material)
{
    // On success both outputs are set; on failure both are null. The element's own font and
    // material come first, then the default material of its own font, and the built-in font is
    // consulted only if one of the two is still lacking.
    font = m_Font.Resolve();
    material = m_Material.Resolve();
    if (font != nullptr && material == nullptr)
        material = DefaultMaterialOf(*font);
    if (font == nullptr || material == nullptr)
    {
        Font* fallback = GetDefaultFont();
        if (fallback == nullptr)
        {
            LogString("Couldn't load default font!");
            font = nullptr;
            material = nullptr;
            return false;
        }
        Material* fallbackMaterial = DefaultMaterialOf(*fallback);
        if (fallbackMaterial == nullptr)
        {
            LogString("Couldn't load default font material!");
            font = nullptr;
            material = nullptr;
            return false;
        }
        // Only the lacking half is replaced, so an element with its own material but no font keeps
        // that material.
        if (font == nullptr)
            font = fallback;
        if (material == nullptr)
            material = fallbackMaterial;
    }
    return true;
}

TextMeshGenerator* GUIText::GetTextMesh(Font* font)
{
    // Rendering and measuring both get their mesh here with identical arguments, so the measured
    // text is the drawn text. Neither caller frees the mesh.
    return GetTextMeshGenerator(UTF16String(m_Text.c_str()), font, m_Anchor, m_Alignment, 0, m_TabSize,
                                m_LineSpacing, m_RichText, m_PixelCorrect, m_Color, m_FontSize, m_FontStyle);
}

void GUIText::RenderGUIElement(const Rectf& cameraRect)
{
    if (m_Text.empty())
        return;
    Font* font = nullptr;
    Material* material = nullptr;
    if (!GetFontAndMaterial(font, material))
        return;
    TextMeshGenerator* mesh = GetTextMesh(font);
    if (mesh == nullptr || mesh->m_Indices.empty())
        return;
    GfxDevice& device = GetGfxDevice();
    SavedDeviceMatrices saved;
    // The early returns all lie above this line; from here on control must reach the restore at
    // the end, or later drawing would inherit the text's matrices.
    SaveDeviceMatrices(saved);

    TextBlock block = MeasureBlock(*mesh);
    // The line alignment shifted the lines inside the block; the block
    // itself starts at the anchor.
    if (m_Alignment == 1)
        block.offsetX += m_PixelCorrect ? std::floor(block.width / 2 + 0.5f) : block.width / 2;
    else if (m_Alignment == 2)
        block.offsetX += block.width;

    const Placement placement = PlacementOf(*this);
    const Vector3f& p = placement.position;
    if (m_PixelCorrect)
    {
        SetPixelOrthoProjection(Rectf(0, 0, cameraRect.width, cameraRect.height), device, true, false);
        // Adding 0.5 before the floor rounds to the nearest pixel. With a camera width of 801, x
        // at 0.5 and an offset of 3, 403.5 becomes 404. The position's z has no part in the
        // placement.
        const float px = std::floor(m_PixelOffset.x + cameraRect.width * p.x + 0.5f);
        const float py = std::floor(m_PixelOffset.y + cameraRect.height * p.y + 0.5f);
        // The y scale of -1 turns the mesh's downward lines into the projection's upward y, so the
        // block hangs down from py + offsetY.
        device.SetViewMatrix(TranslateThenScale(px + block.offsetX, py + block.offsetY, 1, -1));
    }
    else
    {
        Matrix4x4f projection;
        // The projection spans 0 to 1 both ways, so a position of 0.5 is the middle of the picture
        // whatever its size in pixels.
        projection.SetOrtho(0, 1, 0, 1, -1, 100);
        device.SetProjectionMatrix(projection);
        const Vector2f s = ViewportScale(placement, *font);
        // s.y already carries the flip, so subtracting its product moves the text up by a positive
        // offset, as in the pixel branch.
        device.SetViewMatrix(TranslateThenScale(p.x + s.x * block.offsetX, p.y - s.y * block.offsetY, s.x, s.y));
    }
    Matrix4x4f identity;
    identity.SetIdentity();
    // The view matrix holds the whole placement, so the world matrix must add nothing.
    device.SetWorldMatrix(identity);
    for (int pass = 0; pass < material->GetPassCount(); ++pass)
    {
        // A pass that yields no channel bindings is skipped and the remaining ones still draw.
        if (const ChannelBindings* channels = material->SetPass(pass, 0))
            mesh->RenderRaw(*channels);
    }
    RestoreDeviceMatrices(saved);
}

// The camera rectangle is ignored: the result is in window pixels, matching the point that
// GUILayer::HitTest passes on. Text that can't be shown gives an empty rectangle, which no point
// hits.
Rectf GUIText::GetScreenRect(const Rectf&)
{
    if (m_Text.empty())
        return Rectf(0, 0, 0, 0);
    Font* font = nullptr;
    Material* material = nullptr;
    if (!GetFontAndMaterial(font, material))
        return Rectf(0, 0, 0, 0);
    TextMeshGenerator* mesh = GetTextMesh(font);
    if (mesh == nullptr)
        return Rectf(0, 0, 0, 0);
    // No alignment shift is added here. It only makes up for where the mesh places its lines,
    // while the rectangle needs the block's own left edge.
    const TextBlock block = MeasureBlock(*mesh);
    Rectf window(0, 0, 0, 0);
    if (CameraList* cameras = GetCameraListPtr())
        window = cameras->GetWindowRect();
    const Placement placement = PlacementOf(*this);
    const Vector3f& p = placement.position;
    if (m_PixelCorrect)
    {
        const float px = std::floor(window.width * p.x + m_PixelOffset.x + 0.5f);
        const float py = std::floor(window.height * p.y + m_PixelOffset.y + 0.5f);
        // Offset y leads to the top edge, so the height is taken off to get the lower one: px 400,
        // py 300 and a 100 by 20 block with offsets -50 and 10 give x 350 and y 290.
        return Rectf(px + block.offsetX, py + block.offsetY - block.height, block.width, block.height);
    }
    const Vector2f s = ViewportScale(placement, *font);
    const float x = window.width * (block.offsetX * s.x + p.x);
    const float y = (p.y - block.offsetY * s.y) * window.height;
    const float h = block.height * s.y * window.height;
    const float width = block.width * s.x * window.width;
    // s.y is negative for an upright element, which makes y the top edge and h negative. The
    // rectangle is turned over because the hit test needs a positive height: y 300 and h -60
    // become y 240 and height 60. A negative y scale on the transform makes h positive and takes
    // the other return.
    if (h < 0)
        return Rectf(x, y + h, width, -h);
    return Rectf(x, y, width, h);
}
