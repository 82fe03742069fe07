/*
 * Turns a hand-written glyph table into a font's stored fields: each entry is checked, converted
 * from image pixels to font units and texture coordinates, and kept in a map by character code.
 * The first bad entry ends the work with a message in error, and fields is assigned only once the
 * whole table has passed.
 */
#include "Tools/ContentBuilder/BitmapFont.h"

#include <map>
#include <vector>

#include "Runtime/Core/StringUtilities.h"
#include "Tools/ContentBuilder/FontBaker.h"
#include "Tools/ContentBuilder/KitContent.h"

using nlohmann::json;

namespace
{
// With integers set, a number written 3.0 is refused, since the JSON library keeps it as floating
// point.
bool IsNumbers(const json& value, size_t count, bool integers)
{
    if (!value.is_array() || value.size() != count)
        return false;
    for (const json& number : value)
        if (integers ? !number.is_number_integer() : !number.is_number())
            return false;
    return true;
}
} // namespace

bool BitmapFontFields(const json& glyphs, int imageWidth, int imageHeight, float lineHeight, float unitsPerPixel,
                      json& fields, std::string& error)
{
    // Negated so that NaN is refused as well.
    if (!(lineHeight > 0))
    {
        error = "\"lineHeight\" is a number of pixels above 0";
        return false;
    }
    if (!glyphs.is_array() || glyphs.empty())
    {
        error = "\"glyphs\" lists the font's glyphs";
        return false;
    }
    const float u = unitsPerPixel;
    std::map<int, json> records;
    for (size_t i = 0; i < glyphs.size(); ++i)
    {
        const json& glyph = glyphs[i];
        const std::string where = FormatString("glyph %d", int(i));
        std::vector<int> codes;
        // A missing "character" reads as null and fails the text test; the object test comes first
        // because value() throws on anything else.
        if (!glyph.is_object() || !glyph.value("character", json()).is_string() ||
            !DecodeUtf8(glyph["character"].get<std::string>(), codes) || codes.size() != 1)
        {
            error = where + " names its \"character\": one character up to U+FFFF";
            return false;
        }
        const int code = codes[0];
        const std::string named = FormatString("the glyph of character %d", code);
        // Without this check a misspelt "offset" would silently leave the glyph at the pen.
        for (auto it = glyph.begin(); it != glyph.end(); ++it)
            if (it.key() != "character" && it.key() != "box" && it.key() != "offset" && it.key() != "advance")
            {
                error = named + " has an unknown entry '" + it.key() + "'";
                return false;
            }
        const json offset = glyph.value("offset", json::array({0, 0}));
        if (!IsNumbers(glyph.value("box", json()), 4, true) || !IsNumbers(offset, 2, false) ||
            !glyph.value("advance", json()).is_number())
        {
            error = named + " gives its \"box\" (x, y, width, height in whole pixels), its \"advance\" and may give "
                            "an \"offset\" (x, y)";
            return false;
        }
        const json& box = glyph["box"];
        const int x = box[0].get<int>(), y = box[1].get<int>(), width = box[2].get<int>(), height = box[3].get<int>();
        // Subtracting from the image's side avoids overflow in x + width; the sign tests before it
        // keep the subtraction in range. A box of no width or height passes.
        if (x < 0 || y < 0 || width < 0 || height < 0 || x > imageWidth - width || y > imageHeight - height)
        {
            error = FormatString("%s (%d, %d, %d x %d) must lie inside the %d x %d image", named.c_str(), x, y, width,
                                 height, imageWidth, imageHeight);
            return false;
        }
        if (records.count(code) != 0)
        {
            error = named + " is given twice";
            return false;
        }
        const float left = offset[0].get<float>(), top = offset[1].get<float>();
        const float w = float(imageWidth), h = float(imageHeight);
        // Box y runs down from the image's top, while font and texture y run up, hence the
        // subtractions. In a 30 x 5 image at 0.01 units a pixel, box [0, 0, 3, 5] at the pen spans
        // (0, 0) to (0.03, -0.05) and texture (0, 1) to (0.1, 0).
        records[code] = KitFontChar(glyph["advance"].get<float>() * u, left * u, top * u, (left + float(width)) * u,
                                    (top - float(height)) * u, float(x) / w, 1.f - float(y) / h,
                                    float(x + width) / w, 1.f - float(y + height) / h);
    }
    fields = KitFontFields(records, json::array(), lineHeight, u);
    return true;
}
