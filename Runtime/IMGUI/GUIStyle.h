#pragma once

// How an immediate-mode GUI control looks: a look per interaction state, the
// offsets around its content, its font and text settings, and the
// operations that measure and draw a content with it, clipped to the GUI
// clip area. Records are made by their managed wrappers and by
// deserialization; drawing keeps no per-style state. Main thread only.
//
// The record and the default GUI font live in the GUI library; measuring and
// drawing, which need fonts, text meshes and textures, live in the GUI
// drawing library above rendering and text.

#include <cstdint>
#include <string>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/IMGUI/RectOffset.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/TransferFlags.h"

class Font;
class ReferenceRemapTransfer;
class GUIState;
class Texture2D;
class TextMeshGenerator;
struct GUIContentNative;

enum ImagePosition
{
    kImageLeft = 0,
    kImageAbove = 1,
    kImageOnly = 2,
    kTextOnly = 3,
};

enum TextClipping
{
    kTextClippingOverflow = 0,
    kTextClippingClip = 1,
};

struct GUIStyleState
{
    PPtr<Texture2D> m_Background;
    ColorRGBAf m_TextColor{0, 0, 0, 1};

    // The background when it resolves to a live texture, else null.
    Texture2D* GetBackground();

    static const char* GetTypeString() { return "GUIStyleState"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Background, "m_Background");
        transfer.Transfer(m_TextColor, "m_TextColor");
    }
};

class GUIStyle
{
public:
    GUIStyle();
    // A field-by-field copy of another style, the name as a string.
    void CopyConstruct(const GUIStyle& other) { *this = other; }

    // The state that draws for these flags (GetGUIStyleState).
    GUIStyleState& GetGUIStyleState(GUIState& state, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);

    void Draw(GUIState& state, const Rectf& rect, GUIContentNative& content, bool isHover, bool isActive, bool on,
              bool hasKeyboardFocus);
    // The draw states from the hot and keyboard controls; publishes the tooltip.
    void DrawControl(GUIState& state, const Rectf& rect, GUIContentNative& content, int controlID, bool on);
    void DrawWithTextSelection(GUIState& state, const Rectf& rect, GUIContentNative& content, bool isHover,
                               bool isActive, bool on, bool hasKeyboardFocus, bool drawSelectionAsComposition,
                               int first, int last, const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor);
    void DrawCursor(GUIState& state, const Rectf& rect, GUIContentNative& content, int index,
                    const ColorRGBAf& cursorColor);

    Vector2f CalcSize(GUIContentNative& content);
    float CalcHeight(GUIContentNative& content, float width);
    float GetLineHeight();
    Vector2f GetCursorPixelPosition(const Rectf& rect, GUIContentNative& content, int index);
    int GetCursorStringIndex(const Rectf& rect, GUIContentNative& content, const Vector2f& point);

    // The style's font, else the default GUI font, else the built-in one.
    Font* GetCurrentFont();
    // A font sets the default GUI font; null takes the built-in "Arial.ttf"
    // (none when it is missing, without a message).
    static void SetDefaultFont(Font* font);
    static int GetDefaultFontID();
    // The cached built-in "Arial.ttf", looked up again while it is missing
    // (with a message each time).
    static Font* GetBuiltinFont();

    // The steps of the drawing, each as its own operation.
    void DrawBackground(GUIState& state, const Rectf& rect, GUIStyleState& styleState);
    void DrawContent(GUIState& state, const Rectf& rect, GUIContentNative& content, GUIStyleState& styleState);
    void DrawText(const Rectf& textRect, TextMeshGenerator& text);
    TextMeshGenerator* GetGeneratedText(GUIState& state, const Rectf& rect, GUIContentNative& content);
    TextMeshGenerator* GetGeneratedTextWithColor(const Rectf& rect, GUIContentNative& content, ColorRGBA32 color);
    void DrawTextSelection(GUIState& state, const Rectf& rect, GUIContentNative& content, int first, int last,
                           const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor);
    void DrawCompositionUnderline(GUIState& state, const Rectf& rect, GUIContentNative& content, int first, int last,
                                  GUIStyleState& styleState);

