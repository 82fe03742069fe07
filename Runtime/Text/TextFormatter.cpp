/*
 * Turns text into positioned quads, triangle lists and caret data in one pass. Prepare has to run
 * before Layout: it parses the markup, decides how many characters the vertex array can take and
 * sizes the per-index arrays. Layout then walks the indices, lets ApplyFormatChanges skip markup
 * and update the format stack, and hands the character to the tab, space, line feed or glyph step.
 * These share one pen and the starts of the current line and word. A line is built from x 0 and
 * shifted for alignment and height once it ends. GetBounds reads the totals Layout leaves.
 */
#include "Runtime/Text/TextFormatter.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Log.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/RichTextMarkup.h"

namespace
{
const uint16_t kTab = 9;
const uint16_t kLineFeed = 10;
const uint16_t kSpace = 32;
} // namespace

TextFormatter::TextFormatter(const uint16_t* text, int length, Font& font, ColorRGBA32 color, int sizeOverride,
                             float width, float height, bool richText, int fontStyle, float lineSpacing,
                             int alignment, float tabSize, bool pixelCorrect, float scale,
                             dynamic_array<UIVertex>& vertices)
    : m_Text(text), m_Length(text != nullptr ? std::max(length, 0) : 0), m_Font(font), m_Scale(scale),
      m_Alignment(alignment), m_Width(width), m_Height(height), m_RichText(richText), m_PixelCorrect(pixelCorrect),
      m_FontStyle(fontStyle), m_TabSize(int(tabSize)), m_LineSpacing(lineSpacing), m_MaterialCount(1),
      m_Vertices(vertices), m_Changes(kMemTempAllocId), m_NextChange(0), m_Formats(kMemTempAllocId), m_Count(0),
      m_PenX(0), m_PenY(0), m_PenZ(0), m_LineStart(0), m_WordStart(0), m_TextEnd(0), m_TextEndWidth(0),
      m_SpaceWidth(0), m_WordWidth(0), m_WordStartX(0), m_LineWidth(0), m_WidestLine(0), m_LineHeight(0),
      m_BaseLineHeight(0), m_FirstLine(true), m_FirstLineOffset(0), m_PreviousCharacter(-1),
      m_IndexLineHeights(kMemDynamicArrayId), m_CursorPositions(kMemDynamicArrayId), m_Advances(kMemDynamicArrayId),
      m_LineStarts(kMemDynamicArrayId), m_LineHeights(kMemDynamicArrayId)
{
    m_BaseSize = int(std::floor(scale * float(sizeOverride != 0 ? sizeOverride : font.m_FontSize) + 0.5f));
    TextFormat format;
    format.style = fontStyle;
    format.color = color;
    format.size = m_BaseSize;
    // Closing changes do not pop this bottom entry, so Top() has a format to return even after
    // surplus closing tags.
    m_Formats.push_back(format);
}

float TextFormatter::Round(float value) const
{
    return m_PixelCorrect ? std::floor(value + 0.5f) : value;
}

int TextFormatter::TopSize() const
{
    return Top().size != 0 ? Top().size : m_BaseSize;
}

float TextFormatter::LineHeightOfSize(int size) const
{
    return Round(m_Font.GetLineSpacing(size) * m_LineSpacing);
}

