/*
 * Opens a dynamic font's own bytes with FreeType and derives its ascent and line spacing in pixels
 * from the face's design units, releasing the face and the library again before it returns.
 */
#include "Tools/ContentBuilder/FontMetrics.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Runtime/Text/Font.h"

bool SetDynamicFontMetrics(Font& font, std::string& error)
{
    if (!font.IsDynamic() || font.m_FontData.empty())
        return true;
    if (font.m_FontSize <= 0)
    {
        error = "a dynamic font needs a font size above 0";
        return false;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
    {
        error = "FreeType does not start";
        return false;
    }
    FT_Face face = nullptr;
    const bool read = FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(font.m_FontData.data()),
                                         FT_Long(font.m_FontData.size()), 0, &face) == 0;
    if (read && face->units_per_EM > 0)
    {
        // Design units scaled exactly, not FreeType's rounded pixel metrics:
        // the runtime places glyphs from the same unrounded ascent.
        const float scale = float(font.m_FontSize) / float(face->units_per_EM);
        // At size 16 with 2048 units to the em the scale is 1/128, so an ascender of 1900 gives an
        // ascent of 14.84375.
        font.m_Ascent = float(face->ascender) * scale;
        font.m_LineSpacing = float(face->height) * scale;
    }
    else
        error = "the font data is no face FreeType reads";
    // Settled before the release below, since it still reads the face.
    const bool done = read && face->units_per_EM > 0;
    if (face != nullptr)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
    return done;
}
