/*
 * Keeps a font's characters and answers requests for glyph rectangles, advances and line spacing.
 * m_CharacterRects is the master list, while m_CharacterTable and m_CharacterCache hold copies of
 * its entries for lookup, so a change to the list shows there only once it is copied over. A
 * request passes through NormalizeRequest and GetCharacterIndex to become an index, size and style
 * key, which selects either a direct table slot or a binary search. On load, Transfer fills the
 * members, then OnLoaded converts old data, builds the lookups and, for a dynamic font, opens the
 * font data and starts with an empty texture cache.
 */
#include "Runtime/Text/Font.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Graphics/ContextResourcesReload.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/FontFreeType.h"
#include "Runtime/Text/TextMeshGenerator.h"

namespace
{
// Entries outside the direct table, by (index as unsigned, size, style).
bool CacheKeyLess(const CharacterInfo& a, const CharacterInfo& b)
{
    // The unsigned comparison puts negative indices after all others. With equal indices the order
    // goes on by size and then style: (300, 0, 1) comes before (300, 12, 0). Insertion and search
    // must share this order, or the binary search misses entries.
    if (a.index != b.index)
        return unsigned(a.index) < unsigned(b.index);
    if (a.size != b.size)
        return a.size < b.size;
    return a.style < b.style;
}

// Decides which of the two lookups owns a key, so a key never lives in both. The unsigned cast
// rejects negative indices with the same test: -1 turns into 4294967295. Index 65 at size 0 and
// style 0 is slot 65; the same index at size 12 belongs to the sorted list.
bool IsTableKey(int index, int size, int style)
{
    return unsigned(index) < 256 && size == 0 && style == 0;
}

int CurrentFrame()
{
    return GetTimeManager().GetFrameCount();
}
} // namespace

// Size, style and lastUsedFrame are not stored, as they only matter for characters made at run
// time.
template <class TransferFunction> void CharacterInfo::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    // The index is stored unsigned, so the "no index" mark -1 is written as 4294967295 and turns
    // back into -1 on reading.
    unsigned storedIndex = unsigned(index);
    transfer.Transfer(storedIndex, "index");
    index = int(storedIndex);
    transfer.Transfer(uv, "uv");
    transfer.Transfer(vert, "vert");
    transfer.Transfer(width, "width");
    transfer.Transfer(flipped, "flipped");
    transfer.Align();
}

// Stores the array of pairs under the type name of a map, while the elements go through as a plain
// array.
template <> struct SerializeTraits<KerningValues> : ContainerSerializeTraits<dynamic_array<KerningPair>>
{
    static const char* GetTypeString() { return "map"; }
    template <class TransferFunction> static void Transfer(KerningValues& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(static_cast<dynamic_array<KerningPair>&>(data));
    }
};

