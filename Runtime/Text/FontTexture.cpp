// The texture of a dynamic font: glyphs rendered on demand are packed into
// square tiles of the font's alpha texture, which is rebuilt (and grown when
// needed) when full.
#include <algorithm>
#include <cstring>

#include "Runtime/Core/Image/ImageView.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextFormat.h"
#include "Runtime/Text/TextMeshGenerator.h"

namespace
{
// One byte per pixel, so a row without padding takes as many bytes as its width.
const int kAlphaFormat = 1;
const uint32_t kMaximumFontTextureSize = 4096;
// Sizes past Font::kMaximumCachedSize make glyphs no tile could hold: they
// are clamped before packing.
const int kMaximumCellMargin = 1024;

// Rounds up: 100 gives 128, 64 stays 64 and 0 stays 0. The result stops at 0x80000000, since one
// more shift would make p 0 and the loop would not end.
uint32_t NextPowerOfTwo(uint32_t x)
{
    if (x == 0)
        return 0;
    uint32_t p = 1;
    while (p < x && p < 0x80000000u)
        p <<= 1;
    return p;
}

// Chooses between two routes for pixels. In memory mode glyphs are drawn into the texture's
// readable CPU copy and the whole image is uploaded afterwards; otherwise each glyph goes straight
// to the GPU texture.
bool UseMemoryMode()
{
    return GetGpuCaps().disableSubTextureUpload;
}

int UploadColorSpace(const Texture2D& texture)
{
    return GetActiveColorSpace() == 1 ? texture.GetStoredColorSpace() : 0;
}

// Temporary bytes, freed when the holder goes.
struct TempBuffer
{
    uint8_t* data = nullptr;
    explicit TempBuffer(size_t size)
        : data(static_cast<uint8_t*>(MallocWithLabel(size == 0 ? 1 : size, 16, kMemTempAlloc)))
    {
    }
    ~TempBuffer() { FreeWithLabel(data, kMemTempAlloc); }
    TempBuffer(const TempBuffer&) = delete;
    TempBuffer& operator=(const TempBuffer&) = delete;
};

int ClampSize(int size)
{
    return std::clamp(size, 0, int(Font::kMaximumCachedSize));
}
} // namespace

// The stack must not be empty. An opening change pushes a copy of the top with its own fields
// replaced, so a size of 20 inside bold gives style 1 and size 20, and the closing change returns
// to plain bold. Style bits are only added by nesting.
void PushTextFormatChange(dynamic_array<TextFormat>& stack, const TextFormatChange& change)
{
    if (change.flags & TextFormatChange::kClosing)
    {
        // The bottom entry is the request's own format and stays.
        if (stack.size() > 1)
            stack.pop_back();
        return;
    }
    TextFormat top = stack.back();
    if (change.flags & TextFormatChange::kBold)
        top.style |= 1;
    if (change.flags & TextFormatChange::kItalic)
        top.style |= 2;
    if (change.flags & TextFormatChange::kColor)
        top.color = change.color;
    if (change.flags & TextFormatChange::kSize)
        top.size = change.size;
    if (change.flags & TextFormatChange::kMaterial)
        top.material = change.material;
    stack.push_back(top);
}

// Starts an empty tile with its corner as the one candidate. Clearing the positions invalidates
// m_NextFreePosition, so it must be set again here.
void Font::ResetPacker()
{
    m_PlacedRects.clear();
    m_FreePositions.clear();
    m_NextFreePosition = m_FreePositions.insert(std::make_pair(0, 0)).first;
}

// Coordinates are relative to the current tile. Edges may touch: beside a cell at x 0 of width 10,
// x 10 is free and x 9 is not.
bool Font::IsRectFree(int x, int y, int w, int h) const
{
    int area = int(m_PackingAreaSize);
    if (x < 0 || y < 0 || x + w > area || y + h > area)
        return false;
    for (const PlacedRect& r : m_PlacedRects)
        if (x < r.x + r.width && y < r.y + r.height && r.x < x + w && r.y < y + h)
            return false;
    return true;
}