bool TextFormatter::Prepare()
{
    if (m_RichText)
        ParseRichTextMarkup(m_Text, m_Length, m_Changes, m_Scale);
    // The base line height comes from the smallest size in use, and taller lines add their excess
    // when they end. With a base size of 20 and a tag of size 10, it is the height of size 10.
    int smallest = m_BaseSize;
    int largestMaterial = 0;
    for (TextFormatChange& change : m_Changes)
    {
        const int flags = change.flags & 0xFFFF;
        if (flags & TextFormatChange::kSize)
            smallest = std::min(smallest, change.size != 0 ? change.size : m_BaseSize);
        if (flags & (TextFormatChange::kMaterial | TextFormatChange::kQuad))
        {
            // A negative index would address no list either.
            if (change.material >= kMaxMaterials || change.material < 0)
            {
                LogMessageFormat("", 0, kLogModeWarning, "Only %d materials are allowed per TextMesh.",
                                 int(kMaxMaterials));
                // The change itself is corrected, because ApplyFormatChanges later pushes its
                // material, which then indexes the eight lists of m_Indices.
                change.material = 0;
            }
            largestMaterial = std::max(largestMaterial, change.material);
        }
    }
    m_MaterialCount = largestMaterial + 1;
    m_Font.CacheFontForText(m_Text, m_Length, m_BaseSize, m_FontStyle, m_Changes);

    m_BaseLineHeight = LineHeightOfSize(smallest);
    m_LineHeight = m_BaseLineHeight;
    // A capacity of 44 vertices gives (44 - 4) / 4 = 10 characters and the line end. An empty
    // array gives -1, which the next line raises to 0.
    int count = std::min(m_Length, (int(m_Vertices.capacity()) - 4) / 4);
    count = std::max(count, 0);
    // From 16383 characters on, the sum reaches 65536. With 16382, the line-end quad uses vertices
    // 65528 to 65531, which 16-bit indices can still name.
    if (4 * count + 4 >= 65536)
        count = kMaxCharacters;
    m_Count = count;
    m_CursorPositions.resize(size_t(count) + 1, Vector2f(0, 0));
    m_Advances.resize(size_t(count) + 1, 0.0f);
    m_IndexLineHeights.resize(size_t(count) + 1, 0.0f);
    m_Vertices.resize_uninitialized(4 * (size_t(count) + 1));
    m_VertexEnd = 0;
    return m_BaseLineHeight <= m_Height;
}

// Puts all four corners on the pen and adds no triangles: nothing is drawn, yet the quad of index
// i still begins at vertex 4 × i.
void TextFormatter::EmitCollapsedQuad(int index)
{
    UIVertex* quad = &m_Vertices[4 * size_t(index)];
    for (int v = 0; v < 4; ++v)
        quad[v] = UIVertex{Vector3f(m_PenX, m_PenY, m_PenZ), Top().color, Vector2f(0, 0)};
    m_VertexEnd = std::max(m_VertexEnd, 4 * (index + 1));
}

void TextFormatter::DropQuadsFrom(int index)
{
    m_VertexEnd = 4 * index;
    // Each list names its quads in index order: the dropped ones are last.
    const int first = 4 * index;
    for (dynamic_array<uint16_t>& list : m_Indices)
        while (!list.empty() && int(list.back()) >= first)
            list.pop_back();
}

// Shifts quads and cursor positions together, last included, so that carets stay with their
// glyphs. An empty range, such as last = first - 1, does nothing.
void TextFormatter::Move(int first, int last, float dx, float dy)
{
    if (dx == 0 && dy == 0)
        return;
    for (int k = std::max(first, 0); k <= last && k <= m_Count; ++k)
    {
        for (int v = 0; v < 4; ++v)
        {
            m_Vertices[4 * size_t(k) + size_t(v)].position.x += dx;
            m_Vertices[4 * size_t(k) + size_t(v)].position.y += dy;
        }
        m_CursorPositions[size_t(k)].x += dx;
        m_CursorPositions[size_t(k)].y += dy;
    }
}

// Centering moves a line left by half its width and right alignment by all of it, so x 0 becomes
// its middle or right edge. A centered width of 101 moves by 51 with pixel correction.
void TextFormatter::AlignLine(int first, int last, float width)
{
    if (m_Alignment == 1)
        Move(first, last, -Round(width / 2), 0);
    else if (m_Alignment == 2)
        Move(first, last, -width, 0);
}

float TextFormatter::LargestLineHeight(int first, int end) const
{
    // A line with nothing on it yet is one base line high.
    if (end <= first)
        return m_BaseLineHeight;
    float largest = 0;
    for (int k = first; k < end; ++k)
        largest = std::max(largest, m_IndexLineHeights[size_t(k)]);
    return largest;
}

