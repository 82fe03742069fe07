/*
 * Turns a character, size and style into an 8-bit glyph bitmap with FreeType, for fonts held in
 * memory or installed on the system. InitializeFreeType only arms the shared library,
 * GetFreeTypeLibrary makes it on demand and CleanupFreeType releases it. Font::LoadFontFromMemory
 * fills a font's face cache from its own data; the Find functions search that cache, the fallback
 * fonts and the system map, adding system faces as they open them. Font::RenderGlyph renders with
 * the face found and returns pixels it still owns. Face caches must be destroyed before the
 * library, whose release also frees its faces.
 */
#include "Runtime/Text/FontFreeType.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <string>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Serialize/BuiltinResources.h"
#include "Runtime/Text/FreeTypeLibrary.h"
#include "Runtime/Text/SystemFonts.h"

namespace
{
// Written only while gLibraryMutex is held, as are the two flags below. It is null both before the
// first use and after a failed creation; gLibraryTried tells the two apart.
FT_Library gLibrary = nullptr;
// Set by the class's initialisation; the library itself is made by the
// first caller that needs it (tried once), so a game that never renders a
// dynamic font never runs FreeType's start-up (its modules' code and
// tables stay out of the process's resident memory).
bool gLibraryInitialized = false;
bool gLibraryTried = false;
std::mutex gLibraryMutex;
// One conversion target shared by all fonts: a pointer into its buffer stays good only until
// RenderGlyph next converts a glyph.
FT_Bitmap gConversionBitmap;
bool gConversionBitmapInitialized = false;
// The memory block of each library made here, released with it.
FT_Library gBlockOwner = nullptr;
FT_Memory gBlock = nullptr;

// FreeType copes with a refused allocation, so its requests may fail
// instead of ending the process (a hostile font file can ask for a lot).
void* FreeTypeAlloc(FT_Memory, long size)
{
    return MallocWithLabel(size_t(size), 16, kMemFont, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
}

void FreeTypeFree(FT_Memory, void* block)
{
    FreeWithLabel(block, kMemFont);
}

void* FreeTypeRealloc(FT_Memory, long, long newSize, void* block)
{
    return ReallocWithLabel(block, size_t(newSize), 16, kMemFont, kAllocateOptionReturnNullIfOutOfMemory, __FILE__,
                            __LINE__);
}

// The order is user pointer, allocate, free, reallocate. The user pointer stays null because the
// callbacks ignore their FT_Memory argument.
const FT_MemoryRec_ kMemoryRecord = {nullptr, &FreeTypeAlloc, &FreeTypeFree, &FreeTypeRealloc};

// FreeType's style flags have italic = 1, bold = 2; the engine's the other
// way round.
int StyleBitsOfFace(FT_Long styleFlags)
{
    int style = 0;
    if (styleFlags & FT_STYLE_FLAG_BOLD)
        style |= kStyleBold;
    if (styleFlags & FT_STYLE_FLAG_ITALIC)
        style |= kStyleItalic;
    return style;
}

// Removes the first occurrence of part from name; true when there was one.
bool RemoveFirst(std::string& name, const char* part)
{
    size_t at = name.find(part);
    if (at == std::string::npos)
        return false;
    name.erase(at, std::strlen(part));
    return true;
}

// Sizes beyond this render nothing useful and only cost time and memory.
const int kMaximumGlyphSize = 500;
} // namespace

// FT_New_Library takes the caller's memory record and registers no modules, so the steps of
// FT_Init_FreeType are done by hand: allocate the record, create the library, add the default
// modules. On a nonzero result the record has been freed and the gBlock pair is unchanged.
int InitFreeTypeLibrary(FT_Library* library, const FT_MemoryRec_& memoryRecord)
{
    if (!FreeType().loaded)
        return FT_Err_Cannot_Open_Resource;
    void* block = MallocWithLabel(sizeof(FT_MemoryRec_), 16, kMemFont, kAllocateOptionReturnNullIfOutOfMemory,
                                  __FILE__, __LINE__);
    if (block == nullptr)
    {
        ErrorString("FT_Init_FreeType: cannot allocate memory manager");
        return FT_Err_Out_Of_Memory;
    }
    // The library keeps this pointer and allocates through it for its whole life, so the record
    // has to be on the heap and not on the stack.
    FT_Memory memory = static_cast<FT_Memory>(block);
    *memory = memoryRecord;
    FT_Error error = FreeType().New_Library(memory, library);
    if (error != 0)
    {
        FreeWithLabel(block, kMemFont);
        return error;
    }
    // Without the modules the library has no font drivers or rasterizers and could open no face.
    FreeType().Add_Default_Modules(*library);
    gBlockOwner = *library;
    gBlock = memory;
    return 0;
}

int DoneFreeTypeLibrary(FT_Library library)
{
    if (library == nullptr)
        return 0;
    // The library frees its own objects through the record in gBlock, so the block must go after
    // it.
    FreeType().Done_Library(library);
    if (library == gBlockOwner)
    {
        FreeWithLabel(gBlock, kMemFont);
        gBlockOwner = nullptr;
        gBlock = nullptr;
    }
    return 0;
}

// gLibrary is simply reset here, so a second start needs CleanupFreeType in between.
void InitializeFreeType()
{
    InitializeSystemFonts();
    std::lock_guard<std::mutex> guard(gLibraryMutex);
    gLibrary = nullptr;
    gLibraryTried = false;
    gLibraryInitialized = true;
}

void CleanupFreeType()
{
    // The bitmap's buffer came from the library's allocator, so it is given back while the library
    // still exists.
    if (gConversionBitmapInitialized)
    {
        FreeType().Bitmap_Done(gLibrary, &gConversionBitmap);
        gConversionBitmapInitialized = false;
    }
    {
        std::lock_guard<std::mutex> guard(gLibraryMutex);
        if (gLibraryInitialized)
        {
            DoneFreeTypeLibrary(gLibrary);
            gLibrary = nullptr;
            gLibraryTried = false;
            gLibraryInitialized = false;
        }
    }
    DestroySystemFontMap();
    CleanupSystemFonts();
}

FT_Library GetFreeTypeLibrary()
{
    // The lock makes two simultaneous first callers share one library. It ends on return and does
    // not cover what the caller does with the pointer.
    std::lock_guard<std::mutex> guard(gLibraryMutex);
    if (gLibraryInitialized && !gLibraryTried)
    {
        gLibraryTried = true;
        if (InitFreeTypeLibrary(&gLibrary, kMemoryRecord) != 0)
        {
            gLibrary = nullptr;
            ErrorString("Could not initialize FreeType");
        }
    }
    return gLibrary;
}

// Closes each non-null entry once, so one FT_Face must not sit under two keys. Faces reached
// through a fallback font stay in that font's cache and are closed with it.
void DestroyFontFaceCache(FontFaceCache& cache)
{
    for (auto& entry : cache)
        if (entry.second != nullptr)
            FreeType().Done_Face(entry.second);
    cache.clear();
}

// The result serves twice: FT_Load_Glyph takes it whole, and RenderGlyph reads the render mode out
// of it. Modes 0 and 3 are equal here; mode 2 asks for one-bit output, which RenderGlyph converts
// to bytes. An unknown mode is logged and treated like 0.
int GetFreeTypeLoadFlags(int renderingMode)
{
    switch (renderingMode)
    {
    case 0:
    case 3:
        return FT_LOAD_NO_HINTING;
    case 1:
        return FT_LOAD_DEFAULT;
    case 2:
        return FT_LOAD_TARGET_MONO;
    default:
        ErrorString("Unknown font rendering mode.");
        return FT_LOAD_NO_HINTING;
    }
}

// Codes below 32 are control characters. Font::CacheFontForText tests the same bound inline, so
// the two must change together.
bool IsRenderableCharacter(int code)
{
    return code >= 32;
}

void Font::LoadFontFromMemory()
{
    // Re-reading the data first closes the faces of the previous read.
    DestroyFontFaceCache(m_FaceCache);
    if (m_FontData.empty())
        return;
    FT_Library library = GetFreeTypeLibrary();
    if (library == nullptr)
        return;
    FT_Face face = nullptr;
    // FreeType reads from this buffer without copying it, so m_FontData must stay in place and
    // unchanged while the faces are open.
    if (FreeType().New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(m_FontData.data()), FT_Long(m_FontData.size()),
                           0, &face) != 0)
    {
        ErrorString("Failed to load font from memory");
        return;
    }
    std::string family = face->family_name != nullptr ? face->family_name : "Unreadeable font name.";
    // The file's own family goes to the front, so name searches reach the embedded face first.
    // Loading again finds it there and does not insert it twice.
    if (m_FontNames.empty() || m_FontNames[0] != family)
        m_FontNames.insert(m_FontNames.begin(), family);
    int style = StyleBitsOfFace(face->style_flags);
    m_FaceCache[FontFaceKey(family, style)] = face;
    if (style != 0)
    {
        // Requests for the family's regular style also find the font's own
        // file.
        FT_Face regular = nullptr;
        // A second face is opened on the same data, because storing the first pointer under two
        // keys would close it twice. A bold file of family X ends up as (X, 1) and (X, 0).
        if (FreeType().New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(m_FontData.data()),
                               FT_Long(m_FontData.size()), 0, &regular) == 0)
        {
            auto inserted = m_FaceCache.emplace(FontFaceKey(family, 0), regular);
            if (!inserted.second)
                FreeType().Done_Face(regular);
        }
    }
}

