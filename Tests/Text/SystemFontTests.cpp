/*
 * Checks how font files in a folder become a map from family and style to a file and face, and how
 * a font opens faces through it. Each test fills its own temporary folder with copied or rewritten
 * DejaVu files, and the fixture makes the lookup code read that folder. The map is shared and
 * built on first use, so files must be in place before GetSystemFontMap or a character lookup is
 * called. Rewriting names and building collections needs fontTools.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Runtime/Text/FontFreeType.h"
#include "Runtime/Text/SystemFonts.h"
#include "Tests/Text/TextTestSupport.h"

using namespace TextTests;

namespace
{
// Returns whatever folder holds at the time of the call, so a test can still redirect it until the
// map is built.
class FixtureFolder : public SystemFontFolderSource
{
public:
    std::string folder;
    std::string GetSystemFontFolder() const override { return folder; }
};

// Each test lists its own folder; the map is built again for it.
class SystemFonts : public ::testing::Test
{
protected:
    // Names the folder after the running test, so tests do not see each other's files. Destroying
    // the map afterwards forces the next lookup to list this folder.
    void SetUp() override
    {
        m_Source.folder = MakeTempFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        SetSystemFontFolderSource(&m_Source);
        DestroySystemFontMap();
    }
    void TearDown() override
    {
        // The source is a member of the fixture, so it is unregistered before the fixture goes
        // away; the map is dropped so that its paths do not outlive the test.
        SetSystemFontFolderSource(nullptr);
        DestroySystemFontMap();
    }

    // The target name is free to differ from the file's content, which several tests depend on.
    // The copy runs through the shell's cp.
    void Copy(const std::string& from, const std::string& name)
    {
        std::string command = "cp '" + from + "' '" + m_Source.folder + "/" + name + "'";
        ASSERT_EQ(0, std::system(command.c_str()));
    }
    // A copy of a DejaVu file whose style name (name IDs 2 and 17) is style.
    void Restyled(const std::string& from, const std::string& name, const std::string& style)
    {
        // Only the style strings are replaced. Family and style flags stay as they were, so the
        // copy still lands on the same key as its source.
        ASSERT_TRUE(RunFontTools("from fontTools.ttLib import TTFont\n"
                                 "f = TTFont('" + from + "')\n"
                                 "for r in f['name'].names:\n"
                                 "    if r.nameID in (2, 17):\n"
                                 "        r.string = '" + style + "'\n"
                                 "f.save('" + m_Source.folder + "/" + name + "')\n"));
    }
    std::string Path(const std::string& name) const { return m_Source.folder + "/" + name; }

    FixtureFolder m_Source;
};
} // namespace

TEST_F(SystemFonts, FontFilesAreListedByExtensionInAnyCase)
{
    for (const char* name : {"b.TTF", "a.ttc", "c.otf", "d.dfont", "e.woff", "f.ttf.bak", "noextension"})
        Copy(DejaVuPath("DejaVuSans.ttf"), name);
    FontNameList files;
    GetSystemFontFiles(files);
    // The list is sorted by name, although b.TTF was created first. Extensions count whatever
    // their case, and only at the very end, so f.ttf.bak is left out.
    EXPECT_EQ((FontNameList{Path("a.ttc"), Path("b.TTF"), Path("c.otf"), Path("d.dfont")}), files);
}

TEST_F(SystemFonts, KnownFilesAreTakenFromTheTableWithoutOpening)
{
    std::string family, styleName;
    // Starting at -1 makes an output that was never written stand out.
    int styleFlags = -1, faceFlags = -1;
    // The table is searched by file name without its extension.
    ASSERT_TRUE(LookupKnownFontFile("STHeiti-Medium", family, styleName, styleFlags, faceFlags));
    EXPECT_EQ("Heiti TC", family);
    EXPECT_EQ("Medium", styleName);
    EXPECT_EQ(2, styleFlags);
    EXPECT_EQ(25, faceFlags);
    EXPECT_FALSE(LookupKnownFontFile("DejaVuSans", family, styleName, styleFlags, faceFlags));
    // A known name holding a real three-face file still contributes face 0
    // only, under the table's family.
    ASSERT_TRUE(RunFontTools("from fontTools.ttLib import TTFont\n"
                             "from fontTools.ttLib.ttCollection import TTCollection\n"
                             "c = TTCollection()\n"
                             "c.fonts = [TTFont('" + DejaVuPath("DejaVuSans.ttf") + "'), TTFont('" +
                             DejaVuPath("DejaVuSans-Bold.ttf") + "'), TTFont('" + DejaVuPath("DejaVuSerif.ttf") +
                             "')]\n"
                             "c.save('" + Path("STHeiti-Light.ttc") + "')\n"));
    // The content is DejaVu, yet the entry below appears as Geeza Pro: for a known file name the
    // table decides, not the font.
    Copy(DejaVuPath("DejaVuSans.ttf"), "GeezaPro.ttf");
    Copy(DejaVuPath("DejaVuSans-Bold.ttf"), "GeezaProBold.ttf");
    const SystemFontMap& map = GetSystemFontMap();
    // Three files give two keys: the collection adds one face, and the two Geeza files compete for
    // the same key.
    ASSERT_EQ(2u, map.size());
    auto heiti = map.find(FontFaceKey("Heiti TC", 0));
    ASSERT_NE(map.end(), heiti);
    EXPECT_EQ(0, heiti->second.faceIndex);
    // Both Geeza rows map to the normal style; the first listed keeps it.
    auto geeza = map.find(FontFaceKey("Geeza Pro", 0));
    ASSERT_NE(map.end(), geeza);
    EXPECT_EQ(Path("GeezaPro.ttf"), geeza->second.path);
}

TEST_F(SystemFonts, AnUnknownCollectionRegistersEachOfItsFaces)
{
    // The same three faces as in the test above, but under a name the table does not hold, so the
    // file is opened and its faces are read.
    ASSERT_TRUE(RunFontTools("from fontTools.ttLib import TTFont\n"
                             "from fontTools.ttLib.ttCollection import TTCollection\n"
                             "c = TTCollection()\n"
                             "c.fonts = [TTFont('" + DejaVuPath("DejaVuSans.ttf") + "'), TTFont('" +
                             DejaVuPath("DejaVuSans-Bold.ttf") + "'), TTFont('" + DejaVuPath("DejaVuSerif.ttf") +
                             "')]\n"
                             "c.save('" + Path("Three.ttc") + "')\n"));
    const SystemFontMap& map = GetSystemFontMap();
    ASSERT_EQ(3u, map.size());
    struct Case
    {
        const char* family;
        int style;
        // The position inside the collection has to be kept, since all three entries share one
        // path.
        int faceIndex;
    } cases[] = {{"DejaVu Sans", 0, 0}, {"DejaVu Sans", kStyleBold, 1}, {"DejaVu Serif", 0, 2}};
    for (const Case& c : cases)
    {
        auto found = map.find(FontFaceKey(c.family, c.style));
        ASSERT_NE(map.end(), found) << c.family;
        EXPECT_EQ(c.faceIndex, found->second.faceIndex) << c.family;
        EXPECT_EQ(Path("Three.ttc"), found->second.path);
    }
}

TEST_F(SystemFonts, ALaterFileTakesAKeyOnlyWithTheCanonicalStyleName)
{
    // Both are (DejaVu Sans, bold); "a" is listed first.
    Restyled(DejaVuPath("DejaVuSans-Bold.ttf"), "a.ttf", "Regular");
    Copy(DejaVuPath("DejaVuSans-Bold.ttf"), "b.ttf");
    Restyled(DejaVuPath("DejaVuSans.ttf"), "c.ttf", "Book");
    Restyled(DejaVuPath("DejaVuSans.ttf"), "d.ttf", "Plain");
    const SystemFontMap& map = GetSystemFontMap();
    // The first file listed normally holds its key. Here a.ttf calls its bold face "Regular", so
    // b.ttf, whose style name is the canonical one for bold, takes the key over.
    EXPECT_EQ(Path("b.ttf"), map.at(FontFaceKey("DejaVu Sans", kStyleBold)).path);
    // Neither "Book" nor "Plain" is canonical: the first stays.
    EXPECT_EQ(Path("c.ttf"), map.at(FontFaceKey("DejaVu Sans", 0)).path);
}

TEST_F(SystemFonts, FontsFindCharactersInSystemFontsAndOpenThemOncePerKey)
{
    Copy(DejaVuPath("DejaVuSerif.ttf"), "DejaVuSerif.ttf");
    ObjectPtr<Font> font = MakeFont();
    font->m_ConvertCase = Font::kDynamicFont;
    // The font has a name but no data of its own, so its face can only come from the system map.
    font->m_FontNames = {"DejaVu Serif"};
    FT_Face face = FindFaceForCharacter(font->m_FaceCache, font->m_FontNames, font->m_FallbackFonts, 0, 'A');
    ASSERT_NE(nullptr, face);
    // The face is stored in the font's own cache under family and style.
    EXPECT_EQ(face, font->m_FaceCache.at(FontFaceKey("DejaVu Serif", 0)));
    // A second character in the same family and style returns the same face, and the cache still
    // has one entry: the file was not opened again.
    EXPECT_EQ(face, FindFaceForCharacter(font->m_FaceCache, font->m_FontNames, font->m_FallbackFonts, 0, 'B'));
    EXPECT_EQ(1u, font->m_FaceCache.size());
}

TEST_F(SystemFonts, WithoutAFolderEveryLookupMisses)
{
    // Changing the folder after SetUp still works because the map has not been built yet.
    m_Source.folder += "/missing";
    // A folder that does not exist gives an empty map rather than an error.
    EXPECT_TRUE(GetSystemFontMap().empty());
    const FontNameList& fallbacks = GetFallbackFontNames();
    // The fallback names are a fixed list that does not depend on which fonts were found, so all
    // 11 are there even with an empty map.
    ASSERT_EQ(11u, fallbacks.size());
    EXPECT_EQ("Arial", fallbacks.front());
    EXPECT_EQ("LastResort", fallbacks.back());
}
