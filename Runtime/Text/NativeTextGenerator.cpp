/*
 * Lays a text out with a fresh TextFormatter per attempted font size, then moves the accepted
 * attempt's vertices, carets and lines into the caller's y-up space. Each attempt writes into
 * m_Vertices, while m_Characters and m_Lines are filled only from the accepted one. An early
 * return therefore leaves leftovers in the arrays, and m_Valid must be read first.
 */
#include "Runtime/Text/NativeTextGenerator.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>

#include "Runtime/IMGUI/UTF16String.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextFormatter.h"

namespace
{
const float kTabSize = 4;
} // namespace

NativeTextGenerator::NativeTextGenerator()
    : m_Vertices(kMemDynamicArrayId), m_Characters(kMemDynamicArrayId), m_Lines(kMemDynamicArrayId), m_Valid(false),
      m_Extents(0, 0), m_VertexCount(0)
{
}

void NativeTextGenerator::Populate(const char* utf8, Font* font, ColorRGBA32 color, int fontSize, int fontStyle,
                                   bool richText, int fitMode, int anchor, Vector2f extents, Vector2f pivot)
{
    m_Valid = false;
    if (font == nullptr)
        return;
    if (!font->IsDynamic() && fitMode >= kFitShrink)
        fitMode = kFitNone;
    // Anchors count row by row: 5 gives column 2 and row 1, the right edge at middle height.
    // Values outside 0 to 8 act as 0.
    const int column = anchor >= 0 && anchor <= 8 ? anchor % 3 : 0;
    int row = anchor >= 0 && anchor <= 8 ? anchor / 3 : 0;
    const Vector2f box = fitMode == kFitToText ? Vector2f(FLT_MAX, FLT_MAX) : extents;
    const int requested = fontSize != 0 ? fontSize : font->m_FontSize;
    const size_t bytes = utf8 != nullptr ? std::strlen(utf8) : 0;
    const UTF16String text(utf8 != nullptr ? utf8 : "");

    std::unique_ptr<TextFormatter> formatter;
    int size = requested;
    bool first = true;
    bool growing = false;
    bool lastTry = false;
    for (;;)
    {
        formatter.reset();
        m_Vertices.clear();
        // Room for four vertices per byte, as valid UTF-8 never has fewer bytes than UTF-16 units.
        m_Vertices.reserve(4 * bytes + 4);
        const float scale = requested != 0 ? float(size) / float(requested) : 1.0f;
        formatter = std::make_unique<TextFormatter>(text.text, text.length, *font, color, requested, box.x, box.y,
                                                    richText, fontStyle, 1.0f, column, kTabSize, false, scale,
                                                    m_Vertices);
        const bool prepared = formatter->Prepare();
        bool fits;
        // These modes lay out their first try even if Prepare fails; otherwise a failed Prepare
        // counts as not fitting.
        if (first && (fitMode == kFitNone || fitMode == kFitToText || fitMode == kFitGrow))
            fits = formatter->Layout();
        else
            fits = prepared && formatter->Layout();
        first = false;

        if (fitMode == kFitNone || fitMode == kFitToText || lastTry)
            break;
        if (fitMode == kFitGrowOrShrink)
            fitMode = fits ? kFitGrow : kFitShrink;
        if (fitMode == kFitShrink)
        {
            if (fits)
                break;
            if (--size <= 0)
                return;
            continue;
        }
        // Growing: past the largest size the glyph cache renders, stop.
        if (!fits)
        {
            // If the first size is already too big, its layout is kept. Otherwise the last size
            // that fitted is laid out again: from 14, when 16 fits and 17 does not, size returns
            // to 16 and lastTry ends the loop.
            if (!growing)
                break;
            --size;
            lastTry = true;
            continue;
        }
        if (size >= Font::kMaximumCachedSize)
            break;
        growing = true;
        ++size;
    }

    if (formatter->GetCurrentLineHeight() > extents.y && row != 0)
        row = 0;
    m_Extents = extents;
    const Rectf bounds = formatter->GetBounds();
    if (fitMode == kFitToText)
        m_Extents = Vector2f(std::floor(bounds.width + 0.5f), std::floor(bounds.height + 0.5f));
    const float slack = std::max(m_Extents.y - bounds.height, 0.0f);
    const float cx = column == 0 ? 0.0f : column == 1 ? m_Extents.x / 2 : m_Extents.x;
    const float cy = row == 0 ? 0.0f : row == 1 ? slack / 2 : slack;
    // Layout y runs down while the pivot's runs up, hence 1 - pivot.y here and the negation below.
    // With a box 40 high, pivot.y 0.5 and row 0, offset.y is -20, so layout y 0 ends up at 20.
    const Vector2f offset(cx - m_Extents.x * pivot.x, cy - m_Extents.y * (1.0f - pivot.y));

    for (UIVertex& vertex : m_Vertices)
    {
        vertex.position.x += offset.x;
        vertex.position.y = -(vertex.position.y + offset.y);
    }
    const dynamic_array<Vector2f>& cursors = formatter->GetCursorPositions();
    const dynamic_array<float>& advances = formatter->GetAdvances();
    m_Characters.resize_uninitialized(cursors.size());
    for (size_t i = 0; i < cursors.size(); ++i)
        m_Characters[i] = UICharInfo{Vector2f(cursors[i].x + offset.x, -(cursors[i].y + offset.y)), advances[i]};
    const dynamic_array<int>& starts = formatter->GetLineStarts();
    const dynamic_array<float>& heights = formatter->GetLineHeights();
    m_Lines.resize_uninitialized(starts.size());
    for (size_t i = 0; i < starts.size(); ++i)
        m_Lines[i] = UILineInfo{starts[i], int(heights[i])};
    m_VertexCount = int(m_Vertices.size());
    m_Valid = true;
}