// Scales the ascent by how much the line's size exceeds the font's. Ascent 12, font size 16 and a
// height that belongs to size 32 give 12 × (2 - 1) = 12.
float TextFormatter::FirstLineOffset(float height) const
{
    if (m_Font.m_FontSize == 0)
        return 0;
    return Round(m_Font.m_Ascent * (m_Font.GetFontSizeForLineSpacing(height) / float(m_Font.m_FontSize) - 1.0f));
}

// Advances the caller's index past markup that starts there. False means a tag ran beyond m_Count:
// its change is not applied, and index is left at m_Count, which Layout treats as the line end.
bool TextFormatter::ApplyFormatChanges(int& index)
{
    // Adjacent tags are handled in one call: with tags of length 3 at 0 and 3, index goes from 0
    // to 3 to 6.
    while (m_NextChange < m_Changes.size() && m_Changes[m_NextChange].start <= index)
    {
        const TextFormatChange& change = m_Changes[m_NextChange++];
        int end = index + std::max(change.length, 0);
        const bool clamped = end > m_Count;
        end = std::min(end, m_Count);
        // The tag's characters: collapsed quads, no width.
        for (int k = index; k < end; ++k)
        {
            m_CursorPositions[size_t(k)] = Vector2f(m_PenX, m_PenY);
            m_Advances[size_t(k)] = 0;
            EmitCollapsedQuad(k);
            m_IndexLineHeights[size_t(k)] = m_LineHeight;
        }
        index = end;
        if (clamped)
        {
            m_IndexLineHeights[size_t(index)] = m_LineHeight;
            return false;
        }
        // Pushed after the tag's quads were emitted, so those still carry the colour of the format
        // before it.
        PushTextFormatChange(m_Formats, change);
        const int flags = change.flags & 0xFFFF;
        if ((flags & TextFormatChange::kQuad) != 0 && (flags & TextFormatChange::kClosing) == 0 && index > 0)
        {
            // The tag's last quad becomes the inline image.
            const int k = index - 1;
            const float ascent = m_Font.m_Ascent;
            const int fontSize = m_Font.m_FontSize;
            const int size = Top().size != 0 ? Top().size : fontSize;
            // The image is as high as the ascent scaled to the size, and its width follows the
            // quad's proportions. Ascent 12, font size 16, size 32 and a quad twice as wide as
            // high give b = 24 and t = 48.
            const float b = fontSize != 0 ? ascent * float(size) / float(fontSize) : ascent;
            const Rectf& q = change.quad;
            const float t = q.height != 0 ? b * (q.width / q.height) : 0.0f;
            const float x = m_PenX, y = m_PenY;
            const ColorRGBA32 color = Top().color;
            UIVertex* quad = &m_Vertices[4 * size_t(k)];
            quad[0] = UIVertex{Vector3f(x, y + ascent - b, m_PenZ), color, Vector2f(q.x, q.y + q.height)};
            quad[1] = UIVertex{Vector3f(x + t, y + ascent - b, m_PenZ), color, Vector2f(q.x + q.width, q.y + q.height)};
            quad[2] = UIVertex{Vector3f(x + t, y + ascent, m_PenZ), color, Vector2f(q.x + q.width, q.y)};
            quad[3] = UIVertex{Vector3f(x, y + ascent, m_PenZ), color, Vector2f(q.x, q.y)};
            m_PenX += Round(t);
            m_LineWidth = m_PenX;
            m_LineHeight = std::max(m_LineHeight, t);
            const uint16_t first = uint16_t(4 * k);
            dynamic_array<uint16_t>& indices = m_Indices[Top().material];
            for (uint16_t offset : {1, 2, 0, 2, 3, 0})
                indices.push_back(uint16_t(first + offset));
        }
    }
    m_IndexLineHeights[size_t(index)] = LineHeightOfSize(TopSize());
    return true;
}

float TextFormatter::GlyphScale(int size) const
{
    if (m_Font.IsDynamic() && size > Font::kMaximumCachedSize)
        return float(size) / float(Font::kMaximumCachedSize);
    return 1.0f;
}

