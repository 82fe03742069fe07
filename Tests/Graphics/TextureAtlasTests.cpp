/*
 * Packs small textures with PackTextures and checks the rectangles, format and pixels that come
 * back, then tests the space splitting of AtlasNode by itself. The source textures hold one
 * repeated byte, so a pixel read from the atlas tells which input it came from. Rectangles are
 * fractions of the atlas, and the tests multiply them by the atlas size to reach pixels or blocks.
 * The fixture tests construct the recording device first, so it outlives the textures declared
 * after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Core/Image/ImageView.h"
#include "Runtime/Graphics/TextureAtlas.h"
#include "Tests/Graphics/TextureTestSupport.h"
#include "Tests/Support/EngineLogCapture.h"

using namespace TextureTests;

namespace
{
using TextureAtlas = TextureTest;

// Failures are reported with EXPECT because the ASSERT macros return without a value and can't be
// used in a function that returns a texture.
ObjectPtr<Texture2D> MakeFilled(int width, int height, int format, uint8_t fill, bool mipMaps = false)
{
    ObjectPtr<Texture2D> texture = MakeTexture2D();
    EXPECT_TRUE(texture->InitTexture(width, height, format, mipMaps ? 1 : 0, 1));
    // The same byte goes into every channel, so reordering channels, as from RGBA32 to ARGB32,
    // leaves the pixel bytes unchanged and they can be compared directly.
    std::memset(texture->GetRawImageData(), fill, size_t(texture->GetCompleteImageSize()));
    return texture;
}

// Exact comparison is enough here: it is used for a zero rectangle and for two entries that must
// share one result.
bool SameRect(const Rectf& a, const Rectf& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
} // namespace

TEST_F(TextureAtlas, RepeatedAndNullEntriesAndFourQuarters)
{
    RecordingGfxDevice device(m_Caps);
    std::vector<ObjectPtr<Texture2D>> owned;
    for (uint8_t fill : {10, 20, 30, 40})
        owned.push_back(MakeFilled(256, 256, kTexFormatRGBA32, fill));
    // Six entries but four distinct textures: index 4 repeats index 0 and index 1 is null. Four
    // squares of 256 fill 512x512 exactly, so counting the repeat as a fifth texture would make
    // the atlas larger.
    Texture2D* inputs[6] = {owned[0].get(), nullptr, owned[1].get(), owned[2].get(), owned[0].get(), owned[3].get()};
    Rectf rects[6];
    ObjectPtr<Texture2D> atlas = MakeTexture2D();
    ASSERT_TRUE(PackTextures(*atlas, 2048, 6, inputs, rects, 0, false, false));
    EXPECT_EQ(512, atlas->GetDataWidth());
    EXPECT_EQ(512, atlas->GetDataHeight());
    EXPECT_EQ(kTexFormatARGB32, atlas->GetTextureFormat());
    EXPECT_TRUE(SameRect(Rectf(0, 0, 0, 0), rects[1]));
    EXPECT_TRUE(SameRect(rects[0], rects[4])) << "one place for a texture given twice";
    std::vector<std::pair<float, float>> corners;
    for (int i : {0, 2, 3, 5})
    {
        EXPECT_EQ(0.5f, rects[i].width);
        EXPECT_EQ(0.5f, rects[i].height);
        corners.push_back({rects[i].x, rects[i].y});
    }
    // Which texture gets which quarter is left open. Pairs sort by x and then y, the order in
    // which the expected quarters are written.
    std::sort(corners.begin(), corners.end());
    const std::vector<std::pair<float, float>> quarters = {{0, 0}, {0, 0.5f}, {0.5f, 0}, {0.5f, 0.5f}};
    EXPECT_EQ(quarters, corners);
    // Each quarter holds its texture's pixels (ARGB32 from RGBA32 of one byte).
    ImageView view;
    ASSERT_TRUE(atlas->GetImageView(view, 0, 0));
    for (int i : {0, 2, 3, 5})
    {
        const uint8_t fill = inputs[i]->GetRawImageData()[0];
        // Samples 100 pixels inside the quarter, away from its edges. For a rectangle at (0.5, 0)
        // that is column 256 + 100 = 356 in row 100, or byte 1424 of the row at 4 bytes per pixel.
        const uint8_t* p = view.GetRowPtr(int(rects[i].y * 512) + 100) + (int(rects[i].x * 512) + 100) * 4;
        EXPECT_EQ(fill, p[0]);
        EXPECT_EQ(fill, p[1]);
    }
    EXPECT_EQ(0u, device.uploads.size()) << "nothing uploads without apply";
}

TEST_F(TextureAtlas, WideTexturesAreHalvedToTheMaximum)
{
    RecordingGfxDevice device(m_Caps);
    // Twice the maximum width, so one halving gives 2048 and the rectangle spans the full atlas
    // width.
    ObjectPtr<Texture2D> wide = MakeFilled(4096, 16, kTexFormatRGBA32, 7);
    Texture2D* inputs[1] = {wide.get()};
    Rectf rect;
    ObjectPtr<Texture2D> atlas = MakeTexture2D();
    ASSERT_TRUE(PackTextures(*atlas, 2048, 1, inputs, &rect, 0, true, false));
    EXPECT_EQ(2048, atlas->GetDataWidth());
    EXPECT_EQ(1.0f, rect.width);
    EXPECT_EQ(1u, device.uploads.size()) << "apply uploads the atlas";
}

TEST_F(TextureAtlas, BlockFormatsCopyBlocksAndMixedInputsDoNot)
{
    RecordingGfxDevice device(m_Caps);
    ObjectPtr<Texture2D> dxt1 = MakeFilled(8, 8, kTexFormatDXT1, 0x11);
    ObjectPtr<Texture2D> dxt5 = MakeFilled(8, 8, kTexFormatDXT5, 0x55);
    ObjectPtr<Texture2D> rgba = MakeFilled(8, 8, kTexFormatRGBA32, 0x77);
    Rectf rects[2];
    {
        Texture2D* inputs[2] = {dxt1.get(), dxt5.get()};
        ObjectPtr<Texture2D> atlas = MakeTexture2D();
        ASSERT_TRUE(PackTextures(*atlas, 2048, 2, inputs, rects, 0, false, false));
        EXPECT_EQ(kTexFormatDXT5, atlas->GetTextureFormat());
        // The DXT1 texture's first block, converted, at its place.
        const int width = atlas->GetDataWidth();
        const int x = int(rects[0].x * width), y = int(rects[0].y * atlas->GetDataHeight());
        // DXT5 stores each 4x4 pixel block in 16 bytes, row by row. In an atlas 16 pixels wide, a
        // texture at (8, 0) would start at block 2, which is byte 32.
        const uint8_t* block = atlas->GetRawImageData() + ((y / 4) * (width / 4) + x / 4) * 16;
        // The first half of a DXT5 block is alpha, which DXT1 doesn't store as a separate part.
        // Eight 0xFF bytes decode to fully opaque.
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(0xFF, block[i]) << i;
        // The second half is colour in the DXT1 layout, so the source block's 8 bytes arrive
        // unchanged.
        for (int i = 8; i < 16; ++i)
            EXPECT_EQ(0x11, block[i]) << i;
        const int x5 = int(rects[1].x * width), y5 = int(rects[1].y * atlas->GetDataHeight());
        EXPECT_EQ(0x55, atlas->GetRawImageData()[((y5 / 4) * (width / 4) + x5 / 4) * 16]);
    }
    {
        // One input that isn't block compressed is enough to make the whole atlas uncompressed.
        Texture2D* inputs[2] = {dxt1.get(), rgba.get()};
        ObjectPtr<Texture2D> atlas = MakeTexture2D();
        ASSERT_TRUE(PackTextures(*atlas, 2048, 2, inputs, rects, 0, false, false));
        EXPECT_EQ(kTexFormatARGB32, atlas->GetTextureFormat());
    }
    // A block-copied texture without pixels is named and left empty.
    ObjectPtr<Texture2D> unreadable = MakeFilled(8, 8, kTexFormatDXT1, 0x22);
    unreadable->SetName("Grass");
    // After this call the texture has no pixels left for the packer to read. The call below still
    // succeeds, and the loss shows only in the log.
    unreadable->Apply(false, true);
    Texture2D* inputs[2] = {unreadable.get(), dxt1.get()};
    ObjectPtr<Texture2D> atlas = MakeTexture2D();
    EngineLogCapture log;
    ASSERT_TRUE(PackTextures(*atlas, 2048, 2, inputs, rects, 0, false, false));
    EXPECT_EQ(1, log.Count("Could not read texture data for texture 'Grass'. Make sure that Read/Write access is "
                           "enabled in the texture importer advanced settings"));
}

TEST_F(TextureAtlas, AMaximumThatIsNotAPowerOfTwoEndsInShrinking)
{
    RecordingGfxDevice device(m_Caps);
    // 1000 pixels wide with padding 1 never fits 1000: the height stops at
    // the maximum and the image shrinks instead.
    ObjectPtr<Texture2D> strip = MakeFilled(1000, 8, kTexFormatRGBA32, 3);
    Texture2D* inputs[1] = {strip.get()};
    // The 9s can't come from packing, since results are fractions of the atlas. They show whether
    // the call wrote the rectangle.
    Rectf rect(9, 9, 9, 9);
    ObjectPtr<Texture2D> atlas = MakeTexture2D();
    ASSERT_TRUE(PackTextures(*atlas, 1000, 1, inputs, &rect, 1, false, false));
    EXPECT_EQ(1000, atlas->GetDataWidth());
    EXPECT_LE(atlas->GetDataHeight(), 1000);
    EXPECT_LT(rect.width, 1.0f);

    // An image too thin to shrink never fits: the call fails after 100
    // shrinks and writes no rectangle.
    ObjectPtr<Texture2D> thin = MakeFilled(1000, 4, kTexFormatRGBA32, 3);
    inputs[0] = thin.get();
    // The successful call above overwrote the marker values, so they are set again before the call
    // that must leave them alone.
    rect = Rectf(9, 9, 9, 9);
    EXPECT_FALSE(PackTextures(*atlas, 1000, 1, inputs, &rect, 1, false, false));
    EXPECT_EQ(9, rect.x);
}

TEST(AtlasNode, LeavesSplitAlongTheLongerRemainder)
{
    AtlasNode root(0, 0, 64, 32);
    // The image takes the full height of 32, so the free space that remains lies to its right.
    // Alignment moves the split from 30 to 32, while the returned node keeps the image's own width
    // of 30.
    AtlasNode* a = root.Insert(30, 32, 0, true);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(0, a->x);
    EXPECT_EQ(30, a->width);
    AtlasNode* b = root.Insert(30, 30, 0, false);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(32, b->x) << "block alignment rounds the split to 4";
    // Only 32 pixels of width lie right of the split, so an image 40 wide has no place, and a
    // failed insert returns null.
    EXPECT_EQ(nullptr, root.Insert(40, 10, 0, false));
    // Without alignment the split is the image's own width.
    AtlasNode plain(0, 0, 64, 32);
    plain.Insert(30, 32, 0, false);
    EXPECT_EQ(30, plain.Insert(30, 30, 0, false)->x);
}
