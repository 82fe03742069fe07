#pragma once

// A kit bitmap font drawn by hand: a glyph table over a font image. Each
// glyph gives its character, its box in the image (pixels, y from the
// image's top), where the box's upper-left corner sits from the pen (pixels,
// y up; default the pen itself) and the pen's advance:
//     { "character": "0", "box": [0, 0, 3, 5], "offset": [0, 0], "advance": 4 }
// The font's fields are those of a lumoFontData in array mode, as the baked
// fonts have them (FontBaker.h): one record per code up to the highest, and
// character 0 (an empty glyph unless the table gives one) standing in for
// every code the table lacks.

#include <string>

#include <nlohmann/json.hpp>

// False with the reason (naming the glyph) for a table that is not a list of
// such glyphs, a character given twice or beyond U+FFFF, a box outside the
// image, or a line height that is not above 0. fields receives chars,
// kerningPairs (none), lineHeight, texelSize, version 2, gradientCount 1 and
// useDictionary false, in font units of unitsPerPixel a pixel.
bool BitmapFontFields(const nlohmann::json& glyphs, int imageWidth, int imageHeight, float lineHeight,
                      float unitsPerPixel, nlohmann::json& fields, std::string& error);