// Writes the glyph at the pen first and tests the width afterwards. On overflow the finished line
// is corrected, and the current word, this glyph included, moves to the next line. False means
// that line does not fit the height.
bool TextFormatter::LayoutGlyph(int index, uint16_t code)
{
    const TextFormat& top = Top();
    const int size = TopSize();
    Rectf vert(0, 0, 0, 0), uv(0, 0, 0, 0);
    bool flipped = false;
    m_Font.GetCharacterRenderInfo(code, size, top.style, vert, uv, flipped);
    const float scale = GlyphScale(size);
    const float advance = Round(scale * m_Font.GetCharacterWidth(code, size, top.style));
    vert = Rectf(Round(scale * vert.x), Round(scale * vert.y), Round(scale * vert.width), Round(scale * vert.height));
    m_Advances[size_t(index)] = advance;

    if (!m_Font.m_KerningValues.empty() && m_PreviousCharacter != -1)
    {
        const std::pair<uint16_t, uint16_t> key(uint16_t(m_PreviousCharacter), code);
        const KerningPair* begin = m_Font.m_KerningValues.begin();
        const KerningPair* end = m_Font.m_KerningValues.end();
        // The binary search needs m_KerningValues sorted by character pair.
        const KerningPair* found = std::lower_bound(
            begin, end, key, [](const KerningPair& pair, const std::pair<uint16_t, uint16_t>& k) { return pair.first < k; });
        if (found != end && found->first == key)
        {
            // Scaled from the font's own size to the base size: -2 at font size 16 becomes -4 at
            // base size 32.
            float kerning = found->second;
            if (m_BaseSize != 0 && m_Font.m_FontSize != 0)
                kerning *= float(m_BaseSize) / float(m_Font.m_FontSize);
            m_PenX += Round(kerning);
        }
    }

    const float x = m_PenX, y = m_PenY;
    UIVertex* quad = &m_Vertices[4 * size_t(index)];
    quad[0].position = Vector3f(x + vert.x, y - vert.y, m_PenZ);
    quad[1].position = Vector3f(x + vert.x + vert.width, y - vert.y, m_PenZ);
    quad[2].position = Vector3f(x + vert.x + vert.width, y - vert.y - vert.height, m_PenZ);
    quad[3].position = Vector3f(x + vert.x, y - vert.y - vert.height, m_PenZ);
    if (!flipped)
    {
        quad[0].uv = Vector2f(uv.x, uv.y + uv.height);
        quad[1].uv = Vector2f(uv.x + uv.width, uv.y + uv.height);
        quad[2].uv = Vector2f(uv.x + uv.width, uv.y);
        quad[3].uv = Vector2f(uv.x, uv.y);
    }
    else
    {
        // A flipped glyph lies on its side in the texture: going from corner 0 to corner 1 changes
        // v instead of u.
        quad[0].uv = Vector2f(uv.x + uv.width, uv.y);
        quad[1].uv = Vector2f(uv.x + uv.width, uv.y + uv.height);
        quad[2].uv = Vector2f(uv.x, uv.y + uv.height);
        quad[3].uv = Vector2f(uv.x, uv.y);
    }
    for (int v = 0; v < 4; ++v)
        quad[v].color = top.color;
    m_VertexEnd = std::max(m_VertexEnd, 4 * (index + 1));
    const uint16_t first = uint16_t(4 * index);
    dynamic_array<uint16_t>& indices = m_Indices[top.material];
    for (uint16_t offset : {1, 2, 0, 2, 3, 0})
        indices.push_back(uint16_t(first + offset));

    m_LineHeight = std::max(m_LineHeight, m_IndexLineHeights[size_t(index)]);

    // A width of 0 or less turns wrapping off. At width 100 with the pen at 95, an advance of 5
    // still fits and 6 wraps.
    if (m_Width > 0 && m_Width < m_PenX + advance)
    {
        // One word fills the line: it breaks before this character.
        if (m_WordStart == m_LineStart)
        {
            m_WordStart = index;
            m_WordWidth = 0;
            m_TextEnd = m_LineStart;
            m_TextEndWidth = m_PenX;
            m_WordStartX = m_PenX;
        }
        const float h = LargestLineHeight(m_LineStart, m_WordStart);
        if (m_FirstLine && m_Font.IsDynamic())
        {
            m_FirstLineOffset = FirstLineOffset(h);
            // The word about to wrap is moved along with the line because the pen moves too; the
            // later Move then adds just the step to the next line.
            Move(m_LineStart, index, 0, m_FirstLineOffset);
            m_PenY += m_FirstLineOffset;
            m_FirstLine = false;
        }
        else if (h > m_BaseLineHeight)
        {
            Move(m_LineStart, index, 0, h - m_BaseLineHeight);
            m_PenY += h - m_BaseLineHeight;
        }
        m_LineHeight = LargestLineHeight(m_WordStart, index + 1);
        m_LineStarts.push_back(m_LineStart);
        m_LineHeights.push_back(m_LineHeight);
        // m_TextEndWidth stops before the last run of spaces, so these do not shift a centered or
        // right-aligned line.
        AlignLine(m_LineStart, m_WordStart - 1, m_TextEndWidth);
        m_WidestLine = std::max(m_WidestLine, m_WordStartX);
        m_PenY += m_LineHeight;
        // The first line's offset is taken out again, as it does not count as text height. The
        // word's quads already exist here and have to go with their triangles.
        if (m_Height < m_PenY + m_LineHeight - m_FirstLineOffset)
        {
            DropQuadsFrom(m_WordStart);
            return false;
        }
        // A word that began at x 80 moves 80 to the left, and the pen goes on from the word's
        // width.
        Move(m_WordStart, index, -m_WordStartX, m_LineHeight);
        m_PenX = m_WordWidth;
        m_LineWidth = m_WordWidth;
        m_LineStart = m_WordStart;
        m_TextEnd = m_WordStart;
        m_WordStartX = 0;
        m_SpaceWidth = 0;
    }

    m_WordWidth += advance;
    m_PenX += advance;
    // Pending spaces join the line width when a glyph follows: 30, a space of 5 and a glyph of 8
    // give 43. Trailing spaces leave it at 30.
    m_LineWidth += advance + m_SpaceWidth;
    m_SpaceWidth = 0;
    m_PreviousCharacter = code;
    return true;
}

