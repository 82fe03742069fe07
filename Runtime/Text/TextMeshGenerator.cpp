/*
 * Caches laid-out text as meshes and raw vertices. GetTextMeshGenerator looks for an entry with
 * the same text, font and settings; if there is none it makes one, whose Generate runs a
 * TextFormatter and stores the mesh, vertices, indices, bounds and cursor positions. The entry
 * then answers placement and caret queries from those results and can draw itself. Entries are
 * stamped with the frame of their last lookup or RenderRaw, and PurgeTextMeshGenerators deletes
 * those left unused. The shared list owns its entries.
 */
#include "Runtime/Text/TextMeshGenerator.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FontFreeType.h"
#include "Runtime/Text/TextFormatter.h"
#include "Runtime/Player/ModuleInterfaces/TextMeshCache.h"

namespace
{
// Anchors run in rows of three, so the alignment is the anchor's column: anchor 5 gives 2, right.
const int kAlignmentFromAnchor[9] = {0, 1, 2, 0, 1, 2, 0, 1, 2};
// Entries unused for this many frames go.
const int kUnusedFrames = 6;
const int kMeshHideFlags = 13;

std::vector<TextMeshGenerator*>& Cache()
{
    static std::vector<TextMeshGenerator*> cache;
    return cache;
}

int CurrentMeshFrame()
{
    TimeManager* time = static_cast<TimeManager*>(GetManagerPtrByIndex(kTimeManagerSlot));
    return time != nullptr ? time->GetFrameCount() : 0;
}

float Round(float value)
{
    return std::floor(value + 0.5f);
}

// Kept as an instance ID, looked up again when the font went away.
Font* GetDefaultFont()
{
    static int defaultFontID = 0;
    if (defaultFontID != 0)
    {
        if (Font* font = PPtr<Font>::FromInstanceID(defaultFontID).Resolve())
            return font;
    }
    Font* font = GetBuiltinFont();
    // A missing font is remembered as 0, so the next call asks for it again.
    defaultFontID = font != nullptr ? font->GetInstanceID() : 0;
    return font;
}

// The length counts 16-bit units, hence the factor 2. Empty texts compare equal without either
// pointer being read.
bool SameText(const UTF16String& a, const UTF16String& b)
{
    return a.length == b.length && (a.length == 0 || std::memcmp(a.text, b.text, size_t(a.length) * 2) == 0);
}

class TextMeshGeneratorCache : public TextMeshCache
{
public:
    // The leading :: selects the free function; without it the method would call itself without
    // end.
    void PurgeTextMeshGenerators() override { ::PurgeTextMeshGenerators(); }
    void ClearTextMeshGenerators() override { ::ClearTextMeshGenerators(); }
};
TextMeshGeneratorCache gTextMeshGeneratorCache;
} // namespace

// Stores the arguments that GetTextMeshGenerator later compares. The font is kept by instance ID
// and looked up again on use, and there is no mesh until Generate runs.
TextMeshGenerator::TextMeshGenerator(const UTF16String& text, Font& font, int anchor, int alignment,
                                     float wrapWidth, float tabSize, float lineSpacing, bool richText,
                                     bool pixelCorrect, ColorRGBA32 color, int fontSize, int fontStyle)
    : m_WrapWidth(wrapWidth), m_Anchor(anchor), m_Alignment(alignment), m_LineSpacing(lineSpacing),
      m_TabSize(tabSize), m_RichText(richText), m_FontID(font.GetInstanceID()), m_FontSize(fontSize),
      m_FontStyle(fontStyle), m_Color(color), m_PixelCorrect(pixelCorrect), m_Bounds(0, 0, 0, 0), m_Text(text),
      m_Mesh(nullptr), m_CursorPositions(kMemDynamicArrayId), m_LastUsedFrame(CurrentMeshFrame()),
      m_Vertices(kMemDynamicArrayId), m_Indices(kMemDynamicArrayId)
{
}

TextMeshGenerator::~TextMeshGenerator()
{
    if (m_Mesh != nullptr)
        DestroyObjectImmediate(m_Mesh);
    m_Mesh = nullptr;
}

