/*
 * Bakes a font file into one texture and the stored fields of a kit font. BakeFont renders the
 * missing-glyph shape and each requested character with FreeType, has PackImages join the glyph
 * images in the texture, and then turns metrics and packed regions into one record per character.
 * KitFontChar shapes a record and KitFontFields gathers the records into the font's fields.
 * FreeType's metrics are in pixels; unitsPerPixel scales them on the way into the fields.
 */
#include "Tools/ContentBuilder/FontBaker.h"

#include <algorithm>
#include <cstring>
#include <map>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/Object.h"
#include "Tools/ContentBuilder/KitContent.h"

using nlohmann::json;

namespace
{
// A library and face of its own for each bake, released on every path.
struct FaceHolder
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FaceHolder()
    {
        // The face goes first: releasing the library also destroys its faces, and a face may not
        // be released after that.
        if (face != nullptr)
            FT_Done_Face(face);
        if (library != nullptr)
            FT_Done_FreeType(library);
    }
};

// The glyph's coverage as the alpha of white ARGB32 texels; null for an
// empty glyph (a blank) or one FreeType renders in another pixel mode.
Texture2D* GlyphImage(const FT_Bitmap& bitmap)
{
    // The caller tells the two null cases apart by the size: a blank has no width or height, an
    // unsupported pixel mode has both.
    if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
        return nullptr;
    const int width = int(bitmap.width), height = int(bitmap.rows);
    Texture2D* image = NewTexture();
    if (image == nullptr || !image->InitTexture(width, height, kTexFormatARGB32, 0, 1))
    {
        if (image != nullptr)
            DeleteObject(image);
        return nullptr;
    }
    uint8_t* pixels = image->GetRawImageData();
    for (int row = 0; row < height; ++row)
    {
        // FreeType's rows run down from the top; the texture's row 0 is the
        // lowest line.
        const uint8_t* source = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
        // In a glyph 3 rows high, FreeType's row 0 goes to texture row 2. The source steps by
        // pitch, which can differ from the width, while the texture's rows are packed at 4 bytes a
        // texel.
        uint8_t* destination = pixels + size_t(height - 1 - row) * width * 4;
        for (int x = 0; x < width; ++x)
        {
            destination[x * 4 + 0] = source[x];
            destination[x * 4 + 1] = destination[x * 4 + 2] = destination[x * 4 + 3] = 255;
        }
    }
    return image;
}

json Vector3(float x, float y) { return json::array({x, y, 0}); }
} // namespace

json KitFontChar(float advance, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1)
{
    return json{{"advance", advance}, {"flipped", false}, {"channel", 0}, {"p0", Vector3(x0, y0)},
                {"p1", Vector3(x1, y1)}, {"uv0", Vector3(u0, v0)}, {"uv1", Vector3(u1, v1)}};
}

// The array is indexed by character code, so it runs without gaps from 0 to the highest code, and
// unused codes get a copy of record 0. Records for 0 and 65 give 66 entries, of which 1 to 64
// repeat record 0. The records come already scaled; lineHeight comes in pixels and is scaled here.
json KitFontFields(const std::map<int, json>& records, const json& kerning, float lineHeight, float unitsPerPixel)
{
    json chars = json::array();
    const json none = records.count(0) != 0 ? records.at(0) : KitFontChar(0, 0, 0, 0, 0, 0, 0, 0, 0);
    const int highest = records.empty() ? 0 : records.rbegin()->first;
    for (int code = 0; code <= highest; ++code)
    {
        auto found = records.find(code);
        chars.push_back(found != records.end() ? found->second : none);
    }
    json fields = json::object();
    fields["chars"] = chars;
    fields["kerningPairs"] = kerning;
    fields["lineHeight"] = lineHeight * unitsPerPixel;
    fields["texelSize"] = json::array({unitsPerPixel, unitsPerPixel});
    fields["version"] = 2;
    fields["gradientCount"] = 1;
    fields["useDictionary"] = false;
    return fields;
}