// Forgets all packed glyphs, blanks the texture at the size in m_TexWidth and m_TexHeight and
// restarts packing at tile 0. The glyph entries are gone even when it returns false, so anything
// needed from them must be collected before the call.
bool Font::ResetCachedTexture()
{
    if (!IsDynamic())
        return true;
    m_CharacterRects.clear();
    RebuildCharacterLookup();
    uint32_t maximum = std::min<uint32_t>(uint32_t(std::max(GetGpuCaps().maxTextureSize, 1)), kMaximumFontTextureSize);
    if (m_TexWidth > maximum || m_TexHeight > maximum)
    {
        ErrorString("Failed to generate dynamic font texture, because all the needed characters do not fit onto a "
                    "single texture. Try using less text or a smaller font size.");
        // The sizes go back to the limit, so a later call starts from a size that passes this
        // test.
        m_TexWidth = maximum;
        m_TexHeight = maximum;
        return false;
    }
    Texture2D* texture = dynamic_cast<Texture2D*>(m_Texture.Resolve());
    if (texture == nullptr)
        return false;
    bool memoryMode = UseMemoryMode();
    if (memoryMode)
        texture->SetIsReadable(true);
    else
        texture->MarkDataReleased();
    if (uint32_t(texture->GetDataWidth()) != m_TexWidth || uint32_t(texture->GetDataHeight()) != m_TexHeight ||
        !texture->IsUploaded())
    {
        if (!texture->InitTexture(int(m_TexWidth), int(m_TexHeight), kAlphaFormat, 0, 1))
            return false;
        if (memoryMode)
            texture->SetIsReadable(true);
        else
            texture->MarkDataReleased();
        texture->UpdateImageData();
    }
    // The whole texture is blanked because a new glyph writes only its own pixels; old ones would
    // show through in the padding around it.
    size_t bytes = size_t(m_TexWidth) * m_TexHeight;
    TempBuffer zeros(bytes);
    std::memset(zeros.data, 0, bytes);
    if (memoryMode)
    {
        ImageView image;
        if (texture->GetImageView(image, 0, 0))
            image.BlitFrom(ImageView(int(m_TexWidth), int(m_TexHeight), int(m_TexWidth), kAlphaFormat, zeros.data), 0);
        texture->UpdateImageData();
    }
    else
        GetGfxDevice().UploadTextureSubRect(texture->GetTextureID(), 0, 0, 0, int(m_TexWidth), int(m_TexHeight),
                                            zeros.data, int(bytes), kAlphaFormat, UploadColorSpace(*texture));
    ResetPacker();
    m_PackingTile = 0;
    // A stored font size can be anything: the product is formed wide.
    uint64_t wanted = std::min<uint64_t>(8ull * uint64_t(std::max(m_FontSize, 0)), 0x80000000ull);
    // The tile side is a power of two of at least 8 font sizes, does not shrink unless the texture
    // is narrower, and is capped by the width: font size 20 gives 160, then 256.
    m_PackingAreaSize = std::min(m_TexWidth, std::max(m_PackingAreaSize, NextPowerOfTwo(uint32_t(wanted))));
    return true;
}