Font* TextMeshGenerator::GetFont() const
{
    if (Font* font = PPtr<Font>::FromInstanceID(m_FontID).Resolve())
        return font;
    return GetDefaultFont();
}

void TextMeshGenerator::Generate()
{
    Font* font = GetFont();
    if (font == nullptr)
        return;
    dynamic_array<UIVertex> vertices(kMemDynamicArrayId);
    // The formatter takes its character limit from this capacity, so the reserve must come before
    // Prepare. Ten characters need 4 × 11 = 44 vertices.
    vertices.reserve(4 * (size_t(m_Text.length) + 1));
    TextFormatter formatter(m_Text.text, m_Text.length, *font, m_Color, m_FontSize, m_WrapWidth, FLT_MAX, m_RichText,
                            m_FontStyle, m_LineSpacing, m_Alignment, m_TabSize, m_PixelCorrect, 1.0f, vertices);
    formatter.Prepare();
    // Has to follow Prepare, which sets the character count; a glyph's quad takes six indices.
    formatter.GetIndices(0).reserve(6 * size_t(formatter.GetCharacterCount()));
    formatter.Layout();
    m_Bounds = formatter.GetBounds();

    if (m_Mesh != nullptr)
        m_Mesh->Clear(true);
    else
    {
        m_Mesh = static_cast<Mesh*>(Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject,
                                                                  kCreateObjectDefault));
        m_Mesh->Reset();
        m_Mesh->OnLoaded(kOnLoadedCreatedOrCloned);
        m_Mesh->SetHideFlags(kMeshHideFlags);
    }
    const uint32_t count = uint32_t(vertices.size());
    dynamic_array<Vector3f> positions(count, kMemTempAllocId);
    dynamic_array<ColorRGBA32> colors(count, kMemTempAllocId);
    dynamic_array<Vector2f> uvs(count, kMemTempAllocId);
    for (uint32_t v = 0; v < count; ++v)
    {
        positions[v] = vertices[v].position;
        colors[v] = vertices[v].color;
        uvs[v] = vertices[v].uv;
    }
    m_Mesh->SetVertices(positions.data(), count);
    m_Mesh->SetColors32(colors.data(), count);
    m_Mesh->SetUV(0, uvs.data(), count);
    const int materials = formatter.GetMaterialCount();
    m_Mesh->SetSubMeshCount(materials);
    m_Indices.clear();
    for (int material = 0; material < materials; ++material)
    {
        dynamic_array<uint16_t>& indices = formatter.GetIndices(material);
        // A material without triangles still keeps its sub-mesh, so sub-mesh numbers match
        // material numbers.
        if (!indices.empty())
            m_Mesh->SetIndicesChecked(indices.data(), uint32_t(indices.size()), uint32_t(material), kPrimitiveTriangles,
                                      Mesh::kIndicesAre16Bit);
        // RenderRaw draws from this joined list in a single call.
        m_Indices.insert(m_Indices.end(), indices.begin(), indices.end());
    }
    // The box around the origin and both corners of the bounds.
    const Vector3f low(std::min(0.0f, m_Bounds.x), std::min(0.0f, m_Bounds.y), 0);
    const Vector3f high(std::max(0.0f, m_Bounds.x + m_Bounds.width), std::max(0.0f, m_Bounds.y + m_Bounds.height), 0);
    // The box is given as centre and half size: bounds from x -50, 100 wide and 20 high, give (0,
    // 10) and (50, 10).
    m_Mesh->SetBounds(AABB((low + high) * 0.5f, (high - low) * 0.5f));
    m_Mesh->SetChannelsDirty(kUIVertexChannelMask, true);
    m_CursorPositions.assign(formatter.GetCursorPositions().begin(), formatter.GetCursorPositions().end());
    // Hands the vertices over without a copy, after the mesh channels have been filled from them.
    m_Vertices.swap(vertices);
}

