#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Camera/StoredReference.h"
#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Text/FontFaceCache.h"

class Texture;
struct TextFormatChange;

// Style bits of every text request.
enum FontStyle
{
    kStyleNormal = 0,
    kStyleBold = 1,
    kStyleItalic = 2
};

// One character of a font: where it lies in the texture and where its quad
// goes relative to the pen on the baseline.
struct CharacterInfo
{
    int index = -1;
    Rectf uv = Rectf(0, 0, 0, 0);
    Rectf vert = Rectf(0, 0, 0, 0);
    float width = 0;
    int size = 0;
    int style = 0;
    int lastUsedFrame = 0;
    bool flipped = false;

    static const char* GetTypeString() { return "CharacterInfo"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Kerning amounts by character pair, ascending by pair, stored as a map.
typedef std::pair<std::pair<uint16_t, uint16_t>, float> KerningPair;
struct KerningValues : dynamic_array<KerningPair>
{
    KerningValues() : dynamic_array<KerningPair>(kMemFontId) {}
};

// The asset all text drawing asks for characters, advances and line spacing:
// a fixed font lists its characters; a dynamic font (convert case -2) carries
// its font file and renders characters into its texture on demand.
class Font : public NamedObject
{
    DECLARE_OBJECT_CLASS(Font, NamedObject)
public:
    enum
    {
        kDynamicFont = -2,
        kUpperCase = 1,
        kLowerCase = 2
    };
    // The largest glyph size a dynamic font renders and packs; larger
    // requests are clamped to it.
    enum
    {
        kMaximumCachedSize = 500
    };
    typedef std::vector<std::string, LabeledStlAllocator<std::string, kMemFontId>> FontNames;
    typedef std::vector<PPtr<Font>, LabeledStlAllocator<PPtr<Font>, kMemFontId>> FallbackFonts;

    Font(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    void OnLoaded(int mode) override;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    bool IsDynamic() const { return m_ConvertCase == kDynamicFont; }
    int GetCharacterIndex(int code) const;
    bool GetCharacterRenderInfo(int code, int size, int style, Rectf& vert, Rectf& uv, bool& flipped);
    bool HasCharacterInTexture(int code, int size, int style);
    bool HasCharacter(int code, int size, int style);
    float GetCharacterWidth(int code, int size, int style);
    float GetLineSpacing(int size) const;
    float GetFontSizeForLineSpacing(float value) const;
    void SetFontNames(const FontNames& names);
    void RebuildCharacterLookup();
    void AddCharacterInfoEntry(const Rectf& uv, const Rectf& vert, float width, int code, bool flipped, int size,
                               int style);
    void AddToCharacterLookup(const CharacterInfo& info);

    // Makes every character of the text present in the texture; false only
    // when the texture cannot be made. Size 0 is the font's own.
    bool CacheFontForText(const uint16_t* text, int length, int size, int style,
                          const dynamic_array<TextFormatChange>& changes);
    // Forgets every character and clears the texture; false when the texture
    // cannot be made.
    bool ResetCachedTexture();
    // Renders, places, uploads and records one character; false when no tile
    // has room.
    bool AddCharacterToTexture(int code, int size, int style);
    void GrowTexture(int largestSize);
    // The characters a rebuild renders again: the text (size and style -1:
    // from the format stack) and every character used this frame.
    struct RebuildList
    {
        dynamic_array<uint16_t> codes{kMemTempAllocId};
        dynamic_array<int> sizes{kMemTempAllocId};
        dynamic_array<int> styles{kMemTempAllocId};
    };
    void CollectCharactersInUse(const uint16_t* text, int& length, RebuildList& out);
    void ResetPacker();
    bool IsRectFree(int x, int y, int w, int h) const;

    // Opens the font's own file from its data into its face cache.
    void LoadFontFromMemory();
    // The coverage bitmap of one character (pixels valid until the next
    // glyph is rendered), or null; the outputs stay as they were when no face
    // has the character.
    const uint8_t* RenderGlyph(uint32_t& width, uint32_t& rows, uint32_t& pitch, Rectf& vert, float& advance,
                               int code, int size, int style);

    // Stored members the text code reads directly.
    KerningValues m_KerningValues;
    float m_Kerning;
    float m_LineSpacing;
    int m_CharacterSpacing;
    int m_CharacterPadding;
    int m_AsciiStartOffset;
    int m_FontSize;
    int m_ConvertCase;
    MaterialReference m_DefaultMaterial;
    PPtr<Texture> m_Texture;
    float m_PixelScale;
    dynamic_array<CharacterInfo> m_CharacterRects;
    dynamic_array<CharacterInfo> m_CharacterCache;
    CharacterInfo m_CharacterTable[256];
    dynamic_array<char> m_FontData;
    FontNames m_FontNames;
    FallbackFonts m_FallbackFonts;

    // Packer state of a dynamic font's texture.
    struct PlacedRect
    {
        int x, y, width, height;
    };
    struct FreePositionOrder
    {
        bool operator()(const std::pair<int, int>& a, const std::pair<int, int>& b) const
        {
            int sa = a.first + a.second, sb = b.first + b.second;
            return sa != sb ? sa < sb : a.first < b.first;
        }
    };
    typedef std::set<std::pair<int, int>, FreePositionOrder, LabeledStlAllocator<std::pair<int, int>, kMemFontId>>
        FreePositions;
    dynamic_array<PlacedRect> m_PlacedRects;
    FreePositions m_FreePositions;
    FreePositions::iterator m_NextFreePosition;
    uint32_t m_TexWidth;
    uint32_t m_TexHeight;
    uint32_t m_PackingAreaSize;
    uint32_t m_PackingTile;
    uint32_t m_DefaultStyle;
    float m_Ascent;
    int m_FontRenderingMode;
    FontFaceCache m_FaceCache;

protected:
    ~Font() override;

private:
    // Size equal to the font's own counts as 0; a fixed font takes no
    // overrides (and says so).
    void NormalizeRequest(int& size, int& style) const;
    // Null on a miss.
    CharacterInfo* FindEntry(int code, int size, int style);
    CharacterInfo* FindCachedEntry(int index, int size, int style);
};