// The first entry found for the key decides, even a null one. A fallback font is searched by its
// own cache alone, not through its own fallbacks, and its face is not copied into this cache. A
// key missing from the system map leaves no entry, so it is looked up again next time.
FT_Face FindFontFace(FontFaceCache& cache, const FontFaceKey& key, Font::FallbackFonts& fallbacks)
{
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    for (PPtr<Font>& reference : fallbacks)
    {
        Font* fallback = reference.Resolve();
        if (fallback == nullptr)
            continue;
        auto inFallback = fallback->m_FaceCache.find(key);
        if (inFallback != fallback->m_FaceCache.end())
            return inFallback->second;
    }
    const SystemFontMap& systemFonts = GetSystemFontMap();
    auto system = systemFonts.find(key);
    if (system == systemFonts.end() || system->second.path.empty())
        return nullptr;
    FT_Face face = nullptr;
    FT_Library library = GetFreeTypeLibrary();
    if (library == nullptr || FreeType().New_Face(library, system->second.path.c_str(), system->second.faceIndex, &face) != 0)
        face = nullptr;
    cache[key] = face;
    return face;
}

// Glyph index 0 means the face lacks the character. A styled request falls back to the regular
// style only: 3 tries 3, then 0, not 1 or 2. RenderGlyph then imitates what the face lacks.
FT_Face FindFontFaceWithCharacter(FontFaceCache& cache, const FontFaceKey& key, Font::FallbackFonts& fallbacks,
                                  unsigned code)
{
    FT_Face face = FindFontFace(cache, key, fallbacks);
    if (face != nullptr && FreeType().Get_Char_Index(face, code) != 0)
        return face;
    if (key.style == 0)
        return nullptr;
    face = FindFontFace(cache, FontFaceKey(key.family, 0), fallbacks);
    if (face != nullptr && FreeType().Get_Char_Index(face, code) != 0)
        return face;
    return nullptr;
}

