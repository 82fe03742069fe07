/*
 * Runs dynamic fonts on real FreeType faces opened from DejaVu files. The face tests follow the
 * search from a name and style to a face, first in the font's own cache and then in its fallback
 * fonts; the rendering tests check the pixels, quad and advance that come out for a code, size and
 * style. The FreeType library is shared and made at its first use, so a test that makes it fail
 * has to restore it before it ends. Expected sizes are in pixels and hold for these font files.
 */
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <set>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Text/FontFreeType.h"
#include "Runtime/Text/SystemFonts.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Text/TextTestSupport.h"

using namespace TextTests;

namespace
{
// The outputs of one render. The advance starts at -1, so a test can tell that a failed render
// left it alone. The pixels are also kept as a copy, which lets two renders be compared by value.
struct Glyph
{
    const uint8_t* pixels = nullptr;
    uint32_t width = 0, rows = 0, pitch = 0;
    Rectf vert = Rectf(0, 0, 0, 0);
    float advance = -1;
    std::vector<uint8_t> bytes;
};

Glyph Render(Font& font, int code, int size, int style)
{
    Glyph g;
    g.pixels = font.RenderGlyph(g.width, g.rows, g.pitch, g.vert, g.advance, code, size, style);
    // Rows lie pitch bytes apart but hold width bytes of pixels. Copying width bytes per row
    // leaves out any padding, so equal glyphs compare equal whatever their pitch. Without pixels
    // the copy stays empty.
    if (g.pixels != nullptr)
        for (uint32_t j = 0; j < g.rows; ++j)
            g.bytes.insert(g.bytes.end(), g.pixels + j * g.pitch, g.pixels + j * g.pitch + g.width);
    return g;
}

// A failure is recorded without ending the test, and the result is then null. The caller has to
// close an opened face or put it into a font's face cache.
FT_Face OpenFace(const std::string& path)
{
    FT_Face face = nullptr;
    EXPECT_EQ(0, FT_New_Face(GetFreeTypeLibrary(), path.c_str(), 0, &face)) << path;
    return face;
}

std::vector<std::string> Names(const Font& font)
{
    return std::vector<std::string>(font.m_FontNames.begin(), font.m_FontNames.end());
}
} // namespace

// FreeType's start-up runs at the library's first use, not at the Font
// class's: a game without dynamic fonts never runs it. Its allocations are
// refused here, so a library made at the class's initialisation would log
// there; a refused library is reported once and not tried again.
TEST(FontFaces, TheLibraryIsMadeAtItsFirstUseAndAFailureIsLoggedOnce)
{
    CleanupFreeType();
    InitializeSystemFonts();
    GetMemoryManager().SetFailAllocationsForTesting(kMemFont, true);
    {
        EngineLogCapture log;
        InitializeFreeType();
        EXPECT_EQ(0, log.Count("Could not initialize FreeType"));
        // The first use tries and logs; the second finds the failure remembered and returns null
        // silently.
        EXPECT_EQ(nullptr, GetFreeTypeLibrary());
        EXPECT_EQ(nullptr, GetFreeTypeLibrary());
        EXPECT_EQ(1, log.Count("Could not initialize FreeType"));
    }
    GetMemoryManager().SetFailAllocationsForTesting(kMemFont, false);
    // Allowing allocations again is not enough, since a refused library is not tried again.
    // Cleaning up and initialising clears that state for the uses that follow.
    CleanupFreeType();
    InitializeFreeType();
    ASSERT_NE(nullptr, GetFreeTypeLibrary());
    ObjectPtr<Font> font = MakeDynamicFont(DejaVuPath("DejaVuSans-Bold.ttf"), 16, {"Arial"});
    EXPECT_EQ(2u, font->m_FaceCache.size());
}

TEST(FontFaces, AFontsOwnBoldFileIsFoundUnderItsFamilyInBothStyles)
{
    ASSERT_NE(nullptr, GetFreeTypeLibrary());
    ObjectPtr<Font> font = MakeDynamicFont(DejaVuPath("DejaVuSans-Bold.ttf"), 16, {"Arial"});
    EXPECT_EQ((std::vector<std::string>{"DejaVu Sans", "Arial"}), Names(*font));
    ASSERT_EQ(2u, font->m_FaceCache.size());
    auto bold = font->m_FaceCache.find(FontFaceKey("DejaVu Sans", kStyleBold));
    auto regular = font->m_FaceCache.find(FontFaceKey("DejaVu Sans", 0));
    ASSERT_NE(font->m_FaceCache.end(), bold);
    ASSERT_NE(font->m_FaceCache.end(), regular);
    // Two keys hold two separately opened faces. If they shared one, closing the cached faces one
    // by one would close it twice.
    EXPECT_NE(bold->second, regular->second);
    // Reading again closes the first faces and opens the file anew; the name
    // is already first.
    font->LoadFontFromMemory();
    EXPECT_EQ(2u, font->m_FaceCache.size());
    EXPECT_EQ((std::vector<std::string>{"DejaVu Sans", "Arial"}), Names(*font));
}

