#pragma once

// FreeType renders the dynamic fonts' glyphs. It is opened at the first font
// the engine reads instead of being linked: linked, it and the libraries it
// needs (brotli's two) sat in the process's global scope, which every symbol
// of the GL driver and its compiler library (opened later at start) is
// looked up through first.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_MODULE_H

struct FreeTypeLibrary
{
    // False when the library could not be loaded or lacks a function the
    // engine calls (logged once): dynamic fonts then render nothing.
    bool loaded = false;
    FT_Error (*New_Library)(FT_Memory, FT_Library*);
    void (*Add_Default_Modules)(FT_Library);
    FT_Error (*Done_Library)(FT_Library);
    FT_Error (*New_Face)(FT_Library, const char*, FT_Long, FT_Face*);
    FT_Error (*New_Memory_Face)(FT_Library, const FT_Byte*, FT_Long, FT_Long, FT_Face*);
    FT_Error (*Done_Face)(FT_Face);
    FT_UInt (*Get_Char_Index)(FT_Face, FT_ULong);
    void (*Set_Transform)(FT_Face, FT_Matrix*, FT_Vector*);
    FT_Error (*Set_Char_Size)(FT_Face, FT_F26Dot6, FT_F26Dot6, FT_UInt, FT_UInt);
    FT_Error (*Load_Glyph)(FT_Face, FT_UInt, FT_Int32);
    FT_Error (*Render_Glyph)(FT_GlyphSlot, FT_Render_Mode);
    void (*Bitmap_Init)(FT_Bitmap*);
    FT_Error (*Bitmap_Convert)(FT_Library, const FT_Bitmap*, FT_Bitmap*, FT_Int);
    FT_Error (*Bitmap_Done)(FT_Library, FT_Bitmap*);
};

// Loads the library at the first call (from any thread) and answers the same
// table afterwards.
const FreeTypeLibrary& FreeType();