void TextFormatter::LayoutTab(int index)
{
    if (m_SpaceWidth == 0)
    {
        m_TextEnd = index;
        m_TextEndWidth = m_PenX;
    }
    m_SpaceWidth = 0;
    const float tab = float(m_TabSize);
    // With tabs of 40, a pen at 50 goes to 80, and one already at 80 goes to 120. A tab size of 0
    // leaves the pen in place.
    const float stop = tab > 0 ? tab * (std::floor(m_PenX / tab) + 1) : m_PenX;
    if (m_Width > 0 && stop > m_Width)
    {
        EmitCollapsedQuad(index);
        m_Advances[size_t(index)] = 0;
        AlignLine(m_LineStart, index - 1, m_LineWidth);
        m_LineStarts.push_back(m_LineStart);
        m_LineHeights.push_back(m_LineHeight);
        m_LineHeight = m_BaseLineHeight;
        m_PenY += m_BaseLineHeight;
        m_LineStart = m_WordStart = m_TextEnd = index + 1;
        m_PenX = m_LineWidth = m_WordStartX = tab;
        m_WordWidth = 0;
        m_WidestLine = std::max(m_WidestLine, tab);
        return;
    }
    m_Advances[size_t(index)] = stop - m_PenX;
    m_PenX = m_LineWidth = stop;
    EmitCollapsedQuad(index);
    m_WordStart = index + 1;
    m_WordWidth = 0;
    m_WordStartX = m_PenX;
}

