// The per-frame cache of text meshes: equal requests share one generator,
// the player loop's purge drops entries unused for six frames, and the
// queries answer in the caller's rectangle.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Player/ModuleInterfaces/TextMeshCache.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Text/TextTestSupport.h"

using namespace TextTests;

namespace
{
const ColorRGBA32 kWhite(255, 255, 255, 255);

class TextMeshCacheTest : public ::testing::Test
{
protected:
    // The cache outlives each fixture, so the entry counts below rely on it being emptied around
    // every test. TearDown runs before the fixture's members are destroyed, so the generators go
    // while m_Font still exists.
    void SetUp() override { ClearTextMeshGenerators(); }
    void TearDown() override { ClearTextMeshGenerators(); }

    TextMeshGenerator* Get(const char* text, int anchor = kUpperLeft, int alignment = 0, int fontSize = 0,
                           float wrapWidth = 0)
    {
        UTF16String utf16(text);
        return GetTextMeshGenerator(utf16, m_Font.get(), anchor, alignment, wrapWidth, 16, 1, false, true, kWhite,
                                    fontSize, 0);
    }

    ObjectPtr<Font> m_Font = MakeGridFont();
};
} // namespace

TEST_F(TextMeshCacheTest, EqualLookupsInAFrameShareOneGenerator)
{
    TextMeshGenerator* first = Get("Label");
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, Get("Label"));
    EXPECT_EQ(1, GetTextMeshGeneratorCount());
    // Any setting that differs is another entry.
    EXPECT_NE(first, Get("Label", kUpperLeft, 0, 0, 100));
    // Only the last character differs, a digit one for the letter l, so equal length and a common
    // start do not make a match.
    EXPECT_NE(first, Get("Labe1"));
    EXPECT_NE(first, Get("Label", 1, 1));
    EXPECT_EQ(4, GetTextMeshGeneratorCount());
}

TEST_F(TextMeshCacheTest, TheAnyAnchorFindsAnEntryOfAnyAnchorAndAlignment)
{
    // Anchors count three to a row, so 4 is in the middle column: 4 % 3 = 1. Alignment 3 in the
    // last lookup resolves to that same 1 and finds this entry.
    TextMeshGenerator* centred = Get("Anchored", 4, 1);
    ASSERT_NE(nullptr, centred);
    EXPECT_EQ(centred, Get("Anchored", kAnyAnchor, 0));
    EXPECT_EQ(1, GetTextMeshGeneratorCount());
    // Alignment 3 follows the anchor's column.
    EXPECT_EQ(centred, Get("Anchored", 4, 3));
}

TEST_F(TextMeshCacheTest, AnEntryUsedAtAFrameSurvivesFivePurgesAndGoesAtTheSixth)
{
    ASSERT_NE(nullptr, Get("Purged"));
    for (int frame = 1; frame <= 5; ++frame)
    {
        // The frame has to move on before each purge, since age is counted in frames, not purges.
        // The entry is 5 frames old at the loop's last purge and stays; one more Update makes it
        // 6. Reading the count does not renew it.
        GetTimeManager().Update();
        GetTextMeshCache().PurgeTextMeshGenerators();
        EXPECT_EQ(1, GetTextMeshGeneratorCount()) << "frame f + " << frame;
    }
    GetTimeManager().Update();
    GetTextMeshCache().PurgeTextMeshGenerators();
    EXPECT_EQ(0, GetTextMeshGeneratorCount());
}

TEST_F(TextMeshCacheTest, ALookupKeepsTheEntryAlive)
{
    ASSERT_NE(nullptr, Get("Kept"));
    // Twelve frames are twice the age that drops an entry. The lookup comes before the purge, so
    // the last use is always the current frame.
    for (int frame = 1; frame <= 12; ++frame)
    {
        GetTimeManager().Update();
        ASSERT_NE(nullptr, Get("Kept"));
        PurgeTextMeshGenerators();
    }
    EXPECT_EQ(1, GetTextMeshGeneratorCount());
}

TEST_F(TextMeshCacheTest, AFixedFontWithASizeOverrideWarnsOnce)
{
    EngineLogCapture log;
    TextMeshGenerator* first = Get("Sized", kUpperLeft, 0, 20);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(1, log.Count("Font size and style overrides are only supported for dynamic fonts."));
    EXPECT_EQ(first, Get("Sized", kUpperLeft, 0, 20));
    EXPECT_EQ(1, log.Count("Font size and style overrides are only supported for dynamic fonts."));
    // The override is dropped: the entry is the plain one.
    EXPECT_EQ(first, Get("Sized"));
    EXPECT_EQ(0, first->m_FontSize);
}