    struct ContentRects
    {
        Rectf image{0, 0, 0, 0};
        Rectf text{0, 0, 0, 0};
        float neededWidth = 0;
        float neededHeight = 0;
    };
    static ContentRects CalcContentRects(const Rectf& contentRect, float imageWidth, float imageHeight,
                                         float textWidth, float textHeight, int imagePosition, int alignment,
                                         const Vector2f& contentOffset);

    static const char* GetTypeString() { return "GUIStyle"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // The style's nine object references (the eight states' backgrounds,
    // then the font) through the transfer's functor, under the field's meta
    // flags; each answer is kept only when the transfer writes back.
    void RemapReferences(ReferenceRemapTransfer& transfer, TransferMetaFlags metaFlags);

    std::string m_Name;
    GUIStyleState m_Normal;
    GUIStyleState m_Hover;
    GUIStyleState m_Active;
    GUIStyleState m_Focused;
    GUIStyleState m_OnNormal;
    GUIStyleState m_OnHover;
    GUIStyleState m_OnActive;
    GUIStyleState m_OnFocused;
    RectOffset m_Border;
    RectOffset m_Margin;
    RectOffset m_Padding;
    RectOffset m_Overflow;
    PPtr<Font> m_Font;
    int32_t m_Alignment;
    bool m_WordWrap;
    bool m_RichText;
    int32_t m_TextClipping;
    int32_t m_ImagePosition;
    Vector2f m_ContentOffset;
    Vector2f m_ClipOffset;
    float m_FixedWidth;
    float m_FixedHeight;
    int32_t m_FontSize;
    int32_t m_FontStyle;
    bool m_StretchWidth;
    bool m_StretchHeight;

    // States by the managed index: 0 normal, 1 hover, 2 active, 3 focused,
    // 4 .. 7 the same while on; null outside 0 .. 7.
    GUIStyleState* GetStyleStateByIndex(int index);
    // Offsets by the managed index: 0 border, 1 margin, 2 padding, 3
    // overflow; null outside 0 .. 3.
    RectOffset* GetRectOffsetByIndex(int index);
};

template <class TransferFunction>
void GUIStyle::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(m_Normal, "m_Normal");
    transfer.Transfer(m_Hover, "m_Hover");
    transfer.Transfer(m_Active, "m_Active");
    transfer.Transfer(m_Focused, "m_Focused");
    transfer.Transfer(m_OnNormal, "m_OnNormal");
    transfer.Transfer(m_OnHover, "m_OnHover");
    transfer.Transfer(m_OnActive, "m_OnActive");
    transfer.Transfer(m_OnFocused, "m_OnFocused");
    transfer.Transfer(m_Border, "m_Border");
    transfer.Transfer(m_Margin, "m_Margin");
    transfer.Transfer(m_Padding, "m_Padding");
    transfer.Transfer(m_Overflow, "m_Overflow");
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_WordWrap, "m_WordWrap");
    transfer.Transfer(m_RichText, "m_RichText");
    transfer.Align();
    transfer.Transfer(m_TextClipping, "m_TextClipping");
    transfer.Transfer(m_ImagePosition, "m_ImagePosition");
    transfer.Transfer(m_ContentOffset, "m_ContentOffset");
    transfer.Transfer(m_FixedWidth, "m_FixedWidth");
    transfer.Transfer(m_FixedHeight, "m_FixedHeight");
    transfer.Transfer(m_StretchWidth, "m_StretchWidth");
    transfer.Transfer(m_StretchHeight, "m_StretchHeight");
    transfer.Align();
}

// The default GUI font by instance ID, for the layers that do not know fonts.
void SetDefaultGUIFontID(int instanceID);
// The built-in "Arial.ttf" becomes the default GUI font (none when missing,
// without a message): what graphics start-up does.
void SetBuiltinDefaultGUIFont();
// The instance ID of the built-in resource of exactly this class and name;
// 0, without a message, when there is none.
int FindBuiltinResourceID(int classID, const char* name);