// A space moves the pen but not m_LineWidth, and makes no wrap test: past the width, the next
// glyph breaks the line.
void TextFormatter::LayoutSpace(int index)
{
    EmitCollapsedQuad(index);
    const float advance = GlyphScale(TopSize()) * m_Font.GetCharacterWidth(kSpace, TopSize(), Top().style);
    m_Advances[size_t(index)] = advance;
    if (m_SpaceWidth == 0)
    {
        m_TextEnd = index;
        m_TextEndWidth = m_PenX;
    }
    m_SpaceWidth += advance;
    m_WordStart = index + 1;
    m_WordWidth = 0;
    m_PenX += advance;
    m_WordStartX = m_PenX;
}

bool TextFormatter::LayoutLineFeed(int index)
{
    EmitCollapsedQuad(index);
    m_Advances[size_t(index)] = 0;
    AlignLine(m_LineStart, index, m_LineWidth);
    float lineHeight;
    if (m_FirstLine && m_Font.IsDynamic())
    {
        m_FirstLineOffset = FirstLineOffset(m_LineHeight);
        Move(m_LineStart, index, 0, m_FirstLineOffset);
        m_PenY += m_FirstLineOffset + m_BaseLineHeight;
        lineHeight = m_FirstLineOffset + m_BaseLineHeight;
        m_FirstLine = false;
    }
    else
    {
        if (m_LineHeight > m_BaseLineHeight)
            Move(m_LineStart, index, 0, m_LineHeight - m_BaseLineHeight);
        lineHeight = m_LineHeight;
        // A line no taller than the base takes the height in effect at the line feed, so an empty
        // line in a larger size keeps that size's height. m_FirstLine is cleared for dynamic fonts
        // alone, so static ones skip this.
        if (!m_FirstLine && lineHeight == m_BaseLineHeight)
            lineHeight = m_IndexLineHeights[size_t(index)];
        m_PenY += lineHeight;
    }
    m_LineStarts.push_back(m_LineStart);
    m_LineHeights.push_back(lineHeight);
    m_LineHeight = m_BaseLineHeight;
    m_WidestLine = std::max(m_WidestLine, m_LineWidth);
    if (m_Height < m_BaseLineHeight + m_PenY - m_FirstLineOffset)
        return false;
    m_PenX = m_LineWidth = m_SpaceWidth = 0;
    m_WordWidth = 0;
    m_WordStartX = 0;
    m_LineStart = m_WordStart = m_TextEnd = index + 1;
    return true;
}

bool TextFormatter::Layout()
{
    bool complete = true;
    // The index past the last character is included: it acts as a line feed and closes the last
    // line. ApplyFormatChanges may move i forward.
    for (int i = 0; i <= m_Count; ++i)
    {
        ApplyFormatChanges(i);
        const uint16_t code = i < m_Count ? m_Text[i] : kLineFeed;
        m_CursorPositions[size_t(i)] = Vector2f(m_PenX, m_PenY);
        if (code == kTab)
            LayoutTab(i);
        else if (code == kSpace)
            LayoutSpace(i);
        else if (code == kLineFeed)
        {
            if (!LayoutLineFeed(i))
            {
                // Running out of height at the final line end loses no text.
                complete = i == m_Count;
                break;
            }
        }
        else if (!LayoutGlyph(i, code))
        {
            complete = false;
            break;
        }
    }
    // Prepare left the vertices uninitialized; this cuts off those that were not written or were
    // dropped.
    m_Vertices.resize_uninitialized(size_t(m_VertexEnd));
    return complete;
}

// The x range mirrors AlignLine: with pixel correction, a widest line of 101 starts at -51 when
// centered and at -101 when right-aligned.
Rectf TextFormatter::GetBounds() const
{
    const float height = m_PenY - m_FirstLineOffset;
    if (m_Alignment == 2)
        return Rectf(-Round(m_WidestLine), 0, std::fabs(m_WidestLine), height);
    if (m_Alignment == 1)
    {
        const float x = m_PixelCorrect ? -std::floor(m_WidestLine * 0.5f + 0.5f) : -m_WidestLine / 2;
        return Rectf(x, 0, Round(m_WidestLine), height);
    }
    return Rectf(0, 0, Round(m_WidestLine), height);
}