Font::Font(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Kerning(1.0f), m_LineSpacing(0.1f), m_CharacterSpacing(1), m_CharacterPadding(0),
      m_AsciiStartOffset(0), m_FontSize(0), m_ConvertCase(0), m_PixelScale(0.1f), m_CharacterRects(kMemFontId),
      m_CharacterCache(kMemFontId), m_FontData(kMemFontId), m_PlacedRects(kMemFontId), m_TexWidth(256),
      m_TexHeight(256), m_PackingAreaSize(1), m_PackingTile(0), m_DefaultStyle(0), m_Ascent(0),
      m_FontRenderingMode(0)
{
    // The packer's cursor is an iterator into m_FreePositions, so the set starts with the corner
    // (0, 0) to give it a valid element to point at.
    m_NextFreePosition = m_FreePositions.insert(std::make_pair(0, 0)).first;
}

Font::~Font()
{
    DestroyFontFaceCache(m_FaceCache);
}

void Font::Reset()
{
    Super::Reset();
    m_Kerning = 1.0f;
    m_LineSpacing = 0.1f;
    m_AsciiStartOffset = 0;
    // Any value but kDynamicFont makes IsDynamic false, so a reset font is a fixed one.
    m_ConvertCase = 0;
}

template <class TransferFunction> void Font::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    transfer.Transfer(m_AsciiStartOffset, "m_AsciiStartOffset");
    transfer.Transfer(m_Kerning, "m_Kerning");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_CharacterSpacing, "m_CharacterSpacing");
    transfer.Transfer(m_CharacterPadding, "m_CharacterPadding");
    // Must be read before m_CharacterRects, because IsDynamic looks at this value to decide
    // whether the stored list is kept or dropped.
    transfer.Transfer(m_ConvertCase, "m_ConvertCase");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    // A dynamic font's characters are made at run time: never stored, and a
    // stored list is read past.
    if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer> ||
                  std::is_same_v<TransferFunction, BinaryReadTransfer>)
    {
        if (IsDynamic())
        {
            // The field still passes through the stream, empty on writing and consumed on reading,
            // so the fields after it stay at their expected place.
            dynamic_array<CharacterInfo> discarded(kMemTempAllocId);
            transfer.Transfer(discarded, "m_CharacterRects");
        }
        else
            transfer.Transfer(m_CharacterRects, "m_CharacterRects");
    }
    else
        transfer.Transfer(m_CharacterRects, "m_CharacterRects");
    transfer.Transfer(m_Texture, "m_Texture", kMetaHideInEditor);
    transfer.Transfer(m_KerningValues, "m_KerningValues", kMetaHideInEditor);
    transfer.Transfer(m_PixelScale, "m_PixelScale", kMetaHideInEditor);
    transfer.Align();
    transfer.Transfer(m_FontData, "m_FontData", kMetaHideInEditor);
    transfer.Align();
    // The size is a float in the stored form but an int in memory, hence the detour through a
    // local.
    float fontSize = float(m_FontSize);
    transfer.Transfer(fontSize, "m_FontSize", kMetaHideInEditor);
    if constexpr (TransferFunction::IsReading())
    {
        // Truncated toward zero; a value no int holds is clamped first.
        fontSize = std::isfinite(fontSize) ? std::clamp(fontSize, -2147483520.0f, 2147483520.0f) : 0.0f;
        // A stored 12.7 becomes 12; infinity and NaN have become 0 by now, since converting them
        // to int is undefined.
        m_FontSize = int(fontSize);
    }
    transfer.Transfer(m_Ascent, "m_Ascent", kMetaHideInEditor);
    transfer.Transfer(m_DefaultStyle, "m_DefaultStyle", kMetaHideInEditor);
    transfer.Transfer(m_FontNames, "m_FontNames", kMetaHideInEditor);
    transfer.Transfer(m_FallbackFonts, "m_FallbackFonts", kMetaHideInEditor);
    transfer.Align();
    transfer.Transfer(m_FontRenderingMode, "m_FontRenderingMode");
}

namespace
{
// A new GL context: a dynamic font's glyph texture keeps no pixels to upload
// again, so every dynamic font starts its cache afresh (its characters are
// rendered again as texts ask for them) and no text mesh keeps the old
// texture coordinates.
void ResetDynamicFontTextures()
{
    std::vector<int> fonts;
    Object::FindAllDerivedObjects(ClassID::Font, &fonts, true);
    // The ids are resolved one at a time, and one that no longer resolves to an object is skipped.
    for (int id : fonts)
        if (Font* font = static_cast<Font*>(FindObjectForInstanceID(id)))
            font->ResetCachedTexture();
    ClearTextMeshGenerators();
}

void InitializeFontClass()
{
    InitializeFreeType();
    InstallTextMeshCache();
    AddContextResourcesRebuild(&ResetDynamicFontTextures);
}

void CleanupFontClass()
{
    // Undoes InitializeFontClass in reverse order, so the rebuild callback is gone before the text
    // mesh cache and FreeType are.
    RemoveContextResourcesRebuild(&ResetDynamicFontTextures);
    UninstallTextMeshCache();
    CleanupFreeType();
}
} // namespace

IMPLEMENT_OBJECT_CLASS(Font, &InitializeFontClass, nullptr, &CleanupFontClass)

int Font::GetCharacterIndex(int code) const
{
    // Upper and lower case ASCII letters differ only in bit 0x20. With kLowerCase, 'A' (65)
    // becomes 97, and a start offset of 32 then gives index 65. A dynamic font's convert case
    // matches neither branch, so its codes are only shifted by the offset.
    if (m_ConvertCase == kLowerCase)
    {
        int low = code & 0xFF;
        if (low >= 'A' && low <= 'Z')
            code |= 0x20;
        code = int(int8_t(code & 0xFF));
    }
    else if (m_ConvertCase == kUpperCase)
    {
        int low = code & 0xFF;
        if (low >= 'a' && low <= 'z')
            code &= ~0x20;
        code = int(int8_t(code & 0xFF));
    }
    return code - m_AsciiStartOffset;
}

