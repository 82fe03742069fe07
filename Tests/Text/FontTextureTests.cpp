/*
 * Drives a dynamic font from character requests to pixels in its alpha texture. The fixture loads
 * DejaVu Sans at size 16 into a 256 x 256 texture; requests made through Cache then add records to
 * m_CharacterRects and cells to m_PlacedRects, which the tests read directly. Some tests set the
 * packer's or the texture's state by hand before a call, to reach one placement or failure. The
 * parameterised test at the end draws the texture through a real OpenGL ES context and compares it
 * with a freshly rendered glyph.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>

#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Text/TextFormat.h"
#include "Runtime/Text/TextFormatter.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Tests/GfxDevice/DrawState.h"
#include "Tests/GfxDevice/HeadlessGL.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Text/TextTestSupport.h"

using namespace TextTests;

namespace
{
// Widens each byte to one UTF-16 unit without decoding, so it suits ASCII text only. Going through
// uint8_t keeps a byte above 127 from being sign-extended, and the terminating zero is left out.
std::vector<uint16_t> Utf16(const char* text)
{
    std::vector<uint16_t> out;
    for (const char* c = text; *c != 0; ++c)
        out.push_back(uint8_t(*c));
    return out;
}

// The defaults request the font's own size, written as 0, in the normal style and with no
// rich-text changes.
bool Cache(Font& font, const std::vector<uint16_t>& text, int size = 0, int style = 0,
           const dynamic_array<TextFormatChange>& changes = dynamic_array<TextFormatChange>(kMemTempAllocId))
{
    return font.CacheFontForText(text.data(), int(text.size()), size, style, changes);
}

// A dynamic DejaVu Sans font with its own alpha texture.
class FontTexture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The null device's record allows 256 pixels; fonts go up to 4096.
        m_SavedMaximum = GetGpuCaps().maxTextureSize;
        // The limit is global state, so TearDown has to put back the value saved above or later
        // tests would run with 4096.
        GetGpuCaps().maxTextureSize = 4096;
        m_Texture.reset(static_cast<Texture2D*>(
            Object::CreateObjectByClassID(ClassID::Texture2D, 0, kMemBaseObject, kCreateObjectDefault)));
        m_Texture->Reset();
        m_Font = MakeFont();
        m_Font->m_Texture = PPtr<Texture>(m_Texture.get());
        // The case setting doubles as the switch that makes this a dynamic font.
        m_Font->m_ConvertCase = Font::kDynamicFont;
        m_Font->m_FontSize = 16;
        std::vector<char> bytes = ReadFileBytes(DejaVuPath("DejaVuSans.ttf"));
        m_Font->m_FontData.assign(bytes.begin(), bytes.end());
        m_Font->m_FontNames.push_back("DejaVu Sans");
        // Loading comes last, once the texture, mode, size and font data are all in place.
        m_Font->OnLoaded(0);
    }
    void TearDown() override
    {
        // The font goes before the texture that its m_Texture refers to.
        m_Font.reset();
        m_Texture.reset();
        GetGpuCaps().maxTextureSize = m_SavedMaximum;
    }

    // The newest glyph record. At least one character must have been cached, and the reference
    // should be read before another request adds to the array.
    const CharacterInfo& Last() const { return m_Font->m_CharacterRects.back(); }

    int m_SavedMaximum = 0;
    ObjectPtr<Texture2D> m_Texture;
    ObjectPtr<Font> m_Font;
};
} // namespace

TEST_F(FontTexture, ResetMakesAClearedAlphaTextureAndATileOfEightTimesTheSize)
{
    EXPECT_EQ(256, m_Texture->GetDataWidth());
    EXPECT_EQ(256, m_Texture->GetDataHeight());
    EXPECT_EQ(1, m_Texture->GetTextureFormat());
    // 8 * 16 = 128, so the 256 x 256 texture divides into 2 x 2 tiles and packing starts in the
    // first.
    EXPECT_EQ(128u, m_Font->m_PackingAreaSize);
    EXPECT_EQ(0u, m_Font->m_PackingTile);
}

TEST_F(FontTexture, SizesOfTheFontsOwnAndZeroShareAnEntryAndControlCodesAreSkipped)
{
    // The explicit size comes first, so the record's size of 0 below shows that 16 was turned into
    // 0 rather than copied from the second request.
    ASSERT_TRUE(Cache(*m_Font, Utf16("A"), 16));
    ASSERT_TRUE(Cache(*m_Font, Utf16("A"), 0));
    // All three codes are below 32. The request succeeds but adds no record, which keeps the count
    // at one.
    std::vector<uint16_t> control = {9, 10, 31};
    ASSERT_TRUE(Cache(*m_Font, control));
    ASSERT_EQ(1u, m_Font->m_CharacterRects.size());
    EXPECT_EQ(0, Last().size);
    // Lookups treat sizes the same way: asking for 16 finds the record stored under 0.
    EXPECT_EQ(11.0f, m_Font->GetCharacterWidth('A', 16, 0));
    // Another size or style is another entry.
    ASSERT_TRUE(Cache(*m_Font, Utf16("A"), 24, kStyleBold));
    EXPECT_EQ(2u, m_Font->m_CharacterRects.size());
    EXPECT_EQ(1u, m_Font->m_CharacterCache.size());
}

TEST_F(FontTexture, ASpaceTakesItsCellAndAWideGlyphIsStoredTurned)
{
    m_Font->m_CharacterPadding = 2;
    ASSERT_TRUE(Cache(*m_Font, Utf16(" ")));
    // A space has no pixels but still takes one, plus the padding of 2 on both sides: 1 + 2 * 2 =
    // 5. This reference is read before the next request can move the array.
    const Font::PlacedRect& cell = m_Font->m_PlacedRects.back();
    EXPECT_EQ(1 + 4, cell.width);
    EXPECT_EQ(1 + 4, cell.height);
    EXPECT_EQ(5.0f, Last().width);
    // The uv rectangle covers the padding alone, 4 pixels, one less than the cell.
    EXPECT_EQ(4.0f / 256.0f, Last().uv.width);

    // The em dash is much wider than it is high, which is what makes the packer turn it.
    std::vector<uint16_t> dash = {0x2014};
    ASSERT_TRUE(Cache(*m_Font, dash));
    const CharacterInfo& turned = Last();
    EXPECT_TRUE(turned.flipped);
    // The quad keeps the upright shape; the texture holds it turned.
    EXPECT_GT(turned.vert.width, -turned.vert.height);
    EXPECT_LT(turned.uv.width, -turned.uv.height);
    // Turned, the quad's width runs along the texture's height, so the two match in pixels once uv
    // is multiplied by 256. Both heights are negative, hence the minus signs.
    EXPECT_EQ(turned.vert.width, -turned.uv.height * 256.0f);
}

TEST_F(FontTexture, CellsSlideLeftButNeverOntoTheFirstColumn)
{
    // Leaves (5, 0) as the single candidate. Clearing invalidates the iterator m_NextFreePosition,
    // so it has to be set again before anything is placed.
    m_Font->m_FreePositions.clear();
    m_Font->m_FreePositions.insert(std::make_pair(5, 0));
    m_Font->m_NextFreePosition = m_Font->m_FreePositions.begin();
    // Calls the packer directly so that it works on the list prepared above.
    ASSERT_TRUE(m_Font->AddCharacterToTexture('A', 16, 0));
    const Font::PlacedRect& cell = m_Font->m_PlacedRects.back();
    // The cell slides from x = 5 as far as it can, and stops at 1 although column 0 is empty too.
    EXPECT_EQ(1, cell.x);
    EXPECT_EQ(0, cell.y);
    EXPECT_EQ(1.0f / 256.0f, Last().uv.x);
    // Placing a cell offers two new candidates, its top right corner and its bottom left one, both
    // measured from where it ended up, not from (5, 0).
    EXPECT_EQ(1u, m_Font->m_FreePositions.count(std::make_pair(1 + cell.width, 0)));
    EXPECT_EQ(1u, m_Font->m_FreePositions.count(std::make_pair(1, cell.height)));
}

TEST_F(FontTexture, TilesAreLaidOutRowByRow)
{
    m_Font->m_PackingAreaSize = 128;
    // With two tiles of 128 to a row, tile 2 is the first of the second row, so its origin is (0,
    // 128).
    m_Font->m_PackingTile = 2;
    m_Font->ResetPacker();
    ASSERT_TRUE(m_Font->AddCharacterToTexture('A', 16, 0));
    EXPECT_EQ(0.0f, Last().uv.x);
    // The uv rectangle starts at the glyph's bottom edge: 128 for the tile, 12 rows of 'A' and 0
    // for the cell's y, giving 140 / 256.
    EXPECT_EQ(float(128 + 12 + 0) / 256.0f, Last().uv.y);
}

TEST_F(FontTexture, AFullTextureRebuildsWithTheFramesCharactersAndGrows)
{
    // The mesh cache is shared, so it is emptied first; the single entry counted below is then
    // this test's own, and its disappearance later means something.
    ClearTextMeshGenerators();
    UTF16String label("Cached");
    ASSERT_NE(nullptr, GetTextMeshGenerator(label, m_Font.get(), kUpperLeft, 0, 0.0f, 16.0f, 1.0f, false, true,
                                            ColorRGBA32(255, 255, 255, 255), 0, 0));
    ASSERT_EQ(1, GetTextMeshGeneratorCount());
    // Many sizes of many characters overflow 256 x 256 twice.
    std::vector<uint16_t> text = Utf16("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    bool ok = true;
    // Sizes 20 to 60 in steps of 4 are 11 requests of 62 characters, 682 glyphs in all. The loop
    // ends at the first request that fails.
    for (int size = 20; size <= 60 && ok; size += 4)
        ok = Cache(*m_Font, text, size);
    EXPECT_TRUE(ok);
    // The rebuild emptied the cache of meshes laid out on the old texture.
    EXPECT_EQ(0, GetTextMeshGeneratorCount());
    EXPECT_GT(m_Font->m_TexWidth * m_Font->m_TexHeight, 256u * 256u);
    // The font keeps its own copy of the dimensions, and it must agree with the texture or uv
    // coordinates would be scaled wrongly.
    EXPECT_EQ(int(m_Font->m_TexWidth), m_Texture->GetDataWidth());
    // Every character of the last request is still present.
    for (uint16_t code : text)
        EXPECT_TRUE(m_Font->HasCharacterInTexture(code, 60, 0)) << char(code);
}

TEST_F(FontTexture, ATextureBeyondTheLimitFailsWithAMessage)
{
    // Twice the limit of 4096 set by the fixture. Only the width is forced, yet the failure leaves
    // a square size within the limit.
    m_Font->m_TexWidth = 8192;
    EngineLogCapture log;
    EXPECT_FALSE(m_Font->ResetCachedTexture());
    EXPECT_EQ(1, log.Count("Failed to generate dynamic font texture"));
    EXPECT_LE(m_Font->m_TexWidth, 4096u);
    EXPECT_EQ(m_Font->m_TexWidth, m_Font->m_TexHeight);
}

TEST_F(FontTexture, TextAboveTheLargestCachedSizeDrawsFromTheLargestGlyphScaledUp)
{
    const int largest = Font::kMaximumCachedSize;
    // The oversized requests come first, so the record must already have been clamped when the
    // largest size itself is asked for.
    for (int size : {largest + 1, 2 * largest, largest})
        ASSERT_TRUE(Cache(*m_Font, Utf16("A"), size)) << size;
    // One glyph, recorded at the largest size, serves all three requests.
    ASSERT_EQ(1u, m_Font->m_CharacterRects.size());
    EXPECT_EQ(largest, Last().size);
    Rectf atLargest, uv;
    bool flipped = false;
    ASSERT_TRUE(m_Font->GetCharacterRenderInfo('A', largest, 0, atLargest, uv, flipped));
    EXPECT_GT(atLargest.width, 0.0f);
    for (int size : {largest + 1, 2 * largest})
    {
        Rectf vert;
        EXPECT_TRUE(m_Font->GetCharacterRenderInfo('A', size, 0, vert, uv, flipped)) << size;
        // The font hands out the same unscaled quad and advance for any size above the largest;
        // enlarging them is left to the formatter, as the widths below show.
        EXPECT_EQ(atLargest, vert) << size;
        EXPECT_EQ(m_Font->GetCharacterWidth('A', largest, 0), m_Font->GetCharacterWidth('A', size, 0)) << size;
    }

    // Laid out at twice the largest size, the quad is twice as wide.
    auto quadWidth = [this](int size) {
        std::vector<uint16_t> text = Utf16("A");
        dynamic_array<UIVertex> vertices(kMemTempAllocId);
        vertices.reserve(8);
        TextFormatter formatter(text.data(), int(text.size()), *m_Font, ColorRGBA32(255, 255, 255, 255), size, 0,
                                FLT_MAX, false, 0, 1.0f, 0, 40, true, 1.0f, vertices);
        formatter.Prepare();
        formatter.Layout();
        return vertices[1].position.x - vertices[0].position.x;
    };
    const float single = quadWidth(largest);
    EXPECT_GT(single, 0.0f);
    // Allows one unit of difference for rounding.
    EXPECT_NEAR(2.0f * single, quadWidth(2 * largest), 1.0f);
}

TEST_F(FontTexture, RichTextChangesSetSizeAndStyleAndSkipTheirMarkup)
{
    // "a<b>b</b>" with the markup covered by the changes.
    std::vector<uint16_t> text = Utf16("a<b>b</b>");
    dynamic_array<TextFormatChange> changes(kMemTempAllocId);
    TextFormatChange open;
    // In the text, 'a' is at 0, the opening tag at 1 to 3, 'b' at 4 and the closing tag at 5 to 8.
    open.start = 1;
    open.length = 3;
    open.flags = TextFormatChange::kBold | TextFormatChange::kSize;
    // The markup itself names no size: caching goes by the records, not by what the text says.
    open.size = 30;
    TextFormatChange close;
    close.start = 5;
    close.length = 4;
    close.flags = TextFormatChange::kClosing;
    changes.push_back(open);
    changes.push_back(close);
    ASSERT_TRUE(Cache(*m_Font, text, 0, 0, changes));
    ASSERT_EQ(2u, m_Font->m_CharacterRects.size());
    EXPECT_TRUE(m_Font->HasCharacterInTexture('a', 0, 0));
    EXPECT_TRUE(m_Font->HasCharacterInTexture('b', 30, kStyleBold));
    EXPECT_FALSE(m_Font->HasCharacterInTexture('<', 0, 0));

    // A stray closing keeps the request's own format.
    dynamic_array<TextFormatChange> stray(kMemTempAllocId);
    stray.push_back(close);
    // Nothing is open at this point, and a length of 0 covers no characters, so 'c' at index 0 is
    // still cached.
    stray.back().start = 0;
    stray.back().length = 0;
    ASSERT_TRUE(Cache(*m_Font, Utf16("c"), 0, 0, stray));
    EXPECT_TRUE(m_Font->HasCharacterInTexture('c', 0, 0));
}

// The parameter is the value given to disableSubTextureUpload, so the same pixels are checked
// along both upload paths.
class FontTextureOnMesa : public testing::TestWithParam<bool>
{
};

TEST_P(FontTextureOnMesa, GlyphPixelsReachTheDeviceTexture)
{
    HeadlessGL gl(3, 256, 256);
    if (!gl.IsReady())
        GTEST_SKIP() << "no OpenGL ES context through EGL";
    // Set before the texture and font are created, because it decides whether the texture keeps a
    // readable copy, as checked after loading.
    GetGpuCaps().disableSubTextureUpload = GetParam();
    GfxDeviceGLES& device = static_cast<GfxDeviceGLES&>(gl.Device());
    ObjectPtr<Texture2D> texture(static_cast<Texture2D*>(
        Object::CreateObjectByClassID(ClassID::Texture2D, 0, kMemBaseObject, kCreateObjectDefault)));
    texture->Reset();
    ObjectPtr<Font> font = MakeFont();
    font->m_Texture = PPtr<Texture>(texture.get());
    font->m_ConvertCase = Font::kDynamicFont;
    font->m_FontSize = 16;
    font->m_CharacterPadding = 2;
    std::vector<char> bytes = ReadFileBytes(DejaVuPath("DejaVuSans.ttf"));
    font->m_FontData.assign(bytes.begin(), bytes.end());
    font->m_FontNames.push_back("DejaVu Sans");
    font->OnLoaded(0);
    EXPECT_EQ(GetParam(), texture->IsReadable());
    ASSERT_TRUE(Cache(*font, Utf16("A")));

    uint32_t width = 0, rows = 0, pitch = 0;
    Rectf vert;
    float advance;
    // Renders the glyph a second time as the reference. The bitmap is copied at once, and pitch,
    // not width, is the distance between its rows.
    const uint8_t* glyph = font->RenderGlyph(width, rows, pitch, vert, advance, 'A', 16, 0);
    ASSERT_NE(nullptr, glyph);
    std::vector<uint8_t> expected(size_t(pitch) * rows);
    std::memcpy(expected.data(), glyph, expected.size());
    const CharacterInfo& info = font->m_CharacterRects.back();
    // The first cell sits in the texture's corner. Each side has 2 pixels of padding, hence the 4,
    // and the rectangle runs from the bottom edge upwards with a negative height.
    EXPECT_EQ(Rectf(0, float(rows + 4) / 256.0f, float(width + 4) / 256.0f, -float(rows + 4) / 256.0f), info.uv);

    SetFullScreenView(device, 256, 256);
    SetOpaqueWithoutDepth(device);
    const std::vector<uint8_t> screen = DrawTextureFullScreen(device, texture->GetTextureID(), 256);
    ASSERT_EQ(size_t(256 * 256 * 4), screen.size());
    // The glyph sits at (2, 2); everything around it is clear.
    for (uint32_t y = 0; y < rows + 4; ++y)
        for (uint32_t x = 0; x < width + 4; ++x)
        {
            bool inside = x >= 2 && y >= 2 && x < width + 2 && y < rows + 2;
            // Subtracting the padding of 2 is done only inside the glyph, where the unsigned
            // results cannot wrap.
            uint8_t want = inside ? expected[(y - 2) * pitch + (x - 2)] : 0;
            // Texture and screen are both 256 pixels wide, so each texel lands on one pixel; byte
            // 3 of the four is its alpha.
            ASSERT_EQ(want, screen[(y * 256 + x) * 4 + 3]) << x << "," << y;
        }
    GetGpuCaps().disableSubTextureUpload = false;
}

INSTANTIATE_TEST_SUITE_P(BothUploadModes, FontTextureOnMesa, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Memory" : "Direct"; });