// Returns false only when no remaining tile has room for the cell. A character without pixels
// still gets a cell and an entry, which keeps the advance of a space.
bool Font::AddCharacterToTexture(int code, int size, int style)
{
    uint32_t width = 0, rows = 0, pitch = 0;
    Rectf vert(0, 0, 0, 0);
    float advance = 0;
    // The default style affects the rendering alone. The entry below is stored under the style as
    // requested, the same one CacheFontForText looks up.
    const uint8_t* pixels = RenderGlyph(width, rows, pitch, vert, advance, code, size, style | int(m_DefaultStyle));
    if (pixels == nullptr && width * rows != 0)
    {
        width = 0;
        rows = 0;
        advance = 0;
    }
    if (pixels == nullptr)
        pitch = width;

    // Set when the pixels are stored turned. Of a glyph 3 wide and 2 high, the top left pixel goes
    // to index 2 × 3 - 1 = 5, the last of the turned image, and the bottom right one to index 0.
    // vert keeps the unturned size.
    bool flipped = false;
    TempBuffer shaped(size_t(width) * rows);
    if (pixels != nullptr && width > rows)
    {
        // Wide glyphs are stored turned, so tall cells pack tighter.
        for (uint32_t i = 0; i < width; ++i)
            for (uint32_t j = 0; j < rows; ++j)
                shaped.data[size_t(rows) * (width - i) - 1 - j] = pixels[size_t(j) * pitch + i];
        std::swap(width, rows);
        pitch = width;
        pixels = shaped.data;
        flipped = true;
    }
    else if (pixels != nullptr && pitch > width)
    {
        // Both upload routes below are given the pitch as the image width, so row padding has to
        // be removed first.
        for (uint32_t j = 0; j < rows; ++j)
            std::memcpy(shaped.data + size_t(j) * width, pixels + size_t(j) * pitch, width);
        pitch = width;
        pixels = shaped.data;
    }

    // Stored spacing and padding are kept to what a cell can hold, so the
    // cell arithmetic cannot overflow.
    int d = std::clamp(m_CharacterPadding, 0, kMaximumCellMargin);
    int spacing = std::clamp(m_CharacterSpacing, 0, kMaximumCellMargin);
    // The quad grows by the padding on all four sides. The height is negative, so with d = 1 a y
    // of -3 and height of -12 become -2 and -14.
    vert.x -= float(d);
    vert.y += float(d);
    vert.width += float(2 * d);
    vert.height -= float(2 * d);
    // Padding counts on both sides but spacing once, on the right and bottom: width 10, spacing 1
    // and d = 1 make a cell 13 wide.
    int cw = int(width) + spacing + 2 * d;
    int ch = int(rows) + spacing + 2 * d;

    uint32_t tilesAcross = m_TexWidth / m_PackingAreaSize;
    uint32_t tileCount = tilesAcross * (m_TexHeight / m_PackingAreaSize);
    // The search begins at m_NextFreePosition, wraps once to the first position, and then moves to
    // the next tile. Earlier tiles are not revisited. A cell larger than a tile fails in each one
    // and ends in false, which lets the caller rebuild or grow.
    int x = 0, y = 0;
    for (;;)
    {
        bool startedAtFirst = m_NextFreePosition == m_FreePositions.begin();
        auto position = m_NextFreePosition;
        for (; position != m_FreePositions.end(); ++position)
            if (IsRectFree(position->first, position->second, cw, ch))
                break;
        if (position != m_FreePositions.end())
        {
            x = position->first;
            y = position->second;
            // The position is used up, and the next search continues at the one after it.
            m_NextFreePosition = m_FreePositions.erase(position);
            break;
        }
        if (!startedAtFirst)
        {
            m_NextFreePosition = m_FreePositions.begin();
            continue;
        }
        if (m_PackingTile + 1 >= tileCount)
            return false;
        m_PackingTile += 1;
        ResetPacker();
    }
    // Slides the cell left and then up, a pixel at a time, to close gaps. It stops at 1, so only
    // cells that began at 0 touch the tile's edge.
    while (x - 1 >= 1 && IsRectFree(x - 1, y, cw, ch))
        --x;
    while (y - 1 >= 1 && IsRectFree(x, y - 1, cw, ch))
        --y;
    // Tile coordinates are stored, as IsRectFree expects. The cell's top right and bottom left
    // corners become the new candidates.
    m_PlacedRects.push_back(PlacedRect{x, y, cw, ch});
    m_FreePositions.insert(std::make_pair(x + cw, y));
    m_FreePositions.insert(std::make_pair(x, y + ch));

    // Turns the tile number into texture coordinates: tile 3 of side 256 in a texture 512 wide
    // starts at 768, giving column 768 % 512 = 256 and row 256 × (768 / 512) = 256.
    uint32_t tileStart = m_PackingAreaSize * m_PackingTile;
    int tx = x + int(tileStart % m_TexWidth);
    int ty = y + int(m_PackingAreaSize * (tileStart / m_TexWidth));

    if (pixels != nullptr)
    {
        Texture2D* texture = dynamic_cast<Texture2D*>(m_Texture.Resolve());
        if (texture != nullptr)
        {
            // Here memory mode changes only the CPU copy; CacheFontForText uploads it once after
            // all characters are placed.
            if (UseMemoryMode())
            {
                ImageView image;
                if (texture->GetImageView(image, 0, 0))
                    image.BlitInto(tx + d, ty + d,
                                   ImageView(int(pitch), int(rows), int(pitch), kAlphaFormat,
                                             const_cast<uint8_t*>(pixels)));
            }
            else
                GetGfxDevice().UploadTextureSubRect(texture->GetTextureID(), 0, tx + d, ty + d, int(pitch), int(rows),
                                                    pixels, int(pitch * rows), kAlphaFormat,
                                                    UploadColorSpace(*texture));
        }
    }

    // Covers glyph and padding but not spacing. Like vert it starts at the far edge with a
    // negative height: 12 rows with d = 1 at ty 0 in a texture 256 high give 14/256 and -14/256.
    Rectf uv(float(tx) / float(m_TexWidth), float(ty + int(rows) + 2 * d) / float(m_TexHeight),
             float(int(width) + 2 * d) / float(m_TexWidth), -float(int(rows) + 2 * d) / float(m_TexHeight));
    AddCharacterInfoEntry(uv, vert, advance, code, flipped, size, style);
    return true;
}

// Doubles the smaller side, height first when equal: 256×256, 256×512, 512×512. The limit is
// checked by ResetCachedTexture, which must follow before anything is packed.
void Font::GrowTexture(int largestSize)
{
    if (m_TexWidth < m_TexHeight)
        m_TexWidth *= 2;
    else
        m_TexHeight *= 2;
    m_PackingAreaSize =
        std::min(m_TexWidth, std::max(m_PackingAreaSize, NextPowerOfTwo(uint32_t(std::max(4 * largestSize, 0)))));
}

