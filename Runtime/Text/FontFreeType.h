#pragma once

#include <cstdint>

#include "Runtime/Text/Font.h"

struct FT_LibraryRec_;
typedef FT_LibraryRec_* FT_Library;
struct FT_MemoryRec_;

// The one FreeType library of the process: the Font class's initialisation
// makes it available, its first use makes it (once: a failure is logged
// then, and not retried), the class's clean-up releases it (with the
// system-font globals).
void InitializeFreeType();
void CleanupFreeType();
// The library, made on the first call after InitializeFreeType; null when
// it could not be made or the class is not initialised.
FT_Library GetFreeTypeLibrary();

// Makes a library whose allocations go to the Font label through a 16-byte
// copy of memoryRecord; 7 when that copy cannot be allocated. Named apart
// from FreeType's own FT_Init_FreeType and FT_Done_FreeType.
int InitFreeTypeLibrary(FT_Library* library, const FT_MemoryRec_& memoryRecord);
// Releases the library and its memory block; a null library does nothing.
int DoneFreeTypeLibrary(FT_Library library);

// FreeType load flags of a font rendering mode.
int GetFreeTypeLoadFlags(int renderingMode);
bool IsRenderableCharacter(int code);

// Face searches: the cache, the fallback fonts' caches, then the system map.
FT_Face FindFontFace(FontFaceCache& cache, const FontFaceKey& key, Font::FallbackFonts& fallbacks);
FT_Face FindFontFaceWithCharacter(FontFaceCache& cache, const FontFaceKey& key, Font::FallbackFonts& fallbacks,
                                  unsigned code);
FT_Face FindFaceForCharacter(FontFaceCache& cache, const Font::FontNames& names, Font::FallbackFonts& fallbacks,
                             int style, unsigned code);

// The built-in "Arial.ttf" (the bundled face under that name), or null; a
// build without one is quiet.
Font* GetBuiltinFont();
