#pragma once

// Bakes a TrueType (or other FreeType) font at one pixel size into a kit
// bitmap font: the glyphs of a character set packed a pixel apart into an
// ARGB32 texture (white, the glyph's coverage as alpha) and the stored fields
// of a lumoFontData in array mode: one record per code up to the highest,
// character 0 being the font's missing-glyph shape, which also stands in for
// every code of the range the font or the set lacks.
//
// Font units are pixels times unitsPerPixel; the pen sits on the lower edge
// of its line (the text mesh places a line's box from the pen up by one line
// height), so a glyph's corners are its bitmap's, raised by the line height
// less the face's ascender.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class Texture2D;

struct BakedGlyph
{
    int code = 0;
    // FreeType's metrics at the size, in pixels.
    int left = 0, top = 0, width = 0, height = 0;
    float advance = 0;
};

// The largest pixel size and character code the baker takes.
const int kMaxBakedFontSize = 512;
const int kMaxBakedCharacterCode = 0xFFFF;

// False with the reason for data FreeType does not read as a font, a size
// outside 1 to kMaxBakedFontSize, codes outside 1 to kMaxBakedCharacterCode
// or glyphs that do not fit one atlas. fields receives chars, kerningPairs,
// lineHeight, texelSize, version 2, gradientCount 1 and useDictionary false;
// glyphs (when given) the metrics of character 0 and every code of the set
// the font has.
bool BakeFont(const std::string& fontData, int pixelSize, const std::vector<int>& codes, float unitsPerPixel,
              Texture2D& texture, nlohmann::json& fields, std::string& error,
              std::vector<BakedGlyph>* glyphs = nullptr);

// One lumoFontChar record: its advance, its quad's upper-left (x0, y0) and
// lower-right (x1, y1) corners in font units and their texture coordinates.
nlohmann::json KitFontChar(float advance, float x0, float y0, float x1, float y1, float u0, float v0,
                           float u1, float v1);

// The stored fields of a lumoFontData in array mode from its records by code:
// one record per code up to the highest, character 0 (an empty glyph when
// records lack it) for every code records lack; the line height and the
// texel size in font units, version 2, gradientCount 1.
nlohmann::json KitFontFields(const std::map<int, nlohmann::json>& records, const nlohmann::json& kerning,
                             float lineHeight, float unitsPerPixel);