// Builds the list a rebuild must pack: the request's text first, then the glyphs already used this
// frame, which other text still needs. Size and style -1 mark characters that take their format
// from the request. length goes in as the text's length and comes out as the total, such as 5 + 3
// = 8.
void Font::CollectCharactersInUse(const uint16_t* text, int& length, RebuildList& out)
{
    int frame = GetTimeManager().GetFrameCount();
    size_t inUse = 0;
    for (const CharacterInfo& info : m_CharacterRects)
        if (info.lastUsedFrame == frame)
            ++inUse;
    size_t total = size_t(length) + inUse;
    out.codes.resize(total);
    out.sizes.resize(total);
    out.styles.resize(total);
    for (int i = 0; i < length; ++i)
    {
        out.codes[i] = text[i];
        out.sizes[i] = -1;
        out.styles[i] = -1;
    }
    size_t at = size_t(length);
    for (const CharacterInfo& info : m_CharacterRects)
        if (info.lastUsedFrame == frame)
        {
            // Entries hold the code less m_AsciiStartOffset, so it is added back.
            out.codes[at] = uint16_t(info.index + m_AsciiStartOffset);
            out.sizes[at] = info.size;
            out.styles[at] = info.style;
            ++at;
        }
    length = int(total);
}

// Adds the missing glyphs of a text, starting over whenever the texture is full. The first
// overflow repacks at the same size with just the glyphs in use, and each later one doubles a side
// first. The loop ends when all fits or ResetCachedTexture refuses, as it does past the size
// limit.
bool Font::CacheFontForText(const uint16_t* text, int length, int size, int style,
                            const dynamic_array<TextFormatChange>& changes)
{
    if (!IsDynamic())
        return true;
    if (m_Texture.Resolve() == nullptr && !ResetCachedTexture())
        return false;
    RebuildList rebuild;
    bool haveOverrides = false;
    bool rebuilt = false;
    bool changed = false;
    int largest = 0;
    const uint16_t* codes = text;
    int count = length;
    bool ok = true;
    for (;;)
    {
        bool overflow = false;
        dynamic_array<TextFormat> stack(kMemTempAllocId);
        TextFormat base;
        base.style = style;
        base.size = size;
        stack.push_back(base);
        int c = 0;
        size_t k = 0;
        while (c < count)
        {
            // Changes apply only to the request's own text, not to the
            // characters a rebuild appends.
            while (k < changes.size() && c >= changes[k].start)
            {
                PushTextFormatChange(stack, changes[k]);
                // Skips the markup itself: a change at 3 of length 3 moves c from 3 to 6. The
                // changes must be sorted by start, because k only moves forward.
                c += std::max(changes[k].length, 0);
                ++k;
            }
            if (c >= count)
                break;
            int charStyle = stack.back().style;
            int charSize = stack.back().size;
            if (haveOverrides && rebuild.sizes[c] != -1)
            {
                charSize = rebuild.sizes[c];
                charStyle = rebuild.styles[c];
            }
            if (charSize == 0)
                charSize = m_FontSize;
            // Clamped before the lookup, so that looking up and adding use the same size.
            charSize = ClampSize(charSize);
            largest = std::max(largest, charSize);
            if (codes[c] >= 32 && !HasCharacterInTexture(codes[c], charSize, charStyle))
            {
                if (AddCharacterToTexture(codes[c], charSize, charStyle))
                    changed = true;
                else
                {
                    overflow = true;
                    break;
                }
            }
            ++c;
        }
        if (!overflow)
            break;
        rebuilt = true;
        if (haveOverrides)
            GrowTexture(largest);
        else
        {
            // Done once and before the reset, which empties the entries it reads. Later passes
            // reuse the same list.
            CollectCharactersInUse(text, count, rebuild);
            codes = rebuild.codes.data();
            haveOverrides = true;
        }
        if (!ResetCachedTexture())
        {
            ok = false;
            break;
        }
    }
    // Uploads all glyphs of this call at once; in the other mode they are on the GPU already.
    if (ok && changed && UseMemoryMode())
        if (Texture2D* texture = dynamic_cast<Texture2D*>(m_Texture.Resolve()))
            texture->UpdateImageData();
    if (rebuilt)
    {
        // The override arrays go with rebuild; meshes laid out with the old
        // texture coordinates are stale, also after a failed reset.
        ClearTextMeshGenerators();
        // Scripts are told only of a successful rebuild, after the stale meshes are gone, and only
        // if the font has a managed object.
        if (ok)
            if (MonoObject* managed = GetCachedScriptingObject())
            {
                ScriptingManager* manager = GetScriptingManagerPtr();
                ScriptingMethod* callback = manager != nullptr
                                                ? manager->GetCommonClasses().GetMethod(kCommonFontInvokeTextureRebuildCallback)
                                                : nullptr;
                if (callback != nullptr)
                {
                    ScriptingInvocationNoArgs invocation(callback);
                    invocation.object = managed;
                    invocation.logContext = this;
                    invocation.InvokeChecked();
                }
            }
    }
    return ok;
}