// FreeType reads the font from fontData without copying it, so the string must outlive the face.
// The fields and glyphs are written only on success, but the texture may have been changed by a
// bake that fails.
bool BakeFont(const std::string& fontData, int pixelSize, const std::vector<int>& codes, float unitsPerPixel,
              Texture2D& texture, json& fields, std::string& error, std::vector<BakedGlyph>* glyphs)
{
    if (pixelSize < 1 || pixelSize > kMaxBakedFontSize)
    {
        error = FormatString("a font is baked at 1 to %d pixels, not %d", kMaxBakedFontSize, pixelSize);
        return false;
    }
    // Code 0 is refused because that record is kept for the missing-glyph shape. The upper bound
    // also limits the character array, which grows with the highest code.
    for (int code : codes)
        if (code < 1 || code > kMaxBakedCharacterCode)
        {
            error = FormatString("the character set holds codes 1 to %d, not %d", kMaxBakedCharacterCode, code);
            return false;
        }
    FaceHolder holder;
    if (FT_Init_FreeType(&holder.library) != 0 ||
        FT_New_Memory_Face(holder.library, reinterpret_cast<const FT_Byte*>(fontData.data()), FT_Long(fontData.size()),
                           0, &holder.face) != 0)
    {
        // Leaves the destructor no face to release, since none was opened.
        holder.face = nullptr;
        error = "the font file is not a font FreeType reads";
        return false;
    }
    FT_Face face = holder.face;
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0)
    {
        error = FormatString("the font has no size of %d pixels", pixelSize);
        return false;
    }
    // FreeType gives these in 1/64 pixel: 1216 is 19 pixels.
    const float ascender = float(face->size->metrics.ascender) / 64.f;
    const float lineHeight = float(face->size->metrics.height) / 64.f;

    // Character 0 is the missing-glyph shape (glyph index 0); the set's codes
    // follow, each once, those the font lacks left out.
    std::vector<int> baked(1, 0);
    std::vector<FT_UInt> indices(1, 0);
    std::vector<int> sorted = codes;
    // unique drops only equal neighbours, so the codes are sorted first: 66, 65, 66 becomes 65,
    // 66.
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (int code : sorted)
    {
        const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(code));
        if (index == 0)
            continue;
        baked.push_back(code);
        indices.push_back(index);
    }

    std::vector<BakedGlyph> metrics;
    std::vector<Texture2D*> images;
    std::vector<std::string> imageNames;
    // Runs parallel to metrics: the glyph's index in images, or -1 for a blank.
    std::vector<int> imageOf;
    bool good = true;
    for (size_t i = 0; i < baked.size() && good; ++i)
    {
        // Each load overwrites the face's single glyph slot, so metrics and pixels are copied out
        // before the next round. Errors leave by break, not return, so that the images made so far
        // are still deleted below.
        if (FT_Load_Glyph(face, indices[i], FT_LOAD_RENDER) != 0)
        {
            error = FormatString("FreeType does not render the glyph of character %d", baked[i]);
            good = false;
            break;
        }
        const FT_GlyphSlot slot = face->glyph;
        BakedGlyph glyph;
        glyph.code = baked[i];
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.width = int(slot->bitmap.width);
        glyph.height = int(slot->bitmap.rows);
        glyph.advance = float(slot->advance.x) / 64.f;
        Texture2D* image = GlyphImage(slot->bitmap);
        if (image == nullptr && glyph.width > 0 && glyph.height > 0)
        {
            error = FormatString("the glyph of character %d is not a grey-level image", baked[i]);
            good = false;
            break;
        }
        imageOf.push_back(image != nullptr ? int(images.size()) : -1);
        if (image != nullptr)
        {
            images.push_back(image);
            imageNames.push_back(FormatString("the glyph of character %d", baked[i]));
        }
        metrics.push_back(glyph);
    }
    std::vector<AtlasEntry> regions;
    if (good && !images.empty() && !PackImages(images, imageNames, texture, regions, error))
        good = false;
    // A set of blanks alone leaves nothing to pack, but the font still gets a small texture.
    if (good && images.empty() && !texture.InitTexture(4, 4, kTexFormatARGB32, 0, 1))
    {
        error = "the font's texture can not be made";
        good = false;
    }
    for (Texture2D* image : images)
        DeleteObject(image);
    if (!good)
        return false;

    const float width = float(texture.GetDataWidth()), height = float(texture.GetDataHeight());
    const float u = unitsPerPixel;
    std::map<int, json> records;
    for (size_t i = 0; i < metrics.size(); ++i)
    {
        const BakedGlyph& glyph = metrics[i];
        if (imageOf[i] < 0)
        {
            // A blank keeps its advance, so a space still moves the pen, and its quad has no size.
            records[glyph.code] = KitFontChar(glyph.advance * u, 0, 0, 0, 0, 0, 0, 0, 0);
            continue;
        }
        const AtlasEntry& region = regions[size_t(imageOf[i])];
        // The pen sits on the lower edge of its line (the text mesh's
        // anchors place a line's box from the pen up by one line height),
        // so a glyph's corners are measured up from there.
        const float lineTop = lineHeight - ascender;
        // With a line height of 24 and an ascender of 19, lineTop is 5: a glyph with top 14 and
        // height 14 spans 19 down to 5. Regions count y down from the top but v runs up, so y 32
        // in a texture 128 high gives v 0.75.
        records[glyph.code] =
            KitFontChar(glyph.advance * u, float(glyph.left) * u, (float(glyph.top) + lineTop) * u,
                        float(glyph.left + glyph.width) * u, (float(glyph.top - glyph.height) + lineTop) * u,
                        float(region.x) / width, 1.f - float(region.y) / height,
                        float(region.x + region.width) / width, 1.f - float(region.y + region.height) / height);
    }

    json kerning = json::array();
    if (FT_HAS_KERNING(face))
    {
        // Starts at 1 to leave out the missing-glyph shape. Order matters in a pair, so both
        // orders are asked for; an amount of -128 is -2 pixels.
        for (size_t a = 1; a < baked.size(); ++a)
            for (size_t b = 1; b < baked.size(); ++b)
            {
                FT_Vector amount = {0, 0};
                if (FT_Get_Kerning(face, indices[a], indices[b], FT_KERNING_DEFAULT, &amount) == 0 && amount.x != 0)
                    kerning.push_back(json{{"c0", baked[a]}, {"c1", baked[b]}, {"amount", float(amount.x) / 64.f * u}});
            }
    }

    fields = KitFontFields(records, kerning, lineHeight, u);
    if (glyphs != nullptr)
        *glyphs = metrics;
    return true;
}