void Font::NormalizeRequest(int& size, int& style) const
{
    // A dynamic font renders and records glyphs at most kMaximumCachedSize
    // big: a larger request finds the glyph recorded at that size.
    if (IsDynamic())
        size = std::clamp(size == 0 ? m_FontSize : size, 0, int(kMaximumCachedSize));
    // Comes after the clamp so that both ways of asking for the own size share one key. With a
    // font size of 20, requests for 0 and 20 both end as 0, and 800 ends as 500. With a font size
    // of 600, a request for 0 is clamped to 500 and keeps 500 as its key.
    if (size == m_FontSize)
        size = 0;
    if (!IsDynamic() && (size != 0 || style != 0))
    {
        // The request is not refused: after the message the fixed font answers with its own size
        // and normal style.
        ErrorString("Font size and style overrides are only supported for dynamic fonts.");
        size = 0;
        style = 0;
    }
}

// Expects an already normalized key. The returned pointer goes into m_CharacterCache, so it must
// not be kept across an insertion or a rebuild.
CharacterInfo* Font::FindCachedEntry(int index, int size, int style)
{
    CharacterInfo key;
    key.index = index;
    key.size = size;
    key.style = style;
    CharacterInfo* end = m_CharacterCache.end();
    CharacterInfo* found = std::lower_bound(m_CharacterCache.begin(), end, key, CacheKeyLess);
    // lower_bound gives the first entry not less than the key, which may be a larger one; only if
    // the key is not less than it either are the two equal.
    if (found == end || CacheKeyLess(key, *found))
        return nullptr;
    return found;
}

CharacterInfo* Font::FindEntry(int code, int size, int style)
{
    NormalizeRequest(size, style);
    int index = GetCharacterIndex(code);
    // A table slot is returned even if no character was put in it; its width and rectangles are
    // then zero. Null therefore only comes from the sorted list.
    if (IsTableKey(index, size, style))
        return &m_CharacterTable[index];
    return FindCachedEntry(index, size, style);
}

bool Font::GetCharacterRenderInfo(int code, int size, int style, Rectf& vert, Rectf& uv, bool& flipped)
{
    CharacterInfo* entry = FindEntry(code, size, style);
    if (entry == nullptr)
    {
        // The outputs are cleared on a miss, so a caller that ignores the result gets an empty
        // quad.
        vert = Rectf(0, 0, 0, 0);
        uv = Rectf(0, 0, 0, 0);
        flipped = false;
        return false;
    }
    vert = entry->vert;
    uv = entry->uv;
    flipped = entry->flipped;
    return true;
}

bool Font::HasCharacterInTexture(int code, int size, int style)
{
    NormalizeRequest(size, style);
    int index = GetCharacterIndex(code);
    // A table slot counts only once it holds a character.
    CharacterInfo* entry = IsTableKey(index, size, style) && m_CharacterTable[index].width != 0.0f
                               ? &m_CharacterTable[index]
                               : FindCachedEntry(index, size, style);
    if (entry == nullptr)
        return false;
    int frame = CurrentFrame();
    // Already stamped this frame, so the linear scan of m_CharacterRects below is skipped for
    // repeated characters.
    if (entry->lastUsedFrame == frame)
        return true;
    entry->lastUsedFrame = frame;
    // The list entry is what a rebuild reads to keep the frame's characters;
    // found once per entry and frame.
    for (CharacterInfo& listed : m_CharacterRects)
        if (listed.index == entry->index && listed.size == entry->size && listed.style == entry->style)
        {
            listed.lastUsedFrame = entry->lastUsedFrame;
            break;
        }
    return true;
}

bool Font::HasCharacter(int code, int size, int style)
{
    // A dynamic font renders on demand, so it claims each code from the space character upwards
    // without looking at the texture.
    if (IsDynamic())
        return code >= 32;
    return HasCharacterInTexture(code, size, style);
}

float Font::GetCharacterWidth(int code, int size, int style)
{
    CharacterInfo* entry = FindEntry(code, size, style);
    // m_Kerning acts here as a factor on the advance; the pairs in m_KerningValues play no part.
    return entry == nullptr ? 0.0f : m_Kerning * entry->width;
}

float Font::GetLineSpacing(int size) const
{
    // Scales in proportion to the size: a spacing of 20 at font size 16 gives 40 for size 32. If
    // either size is 0 there is no ratio to take, and the stored spacing is returned.
    if (size != 0 && m_FontSize != 0)
        return m_LineSpacing * float(size) / float(m_FontSize);
    return m_LineSpacing;
}