// The anchor's column picks x and its row picks y. Anchor 4 in a rectangle at (10, 20), 100 by 50,
// with text 30 high gives x 60 and y (20 + 70 - 30) / 2 = 30.
Vector2f TextMeshGenerator::GetTextOffset(const Rectf& r) const
{
    const float height = m_Bounds.height;
    switch (m_Anchor)
    {
    case 0: return Vector2f(Round(r.x), Round(r.y));
    case 1: return Vector2f(Round(r.x + r.width / 2), Round(r.y));
    case 2: return Vector2f(Round(r.x + r.width), Round(r.y));
    case 3: return Vector2f(Round(r.x), Round((r.y + (r.y + r.height) - height) / 2));
    case 4: return Vector2f(Round(r.x + r.width / 2), Round((r.y + (r.y + r.height) - height) / 2));
    case 5: return Vector2f(Round(r.x + r.width), Round((r.y + (r.y + r.height) - height) / 2));
    case 6: return Vector2f(Round(r.x), Round(r.y + r.height - height));
    case 7: return Vector2f(Round((r.x + (r.x + r.width)) / 2), Round(r.y + r.height - height));
    case 8: return Vector2f(Round(r.x + r.width), Round(r.y + r.height - height));
    default: return Vector2f(0, 0);
    }
}

Vector2f TextMeshGenerator::GetCursorPosition(const Rectf& rect, int index) const
{
    const Vector2f offset = GetTextOffset(rect);
    if (m_CursorPositions.empty())
        return offset;
    index = std::max(index, 0);
    index = std::min(index, m_Text.length);
    if (4 * index + 4 >= 65536)
        index = TextFormatter::kMaxCharacters;
    // Text cut at 16382 characters has no positions past its end.
    index = std::min(index, int(m_CursorPositions.size()) - 1);
    const Vector2f& position = m_CursorPositions[size_t(index)];
    return Vector2f(offset.x + position.x, offset.y + position.y);
}

// A binary search over the cursor positions, which relies on their running down the lines and,
// within a line, to the right. An entry's line matches when its y is at most dy and less than one
// line height above it; then x decides.
int TextMeshGenerator::GetCursorIndexAtPosition(const Rectf& rect, const Vector2f& point) const
{
    const Vector2f offset = GetTextOffset(rect);
    const float dx = point.x - offset.x;
    const float dy = point.y - offset.y;
    Font* font = GetFont();
    const float lineHeight = font != nullptr ? Round(font->GetLineSpacing(m_FontSize)) : 0.0f;
    const int count = int(m_CursorPositions.size());
    int lo = 0;
    int hi = count - 1;
    while (lo <= hi)
    {
        const int mid = (lo + hi) >> 1;
        const Vector2f& here = m_CursorPositions[size_t(mid)];
        if (here.y <= dy - lineHeight)
        {
            lo = mid + 1;
            continue;
        }
        if (here.y > dy)
        {
            hi = mid - 1;
            continue;
        }
        const bool nextOnLine = mid + 1 < count && m_CursorPositions[size_t(mid) + 1].y == here.y;
        const bool previousOnLine = mid > 0 && m_CursorPositions[size_t(mid) - 1].y == here.y;
        // The border lies halfway to the neighbour: positions at 10 and 20 switch at 15. At a
        // line's ends, the limits of 10000 and -10000 catch points beside the text.
        const float right = nextOnLine ? (here.x + m_CursorPositions[size_t(mid) + 1].x) / 2 : 10000.0f;
        const float left = previousOnLine ? (here.x + m_CursorPositions[size_t(mid) - 1].x) / 2 : -10000.0f;
        if (dx > right)
            lo = mid + 1;
        else if (dx < left)
            hi = mid - 1;
        else
            return mid;
    }
    // No entry matched: hi is the last one before the point, or -1 when there is none, which
    // becomes 0.
    return std::max(hi, 0);
}

void TextMeshGenerator::RenderRaw(const ChannelBindings& channels)
{
    // Stamped before the early returns, so an empty text that is still in use is not purged.
    m_LastUsedFrame = CurrentMeshFrame();
    if (m_Vertices.empty())
        return;
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* vertexChunk = nullptr;
    void* indexChunk = nullptr;
    if (!vbo.GetChunk(kUIVertexChannelMask, uint32_t(m_Vertices.size()), uint32_t(m_Indices.size()),
                      kDrawIndexedTriangles, &vertexChunk, &indexChunk))
        return;
    std::memcpy(vertexChunk, m_Vertices.data(), m_Vertices.size() * sizeof(UIVertex));
    if (!m_Indices.empty())
        std::memcpy(indexChunk, m_Indices.data(), m_Indices.size() * sizeof(uint16_t));
    vbo.ReleaseChunk(uint32_t(m_Vertices.size()), uint32_t(m_Indices.size()));
    vbo.DrawChunk(channels);
}