TEST(FontFaces, GarbageDataLogsAndKeepsTheNames)
{
    EngineLogCapture log;
    ObjectPtr<Font> font = MakeFont();
    font->m_ConvertCase = Font::kDynamicFont;
    const char garbage[] = "this is not a font file at all";
    font->m_FontData.assign(garbage, garbage + sizeof(garbage));
    font->m_FontNames.push_back("Nothing");
    font->OnLoaded(0);
    EXPECT_EQ(1, log.Count("Failed to load font from memory"));
    EXPECT_TRUE(font->m_FaceCache.empty());
    EXPECT_EQ((std::vector<std::string>{"Nothing"}), Names(*font));
    // No face anywhere: nothing rendered and the outputs stay.
    Glyph g = Render(*font, 'A', 16, 0);
    EXPECT_EQ(nullptr, g.pixels);
    EXPECT_EQ(-1.0f, g.advance);
}

TEST(FontRendering, GlyphSizesAndAdvancesOfDejaVuSans)
{
    ObjectPtr<Font> regular = MakeDynamicFont(DejaVuPath("DejaVuSans.ttf"), 16);
    ObjectPtr<Font> bold = MakeDynamicFont(DejaVuPath("DejaVuSans-Bold.ttf"), 16);
    regular->m_FontRenderingMode = 1;
    bold->m_FontRenderingMode = 1;
    Glyph a = Render(*regular, 'A', 0, 0);
    ASSERT_NE(nullptr, a.pixels);
    EXPECT_EQ(11u, a.width);
    EXPECT_EQ(12u, a.rows);
    EXPECT_EQ(11.0f, a.advance);
    // The quad starts at its top, 12 above the baseline, and its height is negative because it
    // runs downwards. With the ascent of 15 set below, the top becomes 12 - 15 = -3.
    EXPECT_EQ(Rectf(a.vert.x, 12.0f, 11.0f, -12.0f), a.vert);
    // The ascent moves the quad down.
    regular->m_Ascent = 15;
    EXPECT_EQ(-3.0f, Render(*regular, 'A', 16, 0).vert.y);

    Glyph space = Render(*regular, ' ', 16, 0);
    // A blank has no pixels, yet its advance is filled in, so a null result alone does not mean
    // that no face was found.
    EXPECT_EQ(nullptr, space.pixels);
    EXPECT_EQ(5.0f, space.advance);

    Glyph boldA = Render(*bold, 'A', 16, kStyleBold);
    EXPECT_EQ(13u, boldA.width);
    EXPECT_EQ(12u, boldA.rows);
    EXPECT_EQ(12.0f, boldA.advance);
    // The bold face is not widened again; the regular face is.
    EXPECT_EQ(boldA.bytes, Render(*bold, 'A', 16, 0).bytes);
    Glyph synthetic = Render(*regular, 'A', 16, kStyleBold);
    EXPECT_GT(synthetic.width, a.width);
    // The advance is the face's own.
    EXPECT_EQ(a.advance, synthetic.advance);
    EXPECT_EQ(a.rows, synthetic.rows);
}

TEST(FontRendering, ItalicShearsOnlyFacesThatAreNotItalic)
{
    ObjectPtr<Font> regular = MakeDynamicFont(DejaVuPath("DejaVuSans.ttf"), 32);
    ObjectPtr<Font> oblique = MakeDynamicFont(DejaVuPath("DejaVuSans-Oblique.ttf"), 32);
    Glyph upright = Render(*regular, 'l', 0, 0);
    Glyph sheared = Render(*regular, 'l', 0, kStyleItalic);
    // A quarter of the height is added to the width of the upright stem.
    EXPECT_EQ(upright.rows, sheared.rows);
    // The slant moves the top of a stem sideways by a quarter of its height, so 24 rows would add
    // about 6 columns. The tolerance of 2 allows for rounding at the edges.
    EXPECT_NEAR(float(upright.width) + 0.25f * float(upright.rows), float(sheared.width), 2.0f);
    EXPECT_EQ(Render(*oblique, 'l', 0, 0).bytes, Render(*oblique, 'l', 0, kStyleItalic).bytes);
}

