/*
 * Fills one table of FreeType function pointers by exported name and hands out the same table to
 * each caller.
 */
#include "Runtime/Text/FreeTypeLibrary.h"

#include "Runtime/Core/LibraryFunctions.h"

const FreeTypeLibrary& FreeType()
{
    return LoadLibraryOnce<FreeTypeLibrary>(
        "libfreetype.so.6", "FreeType",
        [](LibraryFunctionBinder& bind, FreeTypeLibrary& library)
        {
            // A lookup by name can't check argument types, so each field's declaration must match
            // FreeType's own signature. A name that can't be found leaves loaded false for the
            // table, which callers must test before using a pointer.
            bind(library.New_Library, "FT_New_Library");
            bind(library.Add_Default_Modules, "FT_Add_Default_Modules");
            bind(library.Done_Library, "FT_Done_Library");
            bind(library.New_Face, "FT_New_Face");
            bind(library.New_Memory_Face, "FT_New_Memory_Face");
            bind(library.Done_Face, "FT_Done_Face");
            bind(library.Get_Char_Index, "FT_Get_Char_Index");
            bind(library.Set_Transform, "FT_Set_Transform");
            bind(library.Set_Char_Size, "FT_Set_Char_Size");
            bind(library.Load_Glyph, "FT_Load_Glyph");
            bind(library.Render_Glyph, "FT_Render_Glyph");
            bind(library.Bitmap_Init, "FT_Bitmap_Init");
            bind(library.Bitmap_Convert, "FT_Bitmap_Convert");
            bind(library.Bitmap_Done, "FT_Bitmap_Done");
        },
        "Fonts", "dynamic fonts render no glyphs");
}