// The arguments are normalized before the search, so that calls with the same result share an
// entry. The cache owns the returned object and a purge may delete it, so callers have to ask
// again rather than keep it. Null means no font was found.
TextMeshGenerator* GetTextMeshGenerator(const UTF16String& text, Font* font, int anchor, int alignment,
                                        float wrapWidth, float tabSize, float lineSpacing, bool richText,
                                        bool pixelCorrect, ColorRGBA32 color, int fontSize, int fontStyle)
{
    if (font == nullptr)
        font = GetDefaultFont();
    if (font == nullptr)
        return nullptr;
    // Taken before the overrides are cleared, since the warning below depends on it. A later call
    // that finds the entry does not warn again.
    const bool overridden = fontSize != 0 || fontStyle != 0;
    if (!font->IsDynamic())
    {
        fontSize = 0;
        fontStyle = 0;
    }
    if (alignment == 3 && anchor >= 0 && anchor < 9)
        alignment = kAlignmentFromAnchor[anchor];
    const int fontID = font->GetInstanceID();
    for (TextMeshGenerator* entry : Cache())
    {
        // Most entries differ in their text: its length rejects them first.
        if (entry->m_Text.length != text.length || entry->m_FontID != fontID)
            continue;
        // kAnyAnchor accepts an entry whatever its anchor and alignment.
        if (anchor != kAnyAnchor && (entry->m_Anchor != anchor || entry->m_Alignment != alignment))
            continue;
        if (entry->m_WrapWidth != wrapWidth || entry->m_TabSize != tabSize || entry->m_LineSpacing != lineSpacing)
            continue;
        if (entry->m_FontSize != fontSize || entry->m_FontStyle != fontStyle || entry->m_RichText != richText ||
            entry->m_PixelCorrect != pixelCorrect)
            continue;
        if (std::memcmp(&entry->m_Color, &color, sizeof(color)) != 0 || !SameText(entry->m_Text, text))
            continue;
        entry->m_LastUsedFrame = CurrentMeshFrame();
        return entry;
    }
    if (overridden && !font->IsDynamic())
        WarningString("Font size and style overrides are only supported for dynamic fonts.");
    TextMeshGenerator* generator = new TextMeshGenerator(text, *font, anchor == kAnyAnchor ? 0 : anchor, alignment,
                                                         wrapWidth, tabSize, lineSpacing, richText, pixelCorrect,
                                                         color, fontSize, fontStyle);
    generator->Generate();
    Cache().push_back(generator);
    return generator;
}

void PurgeTextMeshGenerators()
{
    std::vector<TextMeshGenerator*>& cache = Cache();
    if (cache.empty())
        return;
    const int frame = CurrentMeshFrame();
    // Runs backwards because erase moves the later entries down, and those have already been
    // checked.
    for (size_t i = cache.size(); i-- > 0;)
    {
        // An entry last used in frame 100 survives a purge in frame 105 and is deleted in frame
        // 106.
        if (frame - cache[i]->m_LastUsedFrame >= kUnusedFrames)
        {
            delete cache[i];
            cache.erase(cache.begin() + std::ptrdiff_t(i));
        }
    }
}

void ClearTextMeshGenerators()
{
    std::vector<TextMeshGenerator*>& cache = Cache();
    for (TextMeshGenerator* generator : cache)
        delete generator;
    cache.clear();
}

int GetTextMeshGeneratorCount()
{
    return int(Cache().size());
}

void InstallTextMeshCache()
{
    SetTextMeshCache(&gTextMeshGeneratorCache);
}

void UninstallTextMeshCache()
{
    // The entries go first: once the null cache is back, purges made through GetTextMeshCache no
    // longer reach them.
    ClearTextMeshGenerators();
    SetTextMeshCache(nullptr);
}