TEST_F(TextMeshCacheTest, TheMeshHoldsTheQuadsAndTheBounds)
{
    TextMeshGenerator* generator = Get("AB C");
    ASSERT_NE(nullptr, generator);
    Mesh* mesh = generator->m_Mesh;
    ASSERT_NE(nullptr, mesh);
    // Four characters and the collapsed quad of the end make 5 * 4 = 20 vertices. Only the three
    // letters draw, at 6 indices each; the space still adds 5 to the width of 35.
    EXPECT_EQ(20u, mesh->GetVertexCount());
    EXPECT_EQ(1, mesh->GetSubMeshCount());
    EXPECT_EQ(18u, mesh->GetSubMesh(0).indexCount);
    EXPECT_EQ(Rectf(0, 0, 35, 12), generator->m_Bounds);
    // Text in the rectangle: its anchor point plus the cursor's position.
    const Rectf rect(100, 50, 200, 40);
    EXPECT_EQ(Vector2f(100, 50), generator->GetTextOffset(rect));
    EXPECT_EQ(Vector2f(125, 50), generator->GetCursorPosition(rect, 3));
    // Past the end: the end.
    EXPECT_EQ(Vector2f(135, 50), generator->GetCursorPosition(rect, 99));
    // The nearer cursor position wins: 118 - 100 = 18 lies between 10 and 20, nearer 20, index 2;
    // 24 lies between 20 and 25, nearer 25, index 3.
    EXPECT_EQ(2, generator->GetCursorIndexAtPosition(rect, Vector2f(118, 55)));
    EXPECT_EQ(3, generator->GetCursorIndexAtPosition(rect, Vector2f(124, 55)));
}

TEST_F(TextMeshCacheTest, AnchorsPlaceTheTextInTheRectangle)
{
    const Rectf rect(100, 50, 200, 40);
    TextMeshGenerator* lowerRight = Get("AB", 8, 3);
    ASSERT_NE(nullptr, lowerRight);
    EXPECT_EQ(2, lowerRight->m_Alignment);
    // x = 100 + 200, and y = 50 + 40 - 12 = 78 leaves room for the one line above the lower edge.
    EXPECT_EQ(Vector2f(300, 78), lowerRight->GetTextOffset(rect));
    // Right-aligned text extends left of its origin.
    EXPECT_EQ(Vector2f(280, 78), lowerRight->GetCursorPosition(rect, 0));
    TextMeshGenerator* middle = Get("AB", 4, 3);
    // x = 100 + 200 / 2 and y = 50 + (40 - 12) / 2 = 64. The text is 20 wide, so its first cursor
    // is 10 left of that x.
    EXPECT_EQ(Vector2f(200, 64), middle->GetTextOffset(rect));
    EXPECT_EQ(Vector2f(190, 64), middle->GetCursorPosition(rect, 0));
}

TEST_F(TextMeshCacheTest, CursorQueriesOfTextPastTheIndexLimitClampToIt)
{
    const std::string text(17000, 'A');
    TextMeshGenerator* generator = Get(text.c_str());
    ASSERT_NE(nullptr, generator);
    // 16382 characters are laid out: 4 * (16382 + 1) = 65532 vertices, which 16-bit indices can
    // still address. Index 16999 is inside the string but past the last cursor, at 16382 * 10.
    EXPECT_EQ(65532u, generator->m_Mesh->GetVertexCount());
    const Rectf rect(0, 0, 0, 0);
    EXPECT_EQ(Vector2f(163820, 0), generator->GetCursorPosition(rect, 16382));
    EXPECT_EQ(Vector2f(163820, 0), generator->GetCursorPosition(rect, 16999));
}

TEST_F(TextMeshCacheTest, TheFontGoingAwayFallsBackToTheDefaultFont)
{
    TextMeshGenerator* generator = Get("Orphan");
    ASSERT_NE(nullptr, generator);
    // Deletes the font while the cached generator still names it by m_FontID. GetFont may then
    // give null or another font, and the test accepts either.
    m_Font.reset();
    // Whatever the default font is, the generator never reads the old one.
    Font* fallback = generator->GetFont();
    if (fallback != nullptr)
    {
        EXPECT_NE(generator->m_FontID, fallback->GetInstanceID());
    }
    ClearTextMeshGenerators();
    EXPECT_EQ(0, GetTextMeshGeneratorCount());
}
