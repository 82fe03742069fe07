#pragma once

// One layout pass over a UTF-16 text: rich-text format changes, every
// character placed with its font's metrics and kerning, lines wrapped at a
// width and aligned, and one quad of four vertices per character index
// written into the caller's vertex array, with one triangle list per
// material, cursor positions, advances, line starts and line heights.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Text/TextFormat.h"
#include "Runtime/Text/UIVertex.h"

class Font;

class TextFormatter
{
public:
    enum
    {
        kMaxMaterials = 8,
        // 4 × 16382 + 4 vertex indices still fit in 16 bits.
        kMaxCharacters = 16382
    };

    // The vertices are written from its start; its capacity bounds the
    // characters laid out (4 vertices for each, and 4 for the line end).
    // alignment: 0 left, 1 center, 2 right.
    TextFormatter(const uint16_t* text, int length, Font& font, ColorRGBA32 color, int sizeOverride, float width,
                  float height, bool richText, int fontStyle, float lineSpacing, int alignment, float tabSize,
                  bool pixelCorrect, float scale, dynamic_array<UIVertex>& vertices);

    // True when at least one line fits the height.
    bool Prepare();
    // True when all of the text fitted.
    bool Layout();
    Rectf GetBounds() const;

    // Results.
    int GetCharacterCount() const { return m_Count; }
    int GetMaterialCount() const { return m_MaterialCount; }
    dynamic_array<uint16_t>& GetIndices(int material) { return m_Indices[material]; }
    const dynamic_array<Vector2f>& GetCursorPositions() const { return m_CursorPositions; }
    const dynamic_array<float>& GetAdvances() const { return m_Advances; }
    const dynamic_array<int>& GetLineStarts() const { return m_LineStarts; }
    const dynamic_array<float>& GetLineHeights() const { return m_LineHeights; }
    // The height of the line the layout stopped on.
    float GetCurrentLineHeight() const { return m_LineHeight; }

private:
    float Round(float value) const;
    const TextFormat& Top() const { return m_Formats.back(); }
    int TopSize() const;
    float LineHeightOfSize(int size) const;
    void EmitCollapsedQuad(int index);
    // Forgets the quads from index on, and their triangles.
    void DropQuadsFrom(int index);
    void Move(int first, int last, float dx, float dy);
    void AlignLine(int first, int last, float width);
    float LargestLineHeight(int first, int end) const;
    float FirstLineOffset(float height) const;
    bool ApplyFormatChanges(int& index);
    // Glyphs of a dynamic font past the size it caches are drawn from the
    // largest cached glyph, scaled up by this.
    float GlyphScale(int size) const;
    bool LayoutGlyph(int index, uint16_t code);
    void LayoutTab(int index);
    void LayoutSpace(int index);
    bool LayoutLineFeed(int index);

    const uint16_t* m_Text;
    int m_Length;
    Font& m_Font;
    float m_Scale;
    int m_BaseSize;
    int m_Alignment;
    float m_Width;
    float m_Height;
    bool m_RichText;
    bool m_PixelCorrect;
    int m_FontStyle;
    int m_TabSize;
    float m_LineSpacing;
    dynamic_array<uint16_t> m_Indices[kMaxMaterials];
    int m_MaterialCount;
    dynamic_array<UIVertex>& m_Vertices;
    // Past the last quad written; every index owns the four at 4 × index.
    int m_VertexEnd = 0;
    dynamic_array<TextFormatChange> m_Changes;
    size_t m_NextChange;
    dynamic_array<TextFormat> m_Formats;
    int m_Count;

    float m_PenX, m_PenY, m_PenZ;
    int m_LineStart;
    int m_WordStart;
    // End index and width of the line's text before its last run of spaces.
    int m_TextEnd;
    float m_TextEndWidth;
    float m_SpaceWidth;
    float m_WordWidth;
    // Where the current word started, after the spaces before it.
    float m_WordStartX;
    float m_LineWidth;
    float m_WidestLine;
    float m_LineHeight;
    float m_BaseLineHeight;
    bool m_FirstLine;
    float m_FirstLineOffset;
    int m_PreviousCharacter;
    dynamic_array<float> m_IndexLineHeights;

    dynamic_array<Vector2f> m_CursorPositions;
    dynamic_array<float> m_Advances;
    dynamic_array<int> m_LineStarts;
    dynamic_array<float> m_LineHeights;
};