FT_Face FindFaceForCharacter(FontFaceCache& cache, const Font::FontNames& names, Font::FallbackFonts& fallbacks,
                             int style, unsigned code)
{
    for (const std::string& name : names)
    {
        if (FT_Face face = FindFontFaceWithCharacter(cache, FontFaceKey(name, style), fallbacks, code))
            return face;
        // A name may carry its style: "Foo Bold Italic" with style 0 is tried as it stands, then
        // as "Foo" with style 3.
        std::string stripped = name;
        int strippedStyle = style;
        if (RemoveFirst(stripped, " Bold"))
            strippedStyle |= kStyleBold;
        if (RemoveFirst(stripped, " Italic"))
            strippedStyle |= kStyleItalic;
        if (FT_Face face = FindFontFaceWithCharacter(cache, FontFaceKey(stripped, strippedStyle), fallbacks, code))
            return face;
    }
    for (const std::string& name : GetFallbackFontNames())
        if (FT_Face face = FindFontFaceWithCharacter(cache, FontFaceKey(name, style), fallbacks, code))
            return face;
    return nullptr;
}

const uint8_t* Font::RenderGlyph(uint32_t& width, uint32_t& rows, uint32_t& pitch, Rectf& vert, float& advance,
                                 int code, int size, int style)
{
    // 0 asks for the font's own size. The clamp comes after, so a stored size of 0 becomes 1.
    if (size == 0)
        size = m_FontSize;
    // Clamped before FreeType: a huge size would overflow size × 64 and make
    // enormous bitmaps.
    size = size < 1 ? 1 : (size > kMaximumGlyphSize ? kMaximumGlyphSize : size);
    FT_Face face = FindFaceForCharacter(m_FaceCache, m_FontNames, m_FallbackFonts, style, unsigned(code));
    if (face == nullptr)
    {
        Font* builtin = GetBuiltinFont();
        if (builtin != nullptr && builtin != this)
            face = FindFaceForCharacter(builtin->m_FaceCache, m_FontNames, builtin->m_FallbackFonts, style,
                                        unsigned(code));
        // The built-in font's bundled face carries its own family name, not
        // the "Arial" the data and the fallback list ask for: the built-in
        // font answers under its own names.
        if (face == nullptr && builtin != nullptr && builtin != this)
            face = FindFaceForCharacter(builtin->m_FaceCache, builtin->m_FontNames, builtin->m_FallbackFonts, style,
                                        unsigned(code));
    }
    if (face == nullptr)
        return nullptr;

    // Values are 16.16 fixed point. Bold asked of a face that is not bold stretches x by 0x14000,
    // which is 1.25; italic is imitated by leaning x by 0x4000, a quarter of y.
    FT_Matrix transform;
    transform.xx = (style & kStyleBold) && !(face->style_flags & FT_STYLE_FLAG_BOLD) ? 0x14000 : 0x10000;
    transform.xy = (style & kStyleItalic) && !(face->style_flags & FT_STYLE_FLAG_ITALIC) ? 0x4000 : 0;
    transform.yx = 0;
    transform.yy = 0x10000;
    // The transform stays on the face, which is cached and serves several styles, so it is set for
    // each render, identity included.
    FreeType().Set_Transform(face, &transform, nullptr);
    // At 72 dpi a point is a pixel, and sizes are in 64ths: 20 pixels is 1280. The width of 0
    // means the same as the height.
    if (FreeType().Set_Char_Size(face, 0, FT_F26Dot6(size) * 64, 72, 72) != 0)
        return nullptr;

    FT_UInt glyph = FreeType().Get_Char_Index(face, FT_ULong(unsigned(code)));
    if (glyph == 0)
        return nullptr;
    int loadFlags = GetFreeTypeLoadFlags(m_FontRenderingMode);
    if (FreeType().Load_Glyph(face, glyph, loadFlags) != 0)
        return nullptr;
    FT_GlyphSlot slot = face->glyph;
    // The render mode sits in bits 16 to 19 of the flags: FT_LOAD_TARGET_MONO is 2 × 65536 and
    // gives 2, mono; the other flags give 0, normal antialiasing. An embedded bitmap needs no
    // rendering.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FreeType().Render_Glyph(slot, FT_Render_Mode((loadFlags / 65536) % 16)) != 0)
        return nullptr;

    FT_Bitmap* bitmap = &slot->bitmap;
    if (bitmap->pixel_mode != FT_PIXEL_MODE_GRAY)
    {
        if (!gConversionBitmapInitialized)
        {
            FreeType().Bitmap_Init(&gConversionBitmap);
            gConversionBitmapInitialized = true;
        }
        // Gives one byte per pixel with rows padded to 4 bytes, so a width of 5 has a pitch of 8.
        if (FreeType().Bitmap_Convert(GetFreeTypeLibrary(), bitmap, &gConversionBitmap, 4) != 0)
            return nullptr;
        bitmap = &gConversionBitmap;
        // Rescaled to 0..255 when there are levels to spread; one level or
        // none leaves the bytes as they are.
        if (bitmap->num_grays != 256 && bitmap->num_grays > 1)
        {
            // A one-bit source has 2 levels, so scale is 255 and the bytes become 0 or 255.
            float scale = (1.0f / float(bitmap->num_grays - 1)) * 255.0f;
            size_t count = size_t(std::abs(bitmap->pitch)) * bitmap->rows;
            for (size_t i = 0; i < count; ++i)
                bitmap->buffer[i] = uint8_t(int(scale * float(bitmap->buffer[i])));
        }
    }
    width = bitmap->width;
    rows = bitmap->rows;
    pitch = uint32_t(std::abs(bitmap->pitch));
    // y points up and is measured from the ascent: bitmap_top 15 with an ascent of 18 gives -3,
    // and 12 rows give a height of -12, so the quad runs from -3 down to -15.
    vert = Rectf(float(slot->bitmap_left), float(slot->bitmap_top) - m_Ascent, float(width), -float(rows));
    // Advances come in 64ths of a pixel and are rounded: 650 gives 10, 672 gives 11.
    advance = float(std::floor(double(slot->metrics.horiAdvance) / 64.0 + 0.5));
    // A space ends here: null and no area, but with its advance set, which AddCharacterToTexture
    // keeps.
    if (width * rows == 0)
        return nullptr;
    return bitmap->buffer;
}

Font* GetBuiltinFont()
{
    BuiltinResources& resources = GetBuiltinResources();
    for (const BuiltinResources::Entry& entry : resources.GetEntries())
        if (entry.classID == ClassID::Font && std::strcmp(entry.name, "Arial.ttf") == 0)
            return static_cast<Font*>(resources.Get(ClassID::Font, "Arial.ttf"));
    return nullptr;
}
