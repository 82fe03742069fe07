#pragma once

// A string in screen space: the GUI element that asks the text-mesh cache for
// its mesh at every draw and measure, and places it either in whole screen
// pixels or in viewport units scaled by its transform.

#include <string>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/GUIElements/GUIElement.h"
#include "Runtime/Objects/PPtr.h"

class Font;
class Material;
class TextMeshGenerator;

class GUIText : public GUIElement
{
    DECLARE_OBJECT_CLASS(GUIText, GUIElement)

public:
    GUIText(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    void RenderGUIElement(const Rectf& cameraRect) override;
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    // Both or neither: a font without a material takes its default material,
    // and what is still missing comes from the built-in "Arial.ttf".
    bool GetFontAndMaterial(Font*& font, Material*& material);

    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text) { m_Text = text; }
    int GetAlignment() const { return m_Alignment; }
    void SetAlignment(int alignment) { m_Alignment = int16_t(alignment); }
    int GetAnchor() const { return m_Anchor; }
    void SetAnchor(int anchor) { m_Anchor = int16_t(anchor); }

    std::string m_Text;
    int16_t m_Alignment;
    int16_t m_Anchor;
    float m_LineSpacing;
    float m_TabSize;
    bool m_PixelCorrect;
    bool m_RichText;
    Vector2f m_PixelOffset;
    int m_FontSize;
    int m_FontStyle;
    ColorRGBA32 m_Color;
    PPtr<Font> m_Font;
    PPtr<Material> m_Material;

protected:
    ~GUIText() override;

private:
    TextMeshGenerator* GetTextMesh(Font* font);
};
