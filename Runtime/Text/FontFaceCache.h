#pragma once

#include <map>
#include <string>
#include <utility>

#include "Runtime/Core/LabeledAllocator.h"

struct FT_FaceRec_;
typedef FT_FaceRec_* FT_Face;

// A face is asked for by family name and style bits (1 bold, 2 italic),
// ordered by name byte-wise, then by style.
struct FontFaceKey
{
    std::string family;
    int style = 0;

    FontFaceKey() = default;
    FontFaceKey(std::string inFamily, int inStyle) : family(std::move(inFamily)), style(inStyle) {}
    bool operator<(const FontFaceKey& other) const
    {
        int c = family.compare(other.family);
        return c != 0 ? c < 0 : style < other.style;
    }
    bool operator==(const FontFaceKey& other) const { return family == other.family && style == other.style; }
};

// The open faces of one font; an entry may hold null after a failed open,
// which ends a search for its key.
typedef std::map<FontFaceKey, FT_Face, std::less<FontFaceKey>,
                 LabeledStlAllocator<std::pair<const FontFaceKey, FT_Face>, kMemFontId>>
    FontFaceCache;

// Closes every face of the cache and empties it.
void DestroyFontFaceCache(FontFaceCache& cache);