TEST(FontRendering, RenderingModes)
{
    ObjectPtr<Font> font = MakeDynamicFont(DejaVuPath("DejaVuSans.ttf"), 16);
    font->m_FontRenderingMode = 2;
    Glyph mono = Render(*font, 'g', 0, 0);
    ASSERT_NE(nullptr, mono.pixels);
    std::set<uint8_t> levels(mono.bytes.begin(), mono.bytes.end());
    // Mode 2 gives pixels that are fully off or fully on; mode 0 smooths the edges, so more than
    // two levels occur.
    EXPECT_EQ((std::set<uint8_t>{0, 255}), levels);

    font->m_FontRenderingMode = 0;
    Glyph gray = Render(*font, 'g', 0, 0);
    std::set<uint8_t> grays(gray.bytes.begin(), gray.bytes.end());
    EXPECT_GT(grays.size(), 2u);

    EngineLogCapture log;
    font->m_FontRenderingMode = 7;
    Glyph unknown = Render(*font, 'g', 0, 0);
    EXPECT_EQ(1, log.Count("Unknown font rendering mode."));
    // An unknown mode is reported and then rendered exactly like mode 0.
    EXPECT_EQ(gray.bytes, unknown.bytes);
    EXPECT_EQ(FT_LOAD_NO_HINTING, GetFreeTypeLoadFlags(3));
}

TEST(FontRendering, HugeSizesAreClampedBeforeFreeType)
{
    ObjectPtr<Font> font = MakeDynamicFont(DejaVuPath("DejaVuSans.ttf"), 16);
    Glyph huge = Render(*font, 'A', 100000, 0);
    ASSERT_NE(nullptr, huge.pixels);
    // Without a clamp, a capital letter at size 100000 would be tens of thousands of rows high.
    EXPECT_LT(huge.rows, 1000u);
    EXPECT_EQ(nullptr, Render(*font, 0x10FFFF, 16, 0).pixels);
}

TEST(FontFaces, StyleWordsInANameAreTriedAsStyles)
{
    ObjectPtr<Font> font = MakeFont();
    font->m_ConvertCase = Font::kDynamicFont;
    font->m_FontNames.push_back("Arial Rounded MT Bold");
    FT_Face bold = OpenFace(DejaVuPath("DejaVuSans-Bold.ttf"));
    // The face is stored under another family's name, as the search goes by key and not by the
    // name inside the file. No key has the full name; with the word Bold cut off and taken as a
    // style the key fits, even though style 0 was requested.
    font->m_FaceCache[FontFaceKey("Arial Rounded MT", kStyleBold)] = bold;
    EXPECT_EQ(bold, FindFaceForCharacter(font->m_FaceCache, font->m_FontNames, font->m_FallbackFonts, 0, 'A'));
    // A key whose face lacks the character misses.
    EXPECT_EQ(nullptr, FindFaceForCharacter(font->m_FaceCache, font->m_FontNames, font->m_FallbackFonts, 0, 0x4E00));
}

TEST(FontFaces, AStyledKeyThenTriesTheRegularKeyOfItsName)
{
    ObjectPtr<Font> font = MakeFont();
    font->m_ConvertCase = Font::kDynamicFont;
    font->m_FontNames = {"First", "Second"};
    FT_Face first = OpenFace(DejaVuPath("DejaVuSans.ttf"));
    FT_Face second = OpenFace(DejaVuPath("DejaVuSerif-Bold.ttf"));
    font->m_FaceCache[FontFaceKey("First", 0)] = first;
    font->m_FaceCache[FontFaceKey("Second", kStyleBold)] = second;
    // First is tried in bold and then in regular before Second is tried at all, so an earlier
    // name's regular face wins over a later name's exact style.
    EXPECT_EQ(first, FindFaceForCharacter(font->m_FaceCache, font->m_FontNames, font->m_FallbackFonts, kStyleBold, 'A'));
    // A null entry ends the search for its key: both keys of the first name
    // now miss.
    font->m_FaceCache[FontFaceKey("First", 0)] = nullptr;
    // Closed here because the cache entry that held it has just been set to null.
    FT_Done_Face(first);
    EXPECT_EQ(second, FindFaceForCharacter(font->m_FaceCache, font->m_FontNames, font->m_FallbackFonts, kStyleBold, 'A'));
}

TEST(FontFaces, FallbackFontsAreSearchedAfterTheFontsOwnFaces)
{
    ObjectPtr<Font> fallback = MakeDynamicFont(DejaVuPath("DejaVuSerif.ttf"), 16);
    ObjectPtr<Font> font = MakeFont();
    font->m_ConvertCase = Font::kDynamicFont;
    // The name matches the fallback's face, but the font has no faces of its own, so the hit comes
    // from the fallback's cache.
    font->m_FontNames = {"DejaVu Serif"};
    font->m_FallbackFonts.push_back(PPtr<Font>(fallback.get()));
    FT_Face found = FindFaceForCharacter(font->m_FaceCache, font->m_FontNames, font->m_FallbackFonts, 0, 'A');
    EXPECT_EQ(fallback->m_FaceCache.begin()->second, found);
    // Found in the fallback's cache, so not copied into the font's.
    EXPECT_TRUE(font->m_FaceCache.empty());
    EXPECT_TRUE(font->HasCharacter('A', 0, 0));
    EXPECT_NE(nullptr, Render(*font, 'A', 16, 0).pixels);
}
