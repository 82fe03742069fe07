#pragma once

// The per-frame cache of laid-out text meshes. Every caller that draws text
// asks GetTextMeshGenerator for its exact settings: an equal entry is
// reused, otherwise a new one is laid out into a Mesh and kept. The player
// loop purges entries unused for more than 5 frames; a font texture rebuild
// empties the cache. A caller keeps the pointer only within the frame it
// looked it up. Main thread only.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/IMGUI/UTF16String.h"
#include "Runtime/Text/UIVertex.h"

class ChannelBindings;
class Font;
class Mesh;

// 0 upper left … 8 lower right; 9 (lookups only) matches any anchor.
enum TextAnchorPoint
{
    kUpperLeft = 0,
    kLowerRight = 8,
    kAnyAnchor = 9,
};

class TextMeshGenerator
{
public:
    TextMeshGenerator(const UTF16String& text, Font& font, int anchor, int alignment, float wrapWidth, float tabSize,
                      float lineSpacing, bool richText, bool pixelCorrect, ColorRGBA32 color, int fontSize,
                      int fontStyle);
    ~TextMeshGenerator();
    TextMeshGenerator(const TextMeshGenerator&) = delete;
    TextMeshGenerator& operator=(const TextMeshGenerator&) = delete;

    // Lays the text out and fills the mesh.
    void Generate();

    Vector2f GetTextOffset(const Rectf& rect) const;
    Vector2f GetCursorPosition(const Rectf& rect, int index) const;
    int GetCursorIndexAtPosition(const Rectf& rect, const Vector2f& point) const;
    // The font, or the default font when it no longer exists (null when
    // there is none).
    Font* GetFont() const;
    // Draws the text now through the device's dynamic vertex buffer with the
    // current pass's channel bindings.
    void RenderRaw(const ChannelBindings& channels);

    float m_WrapWidth;
    int m_Anchor;
    int m_Alignment;
    float m_LineSpacing;
    float m_TabSize;
    bool m_RichText;
    int m_FontID;
    int m_FontSize;
    int m_FontStyle;
    ColorRGBA32 m_Color;
    bool m_PixelCorrect;
    Rectf m_Bounds;
    UTF16String m_Text;
    Mesh* m_Mesh;
    dynamic_array<Vector2f> m_CursorPositions;
    int m_LastUsedFrame;
    // What RenderRaw streams: the mesh's vertices and all its triangles.
    dynamic_array<UIVertex> m_Vertices;
    dynamic_array<uint16_t> m_Indices;
};

// Finds or builds the generator; a null font is the built-in "Arial.ttf".
// Null when there is no font at all: callers then draw no text.
TextMeshGenerator* GetTextMeshGenerator(const UTF16String& text, Font* font, int anchor, int alignment,
                                        float wrapWidth, float tabSize, float lineSpacing, bool richText,
                                        bool pixelCorrect, ColorRGBA32 color, int fontSize, int fontStyle);
// Deletes the entries unused for 6 or more frames.
void PurgeTextMeshGenerators();
void ClearTextMeshGenerators();
int GetTextMeshGeneratorCount();
// Installs the cache for the player loop and the level loading (the
// TextMeshCache seam); the Font class does it when it initialises.
void InstallTextMeshCache();
void UninstallTextMeshCache();
