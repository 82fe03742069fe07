/*
 * Paints IMGUI styles and answers the size and cursor questions that go with them. DrawControl
 * works out hover, active and focus from the mouse and the control IDs, then Draw snaps the
 * rectangle to whole pixels, picks a style state and paints the background before the content.
 * Measuring, cursor and selection code goes through the same text mesh call as painting, so font,
 * padding and wrapping agree between them. Colours come from the GUI state multiplied by the
 * style's own, and clipping is one device-wide rectangle that a method narrowing it must put back.
 */
#include <algorithm>
#include <cmath>

#include "Runtime/Core/Log.h"
#include "Runtime/GUIElements/GUITextureDrawing.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIClipTexture.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIDrawingMaterials.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Player/InputEvent.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshGenerator.h"

namespace
{
// Instance ID of the built-in font, kept instead of a pointer so that a font that no longer
// resolves is noticed and looked up again. 0 means nothing has been found so far.
int gBuiltinFontID = 0;

float Round(float value)
{
    // Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
    return std::floor(value + 0.5f);
}

ColorRGBAf Multiply(const ColorRGBAf& a, const ColorRGBAf& b)
{
    return ColorRGBAf(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

bool IsDisabled(const GUIState& state)
{
    return state.m_OnGUIState.m_Enabled == 0;
}

bool HasBackground(GUIStyleState& styleState)
{
    return styleState.GetBackground() != nullptr;
}

bool Contains(const Rectf& rect, const Vector2f& point)
{
    // The left and top edges belong to the rectangle, the right and bottom ones do not, so two
    // controls that touch never both contain the mouse. An empty rectangle contains nothing.
    return rect.x <= point.x && point.x < rect.x + rect.width && rect.y <= point.y && point.y < rect.y + rect.height;
}

Vector2f MousePosition(GUIState& state)
{
    const InputEvent& event = state.GetCurrentEvent();
    return Vector2f(event.mousePosition[0], event.mousePosition[1]);
}

Texture* ResolveImage(const GUIContentNative& content)
{
    // The content holds an instance ID, with 0 for no image. The result can also be null when the
    // ID no longer resolves.
    return content.m_Image != 0 ? PPtr<Texture>::FromInstanceID(content.m_Image).Resolve() : nullptr;
}

// Intersection; widths and heights never below 0.
Rectf Intersect(const Rectf& a, const Rectf& b)
{
    const float x = std::max(a.x, b.x);
    const float y = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width);
    const float bottom = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not meet would give a negative size: spans 0 to 10 and 20 to 30 give x 20
    // and right 10, so the width becomes 0 instead of -10.
    return Rectf(x, y, std::max(0.0f, right - x), std::max(0.0f, bottom - y));
}

float HorizontalFactor(int alignment)
{
    // Alignments 0 to 8 form rows of three, and the column picks 0, 0.5 or 1 of the free width.
    // Alignment 5 is column 2, giving 1, which is flush right. Values outside the range fall back
    // to the left.
    return alignment >= 0 && alignment <= 8 ? float(alignment % 3) * 0.5f : 0.0f;
}

float VerticalFactor(int alignment)
{
    // The row picks the share of the free height: alignment 5 is row 1, giving 0.5, which is the
    // middle.
    return alignment >= 0 && alignment <= 8 ? float(alignment / 3) * 0.5f : 0.0f;
}

// The white texture through the blend material, as cursors and selections
// are drawn.
void DrawWhiteRect(const Rectf& rect, const ColorRGBAf& color)
{
    GetGUITextureDrawing().DrawGUITexture(rect, GetWhiteTexture(), Rectf(0, 0, 1, 1), 0, 0, 0, 0,
                                          ConvertColorToRGBA32(color), GetGUIBlendMaterial());
}
} // namespace

Texture2D* GUIStyleState::GetBackground()
{
    return m_Background.Resolve();
}

// Later tests override earlier ones, so active beats focus and focus beats hover. A state counts
// only if it has a background; a pressed control without an active background therefore keeps its
// focused or hover look.
GUIStyleState& GUIStyle::GetGUIStyleState(GUIState& state, bool isHover, bool isActive, bool on,
                                          bool hasKeyboardFocus)
{
    GUIStyleState* normal = on ? &m_OnNormal : &m_Normal;
    GUIStyleState* hover = on ? &m_OnHover : &m_Hover;
    GUIStyleState* active = on ? &m_OnActive : &m_Active;
    GUIStyleState* focused = on ? &m_OnFocused : &m_Focused;
    GUIStyleState* candidate = nullptr;
    if (isHover && HasBackground(*hover))
        candidate = hover;
    // A focused control without a focused background borrows the hover one, even when the mouse is
    // elsewhere.
    if (hasKeyboardFocus)
    {
        if (HasBackground(*focused))
            candidate = focused;
        else if (HasBackground(*hover))
            candidate = hover;
    }
    // Active also needs hover, so a control that was pressed loses this look once the pointer
    // leaves it.
    if (isActive && isHover && HasBackground(*active))
        candidate = active;
    // Disabled controls show no interaction and end up with one of the two normal states below.
    if (IsDisabled(state))
        candidate = nullptr;
    if (candidate != nullptr && HasBackground(*candidate))
        return *candidate;
    if (on && HasBackground(*normal))
        return *normal;
    // Returned even without a background, so callers always get a state to take the text colour
    // from. An on control whose on-normal state has no background lands here too.
    return m_Normal;
}

void GUIStyle::Draw(GUIState& state, const Rectf& rect, GUIContentNative& content, bool isHover, bool isActive,
                    bool on, bool hasKeyboardFocus)
{
    // A fixed size of 0 means the style leaves that dimension to the caller.
    const float width = m_FixedWidth != 0 ? m_FixedWidth : rect.width;
    const float height = m_FixedHeight != 0 ? m_FixedHeight : rect.height;
    const float left = Round(rect.x);
    const float top = Round(rect.y);
    // The far edges are rounded instead of the size, so neighbours meet without a gap or overlap.
    // With x 0.4 and width 10.3 the right edge is Round(10.7) = 11, which is also where a
    // rectangle starting at 10.7 begins.
    const float right = Round(rect.x + width);
    const float bottom = Round(rect.y + height);
    const Rectf drawn(left, top, right - left, bottom - top);
    const Rectf& visible = state.m_ClipState.GetVisibleRect();
    // Only the vertical extent is tested: text clipped sideways still shows.
    if (bottom < visible.y || top > visible.y + visible.height)
        return;
    // The window steps clear m_AllowHover when a window lies between the mouse and the GUI being
    // painted, so a covered control does not light up.
    isHover = isHover && state.m_PermanentState->m_AllowHover;
    GUIStyleState& styleState = GetGUIStyleState(state, isHover, isActive, on, hasKeyboardFocus);
    DrawBackground(state, drawn, styleState);
    DrawContent(state, drawn, content, styleState);
}

// Turns the control ID and mouse into the four flags Draw needs, and afterwards hands the tooltip
// to the GUI state.
void GUIStyle::DrawControl(GUIState& state, const Rectf& rect, GUIContentNative& content, int controlID, bool on)
{
    const bool inside = Contains(rect, MousePosition(state));
    const int hot = state.m_PermanentState->m_HotControl;
    const bool enabled = !IsDisabled(state);
    bool isHover = false;
    if (inside && state.m_ClipState.IsMouseInside())
    {
        // While another control is hot, for example during a drag, this one does not show hover.
        // The mouse still counts as used, because it is over a control either way.
        isHover = hot == controlID || hot == 0;
        state.m_MouseUsed = 1;
    }
    const bool isActive = hot == controlID && enabled && inside;
    const bool hasKeyboardFocus =
        state.m_KeyboardControl == controlID && enabled && state.m_OnGUIState.m_ShowKeyboardControl != 0;
    Draw(state, rect, content, isHover, isActive, on, hasKeyboardFocus);
    if (content.m_Tooltip.length != 0)
    {
        // The hot control keeps its tooltip after the pointer has left it. Tooltips are set after
        // Draw, and also when Draw returned early because the control is out of view.
        if ((inside && state.m_ClipState.IsMouseInside()) || hot == controlID)
            state.m_OnGUIState.SetMouseTooltip(content.m_Tooltip);
        if (hasKeyboardFocus)
            state.m_OnGUIState.SetKeyTooltip(content.m_Tooltip);
    }
}

void GUIStyle::DrawBackground(GUIState& state, const Rectf& rect, GUIStyleState& styleState)
{
    SetGUIClipRect(state.m_ClipState.GetVisibleRect());
    Texture2D* background = styleState.GetBackground();
    if (background == nullptr)
        return;
    ColorRGBAf color = Multiply(state.m_OnGUIState.m_Color, state.m_OnGUIState.m_BackgroundColor);
    // Disabled backgrounds are drawn at half their alpha; DrawContent does the same for image and
    // text.
    if (IsDisabled(state))
        color.a *= 0.5f;
    // The overflow is added for the background alone. Content is laid out from the rectangle
    // without it, so changing the overflow does not move the text.
    DrawClippedGUITexture(m_Overflow.Add(rect), background, color, float(m_Border.m_Left), float(m_Border.m_Right),
                          float(m_Border.m_Top), float(m_Border.m_Bottom));
}

void GUIStyle::DrawContent(GUIState& state, const Rectf& rect, GUIContentNative& content, GUIStyleState& styleState)
{
    ColorRGBAf imageColor = Multiply(state.m_OnGUIState.m_Color, state.m_OnGUIState.m_ContentColor);
    // The style's text colour is multiplied in after the image colour was taken, so it tints the
    // text and leaves the image alone.
    ColorRGBAf textColor = Multiply(imageColor, styleState.m_TextColor);
    if (IsDisabled(state))
    {
        imageColor.a *= 0.5f;
        textColor.a *= 0.5f;
    }
    TextMeshGenerator* text = nullptr;
    float textWidth = 0, textHeight = 0;
    if (m_ImagePosition != kImageOnly && content.HasText())
    {
        // The outer rectangle is passed here, because the callee removes the padding itself. A
        // null mesh leaves the text size at 0, and the layout then places no text.
        text = GetGeneratedTextWithColor(rect, content, ConvertColorToRGBA32(textColor));
        if (text != nullptr)
        {
            textWidth = text->m_Bounds.width;
            textHeight = text->m_Bounds.height;
        }
    }
    Texture* image = m_ImagePosition != kTextOnly ? ResolveImage(content) : nullptr;
    const float imageWidth = image != nullptr ? float(image->GetDataWidth()) : 0.0f;
    const float imageHeight = image != nullptr ? float(image->GetDataHeight()) : 0.0f;
    const Rectf contentRect = m_Padding.Remove(rect);
    const ContentRects rects = CalcContentRects(contentRect, imageWidth, imageHeight, textWidth, textHeight,
                                                m_ImagePosition, m_Alignment, m_ContentOffset);
    const Rectf& visible = state.m_ClipState.GetVisibleRect();
    bool clipped = false;
    // The clip is narrowed only when the content needs more room than it has. Content that fits is
    // drawn with the ordinary visible rectangle.
    if (m_TextClipping != kTextClippingOverflow &&
        (rects.neededWidth > contentRect.width || rects.neededHeight > contentRect.height))
    {
        // The clip moves by the content offset, as the content does, plus the style's clip offset,
        // and is then held inside the visible area.
        const Rectf moved(contentRect.x + m_ContentOffset.x + m_ClipOffset.x,
                          contentRect.y + m_ContentOffset.y + m_ClipOffset.y, contentRect.width, contentRect.height);
        const Rectf clip = Intersect(moved, visible);
        // Nothing could show, so this leaves before the device clip is changed and there is
        // nothing to put back.
        if (clip.width == 0 || clip.height == 0)
            return;
        SetGUIClipRect(clip);
        clipped = true;
    }
    else
        SetGUIClipRect(visible);
    // A zero width marks a part that the layout did not place.
    if (rects.text.width != 0 && text != nullptr)
        DrawText(rects.text, *text);
    if (rects.image.width != 0)
        DrawClippedGUITexture(rects.image, image, imageColor, 0, 0, 0, 0);
    // Put back so that whatever is drawn next is not cut to this control's content area.
    if (clipped)
        SetGUIClipRect(visible);
}

// Works in two steps: the first shrinks the image and finds the size of image and text together,
// the second aligns that block and places the parts in it. With a 100 by 20 area, a 40 by 40 image
// and 50 by 14 text at its right, the scale is min(50/40, 20/40) = 0.5, so the image is 20 by 20
// and the block 70 by 20. Centred, it starts 15 in, with the text 21 further right and 3 down.
GUIStyle::ContentRects GUIStyle::CalcContentRects(const Rectf& content, float iw, float ih, float tw, float th,
                                                  int imagePosition, int alignment, const Vector2f& offset)
{
    ContentRects out;
    // Changes iw and ih themselves, so the needed size and the placement below see the scaled
    // image.
    auto scaleImage = [&](float scale) {
        iw = Round(iw * scale);
        ih = Round(ih * scale);
    };
    switch (imagePosition)
    {
    case kImageLeft:
        // The width test guards the division. Text wider than the area makes the first quotient
        // negative; the clamp turns that into 0, so the image disappears and the text keeps its
        // size. The upper limit of 1 means an image is never enlarged.
        if (iw > 0)
            scaleImage(std::clamp(std::min((content.width - tw) / iw, content.height / ih), 0.0f, 1.0f));
        out.neededWidth = tw + iw;
        out.neededHeight = std::max(ih, th);
        break;
    case kImageAbove:
        if (iw > 0)
            scaleImage(std::clamp(std::min(content.width / iw, (content.height - th) / ih), 0.0f, 1.0f));
        out.neededWidth = std::max(iw, tw);
        out.neededHeight = th + ih;
        break;
    case kImageOnly:
        // There is no text to leave room for, so the image gets the whole area but still does not
        // grow: 16 by 16 in a 100 by 50 area stays 16 by 16.
        if (iw > 0)
            scaleImage(std::min({content.width / iw, content.height / ih, 1.0f}));
        out.neededWidth = iw;
        out.neededHeight = ih;
        break;
    case kTextOnly:
        out.neededWidth = tw;
        out.neededHeight = th;
        break;
    // An unknown image position leaves before anything is placed.
    default: return out;
    }
    const float nw = out.neededWidth;
    const float nh = out.neededHeight;
    // A block larger than the area gives a negative difference, so it sticks out according to its
    // alignment: 120 wide in 100 and centred, it starts 10 to the left of the area.
    const float x0 = Round(content.x + (content.width - nw) * HorizontalFactor(alignment) + offset.x);
    const float y0 = Round(content.y + (content.height - nh) * VerticalFactor(alignment) + offset.y);
    switch (imagePosition)
    {
    case kImageLeft:
        if (iw > 0)
            out.image = Rectf(x0, y0 + (nh - ih) / 2, iw, ih);
        // One pixel separates the image from the text. It is not part of neededWidth, nor of the
        // width CalcSize reports.
        if (tw > 0)
            out.text = Rectf(iw > 0 ? x0 + iw + 1 : x0, y0 + (nh - th) / 2, tw, th);
        break;
    case kImageAbove:
        if (iw > 0)
            out.image = Rectf(Round(x0 + (nw - iw) / 2), y0, iw, ih);
        // The narrower of the two is centred in the block whatever the alignment is, since the
        // alignment has already been used to place the block.
        if (tw > 0)
            out.text = Rectf(Round(x0 + (nw - tw) / 2), y0 + ih, tw, th);
        break;
    case kImageOnly:
        if (iw > 0)
            out.image = Rectf(Round(x0 + (nw - iw) / 2), y0, iw, ih);
        break;
    case kTextOnly:
        if (tw > 0)
            out.text = Rectf(x0, y0, tw, th);
        break;
    default: break;
    }
    return out;
}

// Moves the mesh to its place through the view matrix, so the mesh itself is not changed by where
// it is drawn.
void GUIStyle::DrawText(const Rectf& textRect, TextMeshGenerator& text)
{
    Material* material = GetGUIClipTextMaterial();
    if (material == nullptr)
        return;
    Font* font = GetCurrentFont();
    static const FastPropertyName colorName("_Color");
    static const FastPropertyName mainTexName("_MainTex");
    // The text colour was given to the mesh generator, so the material's tint is set to white and
    // does not colour the text a second time.
    material->SetColor(colorName, ColorRGBAf(1, 1, 1, 1));
    Texture* texture = font != nullptr ? font->m_Texture.Resolve() : nullptr;
    // A font without a texture of its own uses the main texture of its default material. Without
    // either, the material is given a null texture.
    if (texture == nullptr && font != nullptr)
    {
        if (Material* fontMaterial =
                PPtr<Material>::FromInstanceID(font->m_DefaultMaterial.GetInstanceID()).Resolve())
            texture = fontMaterial->GetTexture(mainTexName);
    }
    material->SetTexture(mainTexName, texture);

    GfxDevice& device = GetGfxDevice();
    // Both matrices are saved before the passes and put back after them, so that drawing text does
    // not shift later drawing.
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    const Vector2f offset = text.GetTextOffset(textRect);
    Matrix4x4f view;
    view.SetTranslate(Vector3f(offset.x, offset.y, 0));
    device.SetViewMatrix(view);
    for (int pass = 0; pass < material->GetPassCount(); ++pass)
    {
        // A pass that yields no channel bindings is skipped.
        if (const ChannelBindings* channels = material->SetPass(pass, 0))
            text.RenderRaw(*channels);
    }
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

// Uses the normal state's text colour and serves measuring and cursor lookups here. Painting calls
// GetGeneratedTextWithColor directly, with the colour of the state that was picked.
TextMeshGenerator* GUIStyle::GetGeneratedText(GUIState& state, const Rectf& rect, GUIContentNative& content)
{
    ColorRGBAf color =
        Multiply(Multiply(state.m_OnGUIState.m_Color, state.m_OnGUIState.m_ContentColor), m_Normal.m_TextColor);
    if (IsDisabled(state))
        color.a *= 0.5f;
    return GetGeneratedTextWithColor(rect, content, ConvertColorToRGBA32(color));
}

TextMeshGenerator* GUIStyle::GetGeneratedTextWithColor(const Rectf& rect, GUIContentNative& content,
                                                       ColorRGBA32 color)
{
    // Padding comes off here, so callers must pass the outer rectangle; passing the content
    // rectangle would remove it twice.
    return GetGUIStyleTextMesh(m_Padding.Remove(rect), content, GetCurrentFont(), m_Alignment, m_WordWrap,
                               m_RichText, color, m_FontSize, m_FontStyle, m_ImagePosition);
}

// Adds up image and text at full size, then the padding. Text of 50 by 14 beside a 20 by 20 image,
// with 8 of horizontal and 6 of vertical padding, gives 78 by 26.
Vector2f GUIStyle::CalcSize(GUIContentNative& content)
{
    // With both dimensions fixed the content cannot matter, so no text is generated.
    if (m_FixedWidth != 0 && m_FixedHeight != 0)
        return Vector2f(m_FixedWidth, m_FixedHeight);
    float tw = 0, th = 0;
    if (content.HasText() && m_ImagePosition != kImageOnly)
    {
        if (TextMeshGenerator* text = GetGeneratedText(GetCurrentGUIState(), Rectf(0, 0, 0, 0), content))
        {
            tw = text->m_Bounds.width;
            th = text->m_Bounds.height;
        }
    }
    Texture* image = m_ImagePosition != kTextOnly ? ResolveImage(content) : nullptr;
    const float iw = image != nullptr ? float(image->GetDataWidth()) : 0.0f;
    const float ih = image != nullptr ? float(image->GetDataHeight()) : 0.0f;
    Vector2f size(0, 0);
    switch (m_ImagePosition)
    {
    case kImageLeft: size = Vector2f(tw + iw, std::max(th, ih)); break;
    case kImageAbove: size = Vector2f(std::max(tw, iw), th + ih); break;
    case kImageOnly: size = Vector2f(iw, ih); break;
    case kTextOnly: size = Vector2f(tw, th); break;
    default: break;
    }
    // Content with neither text nor image still gets the height of one line, so an empty text
    // field does not collapse to its padding.
    if (m_ImagePosition != kImageOnly && !content.HasText() && image == nullptr)
        size.y = GetLineHeight();
    size.x += float(m_Padding.GetHorizontal());
    size.y += float(m_Padding.GetVertical());
    // A fixed dimension replaces the whole sum, padding included.
    if (m_FixedWidth != 0)
        size.x = m_FixedWidth;
    if (m_FixedHeight != 0)
        size.y = m_FixedHeight;
    return size;
}

float GUIStyle::CalcHeight(GUIContentNative& content, float width)
{
    // The fixed height already stands for the outer height, so no padding is added.
    if (m_FixedHeight != 0)
        return m_FixedHeight;
    Texture* image = ResolveImage(content);
    const float ih = image != nullptr ? float(image->GetDataHeight()) : 0.0f;
    float th = 0;
    // The width given is the outer one, since the padding is taken off when the text is generated.
    // The text is then measured against a height of 1000, not against a real control.
    if (TextMeshGenerator* text = GetGeneratedText(GetCurrentGUIState(), Rectf(0, 0, width, 1000), content))
        th = text->m_Bounds.height;
    float height = 0;
    switch (m_ImagePosition)
    {
    case kImageLeft: height = std::max(th, ih); break;
    case kImageAbove: height = th + ih; break;
    case kImageOnly: height = ih; break;
    case kTextOnly: height = th; break;
    default: break;
    }
    return height + float(m_Padding.GetVertical());
}

float GUIStyle::GetLineHeight()
{
    Font* font = GetCurrentFont();
    return font != nullptr ? font->GetLineSpacing(m_FontSize) : 0.0f;
}

// The result includes both the content offset and the clip offset. The drawing methods below
// subtract the clip offset again, so changing what is added here moves selections, underlines and
// cursors.
Vector2f GUIStyle::GetCursorPixelPosition(const Rectf& rect, GUIContentNative& content, int index)
{
    TextMeshGenerator* text = GetGeneratedText(GetCurrentGUIState(), rect, content);
    if (text == nullptr)
        return Vector2f(0, 0);
    // The mesh was generated for the rectangle without padding, so the position must be asked for
    // in that same rectangle.
    const Vector2f position = text->GetCursorPosition(m_Padding.Remove(rect), index);
    return Vector2f(position.x + m_ContentOffset.x + m_ClipOffset.x, position.y + m_ContentOffset.y + m_ClipOffset.y);
}

int GUIStyle::GetCursorStringIndex(const Rectf& rect, GUIContentNative& content, const Vector2f& point)
{
    TextMeshGenerator* text = GetGeneratedText(GetCurrentGUIState(), rect, content);
    if (text == nullptr)
        return 0;
    // Undoes the offsets that GetCursorPixelPosition adds, which keeps the two methods inverse to
    // each other in where they place the text.
    const Vector2f local(point.x - (m_ContentOffset.x + m_ClipOffset.x), point.y - (m_ContentOffset.y + m_ClipOffset.y));
    return text->GetCursorIndexAtPosition(m_Padding.Remove(rect), local);
}

void GUIStyle::DrawWithTextSelection(GUIState& state, const Rectf& rect, GUIContentNative& content, bool isHover,
                                     bool isActive, bool on, bool hasKeyboardFocus, bool drawSelectionAsComposition,
                                     int first, int last, const ColorRGBAf& cursorColor,
                                     const ColorRGBAf& selectionColor)
{
    // Rounded edge by edge of its own size, unlike Draw; no visibility test.
    const Rectf drawn(Round(rect.x), Round(rect.y), Round(m_FixedWidth != 0 ? m_FixedWidth : rect.width),
                      Round(m_FixedHeight != 0 ? m_FixedHeight : rect.height));
    // The hover flag is used as given here; m_AllowHover is not consulted as it is in Draw.
    GUIStyleState& styleState = GetGUIStyleState(state, isHover, isActive, on, hasKeyboardFocus);
    DrawBackground(state, drawn, styleState);
    if (hasKeyboardFocus)
    {
        if (drawSelectionAsComposition)
        {
            // Text still being composed is underlined instead of highlighted. Passing last twice
            // to DrawTextSelection makes it draw just the cursor.
            DrawCompositionUnderline(state, drawn, content, first, last, styleState);
            DrawTextSelection(state, drawn, content, last, last, cursorColor, selectionColor);
        }
        else
            DrawTextSelection(state, drawn, content, first, last, cursorColor, selectionColor);
    }
    // The content comes after the selection, which would otherwise cover the text.
    DrawContent(state, drawn, content, styleState);
}

namespace
{
// The content rectangle the selection and the underline stay inside, with
// the clip set to it when the style clips.
Rectf SetUpSelectionClip(GUIStyle& style, GUIState& state, const Rectf& rect, Rectf& savedVisible)
{
    // The caller needs this to put the clip back after drawing. If the style lets text overflow,
    // the clip is already this rectangle and nothing has to be restored.
    savedVisible = state.m_ClipState.GetVisibleRect();
    SetGUIClipRect(savedVisible);
    Rectf content = style.m_Padding.Remove(rect);
    if (style.m_TextClipping != kTextClippingOverflow)
    {
        content = Intersect(content, savedVisible);
        content.x += style.m_ContentOffset.x + style.m_ClipOffset.x;
        content.y += style.m_ContentOffset.y + style.m_ClipOffset.y;
        SetGUIClipRect(content);
    }
    return content;
}
} // namespace

void GUIStyle::DrawTextSelection(GUIState& state, const Rectf& rect, GUIContentNative& content, int first, int last,
                                 const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor)
{
    if (IsDisabled(state))
        return;
    const float lineHeight = GetLineHeight();
    Rectf savedVisible;
    const Rectf area = SetUpSelectionClip(*this, state, rect, savedVisible);
    const ColorRGBAf& guiColor = state.m_OnGUIState.m_Color;
    // Equal ends mean there is no selection, just a cursor one pixel wide.
    if (first == last)
    {
        Vector2f p = GetCursorPixelPosition(rect, content, first);
        p.x -= m_ClipOffset.x;
        p.y -= m_ClipOffset.y;
        // A cursor after the last character could fall just outside the control. At x 0 and width
        // 100, position 100 becomes 99 and stays inside.
        if (first == content.m_Text.length && p.x >= rect.x + rect.width)
            p.x -= 1;
        DrawWhiteRect(Rectf(p.x, p.y, 1, lineHeight), Multiply(guiColor, cursorColor));
    }
    else
    {
        const ColorRGBAf color = Multiply(guiColor, selectionColor);
        // The ends may come in either order, as when selecting backwards, so they are sorted
        // before drawing.
        Vector2f a = GetCursorPixelPosition(rect, content, std::min(first, last));
        Vector2f b = GetCursorPixelPosition(rect, content, std::max(first, last));
        a.x -= m_ClipOffset.x;
        a.y -= m_ClipOffset.y;
        b.x -= m_ClipOffset.x;
        b.y -= m_ClipOffset.y;
        if (a.y == b.y)
            DrawWhiteRect(Rectf(a.x, a.y, b.x - a.x + 1, lineHeight), color);
        else
        {
            // Over several lines the selection has three parts: the rest of the first line, a
            // full-width band and the start of the last line. With line height 15 and ends at y 10
            // and 40, they cover 10 to 25, 25 to 40 and 40 to 55. On two adjacent lines the band
            // has height 0.
            DrawWhiteRect(Rectf(a.x, a.y, area.x + area.width - a.x, lineHeight), color);
            DrawWhiteRect(Rectf(area.x, a.y + lineHeight, area.width, b.y - a.y - lineHeight), color);
            // A selection that ends at the very start of a line marks nothing on that line.
            if (b.x != area.x)
                DrawWhiteRect(Rectf(area.x, b.y, b.x - area.x + 1, lineHeight), color);
        }
    }
    if (m_TextClipping != kTextClippingOverflow)
        SetGUIClipRect(savedVisible);
}

void GUIStyle::DrawCompositionUnderline(GUIState& state, const Rectf& rect, GUIContentNative& content, int first,
                                        int last, GUIStyleState& styleState)
{
    if (IsDisabled(state))
        return;
    Rectf savedVisible;
    const Rectf area = SetUpSelectionClip(*this, state, rect, savedVisible);
    // Built from the same three colours as the text, so the underline matches it.
    const ColorRGBAf color = Multiply(Multiply(styleState.m_TextColor, state.m_OnGUIState.m_Color),
                                      state.m_OnGUIState.m_ContentColor);
    const float lineHeight = GetLineHeight();
    Vector2f a = GetCursorPixelPosition(rect, content, std::min(first, last));
    Vector2f b = GetCursorPixelPosition(rect, content, std::max(first, last));
    a.x -= m_ClipOffset.x;
    a.y -= m_ClipOffset.y;
    b.x -= m_ClipOffset.x;
    b.y -= m_ClipOffset.y;
    // Three percent of the line height but at least one pixel: a height of 20 gives 1, a height of
    // 40 gives 1.2.
    const float thickness = std::max(1.0f, 0.03f * lineHeight);
    const float underline = a.y + 0.95f * lineHeight - 1;
    float x = a.x;
    // The line's offset follows the lines down, from the first line's place.
    float lineOffset = 0;
    // Runs once for each line before the last, with a small tolerance for rounding in the
    // positions. With line height 15 and ends at y 10 and 40, it draws at offsets 0 and 15 and
    // leaves offset 30 for the last line.
    while (a.y < b.y - 0.01f)
    {
        DrawWhiteRect(Rectf(x, underline + lineOffset, area.x + area.width - x + 1, thickness), color);
        x = area.x;
        a.y += std::ceil(lineHeight);
        lineOffset += std::ceil(lineHeight);
    }
    // If the range lies on one line the loop has not run, x is still the start of the range, and
    // this draws the whole underline.
    DrawWhiteRect(Rectf(x, underline + lineOffset, b.x - x + 1, thickness), color);
    if (m_TextClipping != kTextClippingOverflow)
        SetGUIClipRect(savedVisible);
}

// Draws within whatever clip is set at the time; unlike DrawTextSelection it neither sets nor
// restores one.
void GUIStyle::DrawCursor(GUIState& state, const Rectf& rect, GUIContentNative& content, int index,
                          const ColorRGBAf& cursorColor)
{
    if (IsDisabled(state))
        return;
    Vector2f p = GetCursorPixelPosition(rect, content, index);
    p.x -= m_ClipOffset.x;
    p.y -= m_ClipOffset.y;
    DrawWhiteRect(Rectf(p.x, p.y, 1, GetLineHeight()), Multiply(state.m_OnGUIState.m_Color, cursorColor));
}

// Tries the style's own font, then the default GUI font, then the built-in one. The result can
// still be null, and the callers here that use the font directly check for that.
Font* GUIStyle::GetCurrentFont()
{
    if (Font* font = m_Font.Resolve())
        return font;
    if (GetDefaultFontID() != 0)
    {
        if (Font* font = PPtr<Font>::FromInstanceID(GetDefaultFontID()).Resolve())
            return font;
    }
    return GetBuiltinFont();
}

Font* GUIStyle::GetBuiltinFont()
{
    if (gBuiltinFontID != 0)
    {
        if (Font* font = PPtr<Font>::FromInstanceID(gBuiltinFontID).Resolve())
            return font;
    }
    // Reached on first use or when the remembered font no longer resolves. A failed lookup leaves
    // the ID unresolvable, so the next call searches and logs again.
    gBuiltinFontID = FindBuiltinResourceID(ClassID::Font, "Arial.ttf");
    Font* font = gBuiltinFontID != 0 ? PPtr<Font>::FromInstanceID(gBuiltinFontID).Resolve() : nullptr;
    if (font == nullptr)
        LogMessage("Couldn't load default font or font material!", 0, "", 0, kLogModeLog, 0, 0);
    return font;
}

void GUIStyle::SetDefaultFont(Font* font)
{
    // Null is a valid argument and goes back to the built-in default.
    if (font != nullptr)
        SetDefaultGUIFontID(font->GetInstanceID());
    else
        SetBuiltinDefaultGUIFont();
}