float Font::GetFontSizeForLineSpacing(float value) const
{
    // The inverse of GetLineSpacing: with spacing 20 and font size 16, a value of 40 gives 32.
    return value * float(m_FontSize) / m_LineSpacing;
}

void Font::RebuildCharacterLookup()
{
    for (CharacterInfo& slot : m_CharacterTable)
        slot = CharacterInfo();
    m_CharacterCache.clear();
    for (size_t i = 0; i < m_CharacterRects.size(); ++i)
    {
        // An entry without an index takes its position in the list, so the third one gets 2. The
        // number is written back to the list, and later rebuilds keep it.
        if (m_CharacterRects[i].index == -1)
            m_CharacterRects[i].index = int(i);
        AddToCharacterLookup(m_CharacterRects[i]);
    }
}

void Font::AddToCharacterLookup(const CharacterInfo& info)
{
    if (IsTableKey(info.index, info.size, info.style))
    {
        // On duplicate keys the table keeps the last entry added, whereas the sorted list below
        // keeps the first.
        m_CharacterTable[info.index] = info;
        return;
    }
    CharacterInfo* end = m_CharacterCache.end();
    CharacterInfo* found = std::lower_bound(m_CharacterCache.begin(), end, info, CacheKeyLess);
    if (found != end && !CacheKeyLess(info, *found))
        return;
    // lower_bound has returned the place where the new entry keeps the list sorted, so no sort is
    // needed afterwards.
    m_CharacterCache.insert(found, info);
}

void Font::AddCharacterInfoEntry(const Rectf& uv, const Rectf& vert, float width, int code, bool flipped, int size,
                                 int style)
{
    CharacterInfo info;
    info.index = code - m_AsciiStartOffset;
    info.uv = uv;
    info.vert = vert;
    info.width = width;
    // Same rule as in NormalizeRequest: the font's own size is recorded as 0, otherwise a later
    // request would not find this entry.
    info.size = size == m_FontSize ? 0 : size;
    info.style = style;
    info.flipped = flipped;
    // Counts as used in the current frame, so a rebuild during this frame keeps the character.
    info.lastUsedFrame = CurrentFrame();
    m_CharacterRects.push_back(info);
    AddToCharacterLookup(info);
}

void Font::SetFontNames(const FontNames& names)
{
    if (!IsDynamic())
    {
        ErrorString("Font.names can only be set for dynamic fonts.");
        return;
    }
    // Unchanged names leave early, which spares the characters already rendered.
    if (names == m_FontNames)
        return;
    m_FontNames = names;
    ResetCachedTexture();
}

void Font::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    // A negative scale marks the old format, and the result is positive, so converted data is not
    // converted again. A stored -128 with a texture 256 wide gives 0.5; a character width of 10
    // then becomes 20 and a line spacing of 15 becomes 30.
    if (m_PixelScale < 0)
    {
        // Old data kept the scale in texture pixels: of the font's texture, or
        // else of its default material's main texture; without either the
        // scale is 1.
        Texture* texture = m_Texture.Resolve();
        if (texture == nullptr)
        {
            Material* material = dynamic_cast<Material*>(
                PPtr<Object>::FromInstanceID(m_DefaultMaterial.GetInstanceID()).Resolve());
            texture = material != nullptr ? material->GetTexture(FastPropertyName("_MainTex")) : nullptr;
        }
        m_PixelScale = texture != nullptr && texture->GetDataWidth() != 0 ? -m_PixelScale / texture->GetDataWidth()
                                                                           : 1.0f;
        for (CharacterInfo& info : m_CharacterRects)
        {
            info.vert = Rectf(0, 0, 1.0f / m_PixelScale, -1.0f / m_PixelScale);
            info.width = info.width / m_PixelScale;
        }
        m_LineSpacing = m_LineSpacing / m_PixelScale;
    }
    // Has to follow the conversion above, because the lookups copy the entries and would otherwise
    // hold the old widths and rectangles.
    RebuildCharacterLookup();
    if (IsDynamic())
    {
        if (m_FontNames.empty())
        {
            ErrorString("Font does not contain font names!");
            m_FontNames.push_back("Arial");
        }
        LoadFontFromMemory();
        ResetCachedTexture();
    }
}
