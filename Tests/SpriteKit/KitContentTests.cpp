// Kit data made by the content builder: loose images packed into one atlas
// keep their texels and a pixel of space (without their clear margins where
// the collection asks), atlas regions that touch are
// refused by name, kit version fields are written current, and fonts baked
// with FreeType keep its metrics, as fonts drawn as a glyph table keep theirs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <nlohmann/json.hpp>

#include "Runtime/Core/Image/ImageView.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Graphics/ImageLoading.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/Object.h"
#include "Tests/Support/CombiningGfxDevice.h"
#include "Tests/Support/JpegFixture.h"
#include "Tools/ContentBuilder/AtlasPacking.h"
#include "Tools/ContentBuilder/BitmapFont.h"
#include "Tools/ContentBuilder/FontBaker.h"
#include "Tools/ContentBuilder/KitContent.h"

using nlohmann::json;

namespace
{
// The ARGB texel of a test image at (x, y), y counted from the image's top.
uint32_t TexelOf(int image, int x, int y)
{
    // Red is 1, 41, 81 and 121 for images 0 to 3, green steps by 7 a column and blue by 5 a row.
    // Green fits its byte up to x = 36 (252). At x = 37 the product 259 carries into red's lowest
    // bit, which is already set because red is odd, so green becomes 3 and the 40-texel images
    // still have distinct columns. Much wider images spill further and suit size checks alone.
    return 0xFF000000u | uint32_t(image * 40 + 1) << 16 | uint32_t(x * 7) << 8 | uint32_t(y * 5);
}

// The bounds are tested against the image's own texels, so a box may reach past the image; the
// default of MakePng does so to mean that the whole image is drawn.
struct DrawnBox
{
    int left, top, right, bottom; // inclusive, y from the top; right < left: nothing drawn
};

// A PNG of the given size whose texels tell the image and the place apart;
// with a box, the texels outside it are fully transparent (all bytes 0).
std::string MakePng(int image, int width, int height, DrawnBox drawn = {0, 0, 1 << 20, 1 << 20})
{
    // The image goes through a real texture and the engine's own PNG encoder, so the packer later
    // decodes genuine file bytes. The texture is a temporary, deleted before returning.
    Texture2D* texture = NewTexture();
    EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatARGB32, 0, 1));
    uint8_t* pixels = texture->GetRawImageData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Row 0 of the pixels is the image's lowest line.
            const bool inside = x >= drawn.left && x <= drawn.right && y >= drawn.top && y <= drawn.bottom;
            const uint32_t texel = inside ? TexelOf(image, x, y) : 0u;
            // ARGB32 stores its bytes as alpha, red, green, blue, so the packed value is written
            // from its highest byte down. In an image 5 high, y = 0 goes to row 4 of the pixels.
            uint8_t* at = pixels + (size_t(height - 1 - y) * width + x) * 4;
            at[0] = uint8_t(texel >> 24), at[1] = uint8_t(texel >> 16), at[2] = uint8_t(texel >> 8),
            at[3] = uint8_t(texel);
        }
    std::string png;
    ImageView view;
    // The view describes the texture's pixels, so the encoding has to finish before the texture is
    // deleted.
    EXPECT_TRUE(texture->GetImageView(view, 0, 0));
    EXPECT_TRUE(EncodeImageToPNGString(view, png));
    DeleteObject(texture);
    return png;
}

// Reads a texel back in the same packed form as TexelOf, with top counted from the upper edge. In
// a 32 x 16 atlas, x = 3 and top = 2 lie in stored row 13, texel 13 * 32 + 3 = 419, byte 1676. The
// texture must hold four bytes a texel with alpha first, and the position is not checked against
// the size.
uint32_t AtlasTexel(const Texture2D& atlas, int x, int top)
{
    const uint8_t* at =
        atlas.GetRawImageData() + (size_t(atlas.GetDataHeight() - 1 - top) * atlas.GetDataWidth() + x) * 4;
    return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | at[3];
}
} // namespace

// One list of images serves four packs in turn, and each stage replaces the bytes of one entry:
// first PNGs, then a broken entry 2, then a JPEG in that same place, and last an entry 1 that is
// too wide. The stages depend on this order, since the JPEG is what makes the list packable again.
TEST(KitContent, LooseImagesPackWithTheirOwnTexelsAPixelApartUnderTheirNames)
{
    CombiningGfxDevice device;
    const struct
    {
        const char* name;
        int width, height;
    } sources[] = {{"ball", 16, 16}, {"boot", 9, 5}, {"flag", 3, 20}, {"dot", 1, 1}};
    std::vector<LooseImage> images;
    for (int i = 0; i < 4; ++i)
        images.push_back(LooseImage{sources[i].name, MakePng(i, sources[i].width, sources[i].height)});

    Texture2D* atlas = NewTexture();
    std::string text, error;
    ASSERT_TRUE(PackLooseImages(images, *atlas, text, error)) << error;
    int width = 0, height = 0;
    std::vector<AtlasEntry> entries;
    // The written text is parsed back, so the test covers the regions a reader of the atlas would
    // get. Entries are expected in the order of the images, which lets index i stand for both.
    ReadAtlasText(text, width, height, entries);
    EXPECT_EQ(atlas->GetDataWidth(), width);
    EXPECT_EQ(atlas->GetDataHeight(), height);
    ASSERT_EQ(4u, entries.size());
    EXPECT_TRUE(CheckAtlasSpacing(width, height, entries, error)) << error;
    for (int i = 0; i < 4; ++i)
    {
        const AtlasEntry& entry = entries[i];
        EXPECT_EQ(sources[i].name, entry.name);
        ASSERT_EQ(sources[i].width, entry.width) << entry.name;
        ASSERT_EQ(sources[i].height, entry.height) << entry.name;
        for (int y = 0; y < entry.height; ++y)
            for (int x = 0; x < entry.width; ++x)
                ASSERT_EQ(TexelOf(i, x, y), AtlasTexel(*atlas, entry.x + x, entry.y + y))
                    << entry.name << " at " << x << ", " << y;
    }
    DeleteObject(atlas);

    // Bytes no decoder takes are refused by the sprite's name, not shipped as
    // the engine's placeholder.
    Texture2D* other = NewTexture();
    // Entry 2 is "flag", the name the message must carry.
    images[2].bytes = "not an image";
    EXPECT_FALSE(PackLooseImages(images, *other, text, error));
    EXPECT_EQ("the image of the sprite 'flag' is not a PNG or JPEG image", error);
    DeleteObject(other);

    // A JPEG packs too, its pixels opaque.
    Texture2D* withJpeg = NewTexture();
    // Every pixel gets the same colour, red 200, green 60, blue 30. JPEG is lossy, so the colours
    // are compared within 3, while alpha has to be exactly 255.
    const std::vector<uint8_t> jpeg = EncodeJpegFixture(
        6, 4, 3, [](int, int, int c) -> uint8_t { return uint8_t(c == 0 ? 200 : c == 1 ? 60 : 30); });
    images[2].bytes.assign(jpeg.begin(), jpeg.end());
    ASSERT_TRUE(PackLooseImages(images, *withJpeg, text, error)) << error;
    // Emptied first, so that the count of 4 below speaks for this text alone.
    entries.clear();
    ReadAtlasText(text, width, height, entries);
    ASSERT_EQ(4u, entries.size());
    const AtlasEntry& flag = entries[2];
    ASSERT_EQ(6, flag.width);
    ASSERT_EQ(4, flag.height);
    for (int y = 0; y < flag.height; ++y)
        for (int x = 0; x < flag.width; ++x)
        {
            const uint32_t texel = AtlasTexel(*withJpeg, flag.x + x, flag.y + y);
            EXPECT_EQ(255u, texel >> 24) << x << ", " << y;
            EXPECT_NEAR(200, int((texel >> 16) & 0xFF), 3) << x << ", " << y;
            EXPECT_NEAR(60, int((texel >> 8) & 0xFF), 3) << x << ", " << y;
            EXPECT_NEAR(30, int(texel & 0xFF), 3) << x << ", " << y;
        }
    DeleteObject(withJpeg);

    // An image the largest atlas holds only shrunk is refused by the
    // sprite's name and the size it would have had.
    Texture2D* tooWide = NewTexture();
    // With a clear texel at both ends, 4095 would need 4097 texels, one more than 4096. The 2046
    // in the message is 2048 less the same two texels.
    images[1].bytes = MakePng(1, 4095, 2);
    EXPECT_FALSE(PackLooseImages(images, *tooWide, text, error));
    EXPECT_EQ("the images do not fit one atlas without shrinking: the image of the sprite 'boot' (4095x2) would be "
              "2046x2",
              error);
    DeleteObject(tooWide);
}

// A collection that cuts the clear margins packs each image's drawn part with
// one clear texel around it, and its block's trim rectangle ("o") places the
// part in the whole image; an image drawn to its edges, or not at all, packs
// whole. Without the cut every image packs whole.
TEST(KitContent, LooseImagesPackedWithoutTheirClearMarginsKeepOneClearTexelAndTheirPlace)
{
    CombiningGfxDevice device;
    // The kept part is the drawn box grown by one texel and cut at the image's edges. For "hair",
    // columns 3 to 7 and rows 2 to 5 grow to 2 to 8 and 1 to 6, so 7 x 6 texels at (2, 1). For
    // "arm", rows 1 to 8 grow to 0 to 9, but the image ends at row 8, which leaves the full height
    // of 9. The box of "blank" has its right before its left, so nothing is drawn.
    const struct
    {
        const char* name;
        int width, height;
        DrawnBox drawn;
        int x, y, keptWidth, keptHeight; // the packed part in the whole image
    } cases[] = {
        {"hair", 12, 10, {3, 2, 7, 5}, 2, 1, 7, 6},
        // Drawn a texel from the left and top edges: the kept clear texel is the edge's.
        {"arm", 8, 9, {1, 1, 2, 8}, 0, 0, 4, 9},
        {"ball", 6, 6, {0, 0, 5, 5}, 0, 0, 6, 6},
        {"blank", 5, 3, {1, 1, 0, 0}, 0, 0, 5, 3},
    };
    std::vector<LooseImage> images;
    for (int i = 0; i < 4; ++i)
        images.push_back(LooseImage{cases[i].name, MakePng(i, cases[i].width, cases[i].height, cases[i].drawn)});
    // The same PNGs are packed both ways, so a difference between the two atlases comes from the
    // cut alone.
    for (const bool cut : {true, false})
    {
        Texture2D* atlas = NewTexture();
        std::string text, error;
        ASSERT_TRUE(PackLooseImages(images, *atlas, text, error, cut)) << error;
        int width = 0, height = 0;
        std::vector<AtlasEntry> entries;
        ReadAtlasText(text, width, height, entries);
        ASSERT_EQ(4u, entries.size());
        EXPECT_TRUE(CheckAtlasSpacing(width, height, entries, error)) << error;
        for (int i = 0; i < 4; ++i)
        {
            const auto& c = cases[i];
            // "ball" and "blank" keep their full size, so they count as untrimmed even with the
            // cut on and must not carry a trim line.
            const bool trimmed = cut && (c.keptWidth != c.width || c.keptHeight != c.height);
            // The packed part's origin in the whole image; adding it to a packed texel's position
            // gives the source texel to compare with.
            const int x0 = trimmed ? c.x : 0, y0 = trimmed ? c.y : 0;
            ASSERT_EQ(trimmed ? c.keptWidth : c.width, entries[i].width) << c.name << (cut ? " cut" : "");
            ASSERT_EQ(trimmed ? c.keptHeight : c.height, entries[i].height) << c.name << (cut ? " cut" : "");
            // The trim line holds the part's place and then the whole image's size: "o 2 1 12 10"
            // for "hair".
            const std::string trim = "o " + std::to_string(c.x) + " " + std::to_string(c.y) + " " +
                                     std::to_string(c.width) + " " + std::to_string(c.height) + "\n";
            const size_t block = text.find("n " + std::string(c.name) + "\n");
            ASSERT_NE(std::string::npos, block);
            // The search is kept to this sprite's own block, up to the next '~', so that another
            // sprite's trim line cannot satisfy it. Where no '~' follows, the length becomes huge
            // and substr stops at the end of the text.
            EXPECT_EQ(trimmed, text.substr(block, text.find('~', block) - block).find(trim) != std::string::npos)
                << c.name << (cut ? " cut" : "") << ":\n" << text;
            for (int y = 0; y < entries[i].height; ++y)
                for (int x = 0; x < entries[i].width; ++x)
                {
                    const DrawnBox& d = c.drawn;
                    // The kept border lies outside the drawn box, so its texels are expected to be
                    // 0, colour as well as alpha.
                    const bool inside = x0 + x >= d.left && x0 + x <= d.right && y0 + y >= d.top && y0 + y <= d.bottom;
                    ASSERT_EQ(inside ? TexelOf(i, x0 + x, y0 + y) : 0u,
                              AtlasTexel(*atlas, entries[i].x + x, entries[i].y + y))
                        << c.name << " at " << x << ", " << y;
                }
        }
        DeleteObject(atlas);
    }
}

// The atlas is the smallest power-of-two size that holds the framed images
// (smallest area, then the squarer, then the wider), whichever of a few
// orders places them: growing one side after another from a first guess
// gave the first set 16 x 16 and the second 16 x 32.
TEST(KitContent, LooseImagesPackIntoTheSmallestPowerOfTwoAtlasThatHoldsThem)
{
    CombiningGfxDevice device;
    // A 7 x 1 image with a clear texel on each side is 9 wide, which rules out 8 x 8 although it
    // has the same 64 texels as 16 x 4 and is squarer. A 1 x 1 image needs 3 x 3 and so gets 4 x
    // 4. Four 13 x 13 images would also fit 64 x 16, the same area as 32 x 32, and there the
    // squarer size wins.
    const struct
    {
        std::vector<std::pair<int, int>> sizes;
        int width, height;
    } cases[] = {
        {{{1, 1}, {7, 1}}, 16, 4},
        // Largest area first does not fit 16 x 16; tallest first does.
        {{{2, 6}, {8, 5}, {2, 3}}, 16, 16},
        {{{1, 1}}, 4, 4},
        {{{13, 13}, {13, 13}, {13, 13}, {13, 13}}, 32, 32},
    };
    for (const auto& c : cases)
    {
        std::vector<LooseImage> images;
        for (size_t i = 0; i < c.sizes.size(); ++i)
            images.push_back(LooseImage{"image" + std::to_string(i),
                                        MakePng(int(i), c.sizes[i].first, c.sizes[i].second)});
        Texture2D* atlas = NewTexture();
        std::string text, error;
        ASSERT_TRUE(PackLooseImages(images, *atlas, text, error)) << error;
        EXPECT_EQ(c.width, atlas->GetDataWidth()) << images.size() << " images";
        EXPECT_EQ(c.height, atlas->GetDataHeight()) << images.size() << " images";
        int width = 0, height = 0;
        std::vector<AtlasEntry> entries;
        ReadAtlasText(text, width, height, entries);
        ASSERT_EQ(images.size(), entries.size());
        EXPECT_TRUE(CheckAtlasSpacing(width, height, entries, error)) << error;
        // The size alone would not show overlapping images, so the texels are compared too.
        for (size_t i = 0; i < entries.size(); ++i)
            for (int y = 0; y < entries[i].height; ++y)
                for (int x = 0; x < entries[i].width; ++x)
                    ASSERT_EQ(TexelOf(int(i), x, y), AtlasTexel(*atlas, entries[i].x + x, entries[i].y + y))
                        << entries[i].name << " at " << x << ", " << y;
        DeleteObject(atlas);
    }
}

// Three 40 x 40 images take 128 x 64 in powers of two and 128 x 48 with
// sides in steps of 16 (6,144 texels is the least that holds them: one side
// of 120, or both of 80). The smaller size is taken only where the device
// samples such an atlas: full support, or restricted support without mip
// maps and clamped; elsewhere the atlas keeps powers of two.
TEST(KitContent, AtlasSidesAreNotPowersOfTwoWhereTheDeviceSamplesSuchATexture)
{
    CombiningGfxDevice device;
    // The capabilities are shared by the whole process, so a value left behind would change how
    // later tests pack.
    GpuCaps& caps = GetGpuCaps();
    // Given back however the test ends.
    const struct Restore
    {
        GpuCaps& caps;
        int npot;
        ~Restore() { caps.npotSupport = npot; }
    } restore{caps, caps.npotSupport};
    // Level 2 allows 128 x 48 with mip maps and repeat alike, level 1 needs both no mip maps and
    // clamping, and level 0 gives powers of two. Each of the two level 1 rows that expect 64
    // breaks one of those conditions, so each condition is tested by itself.
    const struct
    {
        int npot;
        bool mipMaps;
        int wrap;
        int width, height;
    } cases[] = {
        {1, false, kTexWrapClamp, 128, 48},  {1, false, kTexWrapRepeat, 128, 64},
        {1, true, kTexWrapClamp, 128, 64},   {2, true, kTexWrapRepeat, 128, 48},
        {2, false, kTexWrapRepeat, 128, 48}, {0, false, kTexWrapClamp, 128, 64},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "npot " << c.npot << " mip maps " << c.mipMaps << " wrap " << c.wrap);
        // Set before the pack, which chooses its sizes by it.
        caps.npotSupport = c.npot;
        std::vector<Texture2D*> images;
        for (int i = 0; i < 3; ++i)
        {
            Texture2D* image = NewTexture();
            // The mip maps are asked for on the source images; the atlas is expected to have them
            // exactly when its sources do.
            ASSERT_TRUE(
                image->InitTexture(40, 40, kTexFormatARGB32, c.mipMaps ? Texture2D::kInitMipMaps : 0, 1));
            uint8_t* pixels = image->GetRawImageData();
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x)
                {
                    const uint32_t texel = TexelOf(i, x, y);
                    uint8_t* at = pixels + (size_t(39 - y) * 40 + x) * 4;
                    at[0] = uint8_t(texel >> 24), at[1] = uint8_t(texel >> 16), at[2] = uint8_t(texel >> 8),
                    at[3] = uint8_t(texel);
                }
            images.push_back(image);
        }
        Texture2D* atlas = NewTexture();
        // The wrap mode belongs to the atlas and is part of the choice of size, so it has to be in
        // place before the packing.
        atlas->GetSettings().m_WrapMode = c.wrap;
        std::vector<Rectf> rects(images.size());
        // The last argument is the padding: at 0 the three images may touch, and 3 * 40 = 120 fits
        // a side of 128. The 2048 is the largest side allowed.
        ASSERT_TRUE(PackIntoSmallestAtlas(*atlas, 2048, int(images.size()), images.data(), rects.data(), 0));
        EXPECT_EQ(c.width, atlas->GetDataWidth());
        EXPECT_EQ(c.height, atlas->GetDataHeight());
        EXPECT_EQ(c.mipMaps, atlas->HasMipMap());
        // Each image whole at its rectangle: one placed over another would
        // show the later one's texels there.
        for (size_t i = 0; i < images.size(); ++i)
        {
            // The rectangles are fractions of the atlas with y counted from the bottom, so the top
            // row comes from the upper edge, y + height. An image on the floor of a 128 x 48 atlas
            // has its upper edge at 40 and so starts at row 48 - 40 = 8. Rounding takes out the
            // error of the fractions.
            const int left = int(std::lround(rects[i].x * c.width));
            const int top = c.height - int(std::lround((rects[i].y + rects[i].height) * c.height));
            EXPECT_EQ(40, int(std::lround(rects[i].width * c.width))) << i;
            EXPECT_EQ(40, int(std::lround(rects[i].height * c.height))) << i;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x)
                    ASSERT_EQ(TexelOf(int(i), x, y), AtlasTexel(*atlas, left + x, top + y))
                        << "image " << i << " at " << x << ", " << y;
        }
        for (Texture2D* image : images)
            DeleteObject(image);
        DeleteObject(atlas);
    }
}

// Follows an atlas through the two steps after packing: the conversion to RGBA32, then the
// readable flag taken from the content's fields.
TEST(KitContent, AnAtlasIsStoredInTheDevicesRGBA32WithItsTexelsAndNotReadableUnlessTheContentSaysSo)
{
    CombiningGfxDevice device;
    std::vector<LooseImage> images = {LooseImage{"ball", MakePng(0, 6, 4)}, LooseImage{"boot", MakePng(1, 3, 5)}};
    // One set of fields names no setting, one asks for a readable texture, and one sets something
    // unrelated, which must not make the atlas readable.
    const nlohmann::json cases[] = {nlohmann::json::object(), nlohmann::json{{"m_IsReadable", true}},
                                    nlohmann::json{{"m_FilterMode", 0}}};
    for (const nlohmann::json& fields : cases)
    {
        SCOPED_TRACE(fields.dump());
        Texture2D* atlas = NewTexture();
        std::string text, error;
        ASSERT_TRUE(PackLooseImages(images, *atlas, text, error)) << error;
        // The texels are copied out first, because the conversion replaces the atlas's own pixels
        // and there would be nothing left to compare with.
        const std::vector<uint8_t> argb(atlas->GetRawImageData(),
                                        atlas->GetRawImageData() + atlas->GetDataWidth() * atlas->GetDataHeight() * 4);
        ASSERT_TRUE(StoreInDeviceFormat(*atlas));
        EXPECT_EQ(kTexFormatRGBA32, atlas->GetTextureFormat());
        // The pixels must still be in memory after the conversion, as the comparison below reads
        // them.
        ASSERT_NE(nullptr, atlas->GetRawImageData());
        // Every texel is the same colour, its alpha moved last.
        for (size_t i = 0; i < argb.size(); i += 4)
        {
            const uint8_t* rgba = atlas->GetRawImageData() + i;
            // Both sides are put in red, green, blue, alpha order: stored bytes 255, 1, 7, 5 must
            // become 1, 7, 5, 255.
            ASSERT_EQ((std::vector<uint8_t>{argb[i + 1], argb[i + 2], argb[i + 3], argb[i]}),
                      (std::vector<uint8_t>{rgba[0], rgba[1], rgba[2], rgba[3]}))
                << i / 4;
        }
        StoreNotReadable(*atlas, fields);
        // The one case that has the field sets it to true, so its presence is also the expected
        // value.
        EXPECT_EQ(fields.contains("m_IsReadable"), atlas->IsReadable());
        DeleteObject(atlas);
    }
}

// A region is marked when its texels are fully opaque and the ring of one texel around it is free
// to take copies of its edge. The test checks the marks, the rings and that the regions themselves
// stay as they were.
TEST(KitContent, OpaqueRegionsAreMarkedAndRepeatTheirEdgeTexelsIntoAFreeRing)
{
    CombiningGfxDevice device;
    // A 20 x 12 atlas, transparent, and regions (y from the top) of texels
    // that tell their places apart; each region's texels are opaque unless a
    // case says otherwise.
    const int width = 20, height = 12;
    Texture2D* atlas = NewTexture();
    ASSERT_TRUE(atlas->InitTexture(width, height, kTexFormatARGB32, 0, 1));
    uint8_t* pixels = atlas->GetRawImageData();
    // The whole atlas starts as zero bytes, which is what makes a ring free.
    std::memset(pixels, 0, size_t(width) * height * 4);
    // The address of a texel counted from the top. It points into the live atlas, so after the
    // marking it shows the new texels, while the copy taken before holds the old ones.
    auto at = [&](int x, int top) { return pixels + (size_t(height - 1 - top) * width + x) * 4; };
    // "left" covers columns 1 and 2 and "right" 4 and 5, so both rings would need column 3 and
    // neither is marked. "apart" ends at column 10 and "next" starts at 13, so columns 11 and 12
    // give each its own ring.
    const struct
    {
        AtlasEntry region;
        bool marked;
        const char* why;
    } cases[] = {
        {{"solid", 1, 1, 3, 2}, true, "every texel opaque, its ring free"},
        {{"holed", 7, 1, 3, 2}, false, "one texel not quite opaque"},
        {{"ringed", 13, 1, 3, 2}, false, "its ring holds a half transparent texel"},
        {{"left", 1, 6, 2, 2}, false, "a pixel from its neighbour: the rings meet"},
        {{"right", 4, 6, 2, 2}, false, "a pixel from its neighbour: the rings meet"},
        {{"apart", 9, 6, 2, 3}, true, "two pixels from the next region"},
        {{"next", 13, 6, 2, 3}, true, "two pixels from the previous region"},
    };
    std::vector<AtlasEntry> regions;
    for (const auto& c : cases)
    {
        regions.push_back(c.region);
        for (int top = c.region.y; top < c.region.y + c.region.height; ++top)
            for (int x = c.region.x; x < c.region.x + c.region.width; ++x)
            {
                // Red tells the column, green the row and blue the region, so a ring filled from
                // the wrong texel or the wrong region shows.
                uint8_t* texel = at(x, top);
                texel[0] = 255, texel[1] = uint8_t(x * 10), texel[2] = uint8_t(top * 20), texel[3] = uint8_t(regions.size());
            }
    }
    // This texel lies inside "holed": alpha 254 is enough to lose the mark.
    at(8, 2)[0] = 254;
    // Column 16 is just right of "ringed", whose own texels end at column 15, so it is the ring
    // that is occupied here.
    at(16, 1)[0] = 128;
    // Copied after the two changes above and before the marking, so that it holds exactly what the
    // function was given.
    const std::vector<uint8_t> before(pixels, pixels + size_t(width) * height * 4);

    const std::vector<bool> marks = MarkOpaqueRegions(*atlas, regions);
    ASSERT_EQ(regions.size(), marks.size());
    for (size_t i = 0; i < regions.size(); ++i)
    {
        const AtlasEntry& r = regions[i];
        EXPECT_EQ(cases[i].marked, marks[i]) << r.name << ": " << cases[i].why;
        // The ring around a marked region holds the nearest edge texel (the
        // corner texel at a corner); other rings are as they were.
        for (int top = r.y - 1; top <= r.y + r.height; ++top)
            for (int x = r.x - 1; x <= r.x + r.width; ++x)
            {
                const bool ring = top < r.y || top >= r.y + r.height || x < r.x || x >= r.x + r.width;
                if (!ring)
                    continue;
                // Clamping a ring position into the region finds its nearest texel. For "solid" at
                // (1, 1) with 3 x 2 texels, the corner (0, 0) takes the texel at (1, 1), and (4,
                // 2) takes the one at (3, 2).
                const int nearX = std::clamp(x, r.x, r.x + r.width - 1), nearTop = std::clamp(top, r.y, r.y + r.height - 1);
                // An unmarked region's ring is compared with the copy, so a partly filled ring
                // fails as well.
                const uint8_t* expected = marks[i] ? at(nearX, nearTop) : &before[(size_t(height - 1 - top) * width + x) * 4];
                EXPECT_EQ(0, std::memcmp(expected, at(x, top), 4)) << r.name << " ring at " << x << ", " << top;
            }
        for (int top = r.y; top < r.y + r.height; ++top)
            for (int x = r.x; x < r.x + r.width; ++x)
                EXPECT_EQ(0, std::memcmp(&before[(size_t(height - 1 - top) * width + x) * 4], at(x, top), 4))
                    << r.name << " keeps its texel at " << x << ", " << top;
    }
    DeleteObject(atlas);
}

// Each case draws boxes into one region and compares the bands that come back, in order from the
// top. The bands are the rectangles that cover the drawn texels with the fewest texels, weighed
// against a cost for every further band.
TEST(KitContent, ASpritesDrawnPartsAreTheLeastBandsThatHoldItsTexelsThatAreNotClear)
{
    CombiningGfxDevice device;
    // A 40 x 30 atlas, clear, and one region at (2, 3) of 20 x 24 texels (y
    // from the top) whose drawn texels each case sets: boxes of alpha 1
    // (inclusive, region texels from its top left).
    const int width = 40, height = 30;
    // The region is away from the atlas's corner on purpose: the parts are expected relative to
    // the region, so a part at its left edge has x = 0, not 2.
    const AtlasEntry region{"lamp", 2, 3, 20, 24};
    struct Box
    {
        int left, top, right, bottom;
    };
    struct Band
    {
        int x, y, width, height;
    };
    // Take a band as its texels plus partCost. The step case splits into 20 x 6 and 18 x 18, 444
    // texels, against 480 for the whole. At a cost of 64 two bands come to 572 and one to 544, so
    // one is kept; at 8 they come to 460 and 488, so two are.
    const struct
    {
        const char* name;
        std::vector<Box> drawn;
        // The reach widens what counts as drawn by that many texels on every side. In the filtered
        // case, rows 2 to 5 become 1 to 6, and the pole's columns 9 and 10 become 8 to 11, its
        // rows running on from 7 to 21.
        int reach, partCost;
        std::vector<Band> parts;
    } cases[] = {
        {"a lamp on a pole: the head's band, the pole's", {{0, 0, 19, 5}, {9, 6, 10, 23}}, 0, 16,
         {{0, 0, 20, 6}, {9, 6, 2, 18}}},
        {"filtered: a texel more on every side", {{2, 2, 17, 5}, {9, 6, 10, 20}}, 1, 16,
         {{1, 1, 18, 6}, {8, 7, 4, 15}}},
        {"clear rows above and below are left out", {{4, 10, 12, 12}}, 0, 16, {{4, 10, 9, 3}}},
        {"a part's cost keeps a small step in one band", {{0, 0, 19, 5}, {1, 6, 18, 23}}, 0, 64, {{0, 0, 20, 24}}},
        {"the same step pays when a part costs less", {{0, 0, 19, 5}, {1, 6, 18, 23}}, 0, 8,
         {{0, 0, 20, 6}, {1, 6, 18, 18}}},
        {"all drawn: the whole region", {{0, 0, 19, 23}}, 0, 16, {{0, 0, 20, 24}}},
        {"nothing drawn: the whole region", {}, 0, 16, {{0, 0, 20, 24}}},
        {"a gap between two boxes in a row is kept in the band", {{0, 8, 3, 11}, {16, 8, 19, 11}}, 0, 16,
         {{0, 8, 20, 4}}},
    };
    for (const auto& c : cases)
    {
        Texture2D* atlas = NewTexture();
        ASSERT_TRUE(atlas->InitTexture(width, height, kTexFormatARGB32, 0, 1));
        uint8_t* pixels = atlas->GetRawImageData();
        std::memset(pixels, 0, size_t(width) * height * 4);
        // Colour bled into the clear texels does not count as drawn.
        for (int i = 0; i < width * height; ++i)
            pixels[i * 4 + 1] = 200;
        // Just the alpha byte is set, as it decides what is drawn. The rows are flipped after the
        // region's own offset from the top has been added.
        for (const Box& box : c.drawn)
            for (int top = box.top; top <= box.bottom; ++top)
                for (int x = box.left; x <= box.right; ++x)
                    pixels[(size_t(height - 1 - (region.y + top)) * width + region.x + x) * 4] = 255;
        const std::vector<AtlasEntry> parts = DrawnParts(*atlas, region, c.reach, c.partCost);
        // The counts have to match before the loop, which reads both lists by the same index.
        ASSERT_EQ(c.parts.size(), parts.size()) << c.name;
        for (size_t i = 0; i < parts.size(); ++i)
        {
            EXPECT_EQ(c.parts[i].x, parts[i].x) << c.name << ", part " << i;
            EXPECT_EQ(c.parts[i].y, parts[i].y) << c.name << ", part " << i;
            EXPECT_EQ(c.parts[i].width, parts[i].width) << c.name << ", part " << i;
            EXPECT_EQ(c.parts[i].height, parts[i].height) << c.name << ", part " << i;
        }
        DeleteObject(atlas);
    }
}

TEST(KitContent, AtlasRegionsKeepAPixelFromEachOtherAndFromTheEdges)
{
    // Region "a" covers columns 1 to 10, so "b" at 12 leaves column 11 free and "b" at 11 touches.
    // At the right edge, 53 + 11 = 64 uses the last column of the texture, while 52 + 11 = 63
    // leaves it free; the rows end at 31 of 32 in both.
    const struct
    {
        const char* atlas;
        const char* error;
    } cases[] = {
        {"w 64\nh 32\n~\nn a\ns 1 1 10 10\n~\nn b\ns 12 1 10 10\n~\n", ""},
        {"w 64\nh 32\n~\nn a\ns 1 1 10 10\n~\nn b\ns 11 1 10 10\n~\n",
         "the sprites 'a' and 'b' touch: regions must keep a pixel apart"},
        {"w 64\nh 32\n~\nn a\ns 1 1 10 10\n~\nn b\ns 5 5 10 10\n~\n",
         "the sprites 'a' and 'b' touch: regions must keep a pixel apart"},
        // Apart on one axis is apart.
        {"w 64\nh 32\n~\nn a\ns 1 1 10 10\n~\nn b\ns 1 12 10 10\n~\n", ""},
        {"w 64\nh 32\n~\nn a\ns 0 1 10 10\n~\n",
         "the sprite 'a' (0, 1, 10 x 10) must keep a pixel from the edges of the 64 x 32 texture"},
        {"w 64\nh 32\n~\nn a\ns 53 21 11 10\n~\n",
         "the sprite 'a' (53, 21, 11 x 10) must keep a pixel from the edges of the 64 x 32 texture"},
        {"w 64\nh 32\n~\nn a\ns 52 21 11 10\n~\n", ""},
    };
    for (const auto& c : cases)
    {
        int width = 0, height = 0;
        std::vector<AtlasEntry> entries;
        ReadAtlasText(c.atlas, width, height, entries);
        std::string error;
        // An empty error text in the table stands for a layout that passes. The result and the
        // message are both checked, so a refusal for another reason fails too.
        EXPECT_EQ(c.error[0] == 0, CheckAtlasSpacing(width, height, entries, error)) << c.atlas;
        EXPECT_EQ(c.error, error) << c.atlas;
    }
}

// Every class is tried with an outdated value, which must be refused, with the current one, which
// must be left alone, and with no value, which must be filled in.
TEST(KitContent, KitVersionFieldsAreWrittenCurrentAndOtherValuesAreRefused)
{
    const struct
    {
        const char* className;
        const char* refused;
        const char* accepted;
        const char* error;
    } cases[] = {
        {"lumoCamera", R"({"dataVersion": 0})", R"({"dataVersion": 1, "zoom": 2})",
         "lumoCamera.dataVersion is written current (1), so that loading never upgrades it; the content sets 0"},
        {"lumoTextMesh", R"({"data": {"version": 0}})", R"({"data": {"text": "a", "version": 1}})",
         "lumoTextMesh.data.version is written current (1), so that loading never upgrades it; the content sets 0"},
        {"lumoStaticSpriteBatcher", R"({"version": 2})", R"({"version": 3})",
         "lumoStaticSpriteBatcher.version is written current (3), so that loading never upgrades it; the content "
         "sets 2"},
        {"lumoCameraAnchor", R"({"legacyAnchor": 4})", R"({"legacyAnchor": -1})",
         "lumoCameraAnchor.legacyAnchor is written current (-1), so that loading never upgrades it; the content "
         "sets 4"},
        {"lumoSlicedSprite", R"({"legacyLayout": true})", R"({"legacyLayout": false})",
         "lumoSlicedSprite.legacyLayout is written current (false), so that loading never upgrades it; the content "
         "sets true"},
        {"lumoFont", R"({"version": 0})", R"({"version": 1})",
         "lumoFont.version is written current (1), so that loading never upgrades it; the content sets 0"},
    };
    for (const auto& c : cases)
    {
        json refused = json::parse(c.refused);
        std::string error;
        EXPECT_FALSE(SetKitVersionFields(c.className, refused, error)) << c.className;
        EXPECT_EQ(c.error, error);
        json accepted = json::parse(c.accepted);
        // Copied to show that accepted content comes back unchanged, including fields such as
        // "zoom" that have nothing to do with versions.
        const json before = accepted;
        EXPECT_TRUE(SetKitVersionFields(c.className, accepted, error)) << error;
        EXPECT_EQ(before, accepted) << c.className;
        // Content that leaves the field out gets the current value.
        json empty = json::object();
        EXPECT_TRUE(SetKitVersionFields(c.className, empty, error));
        // The expected result is the accepted content without its ordinary fields. Erasing a key
        // that is absent does nothing, so the same lines serve every class; for lumoTextMesh,
        // "data" stays as an object that holds just the version.
        json expected = json::parse(c.accepted);
        expected.erase("zoom");
        if (expected.contains("data"))
            expected["data"].erase("text");
        EXPECT_EQ(expected, empty) << c.className;
    }
    // A class without such a field gets nothing added.
    json sprite = json{{"_spriteId", 2}};
    std::string error;
    EXPECT_TRUE(SetKitVersionFields("lumoSprite", sprite, error));
    EXPECT_EQ(json({{"_spriteId", 2}}), sprite);
}

namespace
{
// The font comes from the system, not from the test data, so the test needs it installed at this
// path.
const char kDejaVuSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Returns an empty string when the file cannot be opened, which the caller turns into a message
// about the missing font. The file is read in binary, in pieces of up to 64 KiB, until a read
// gives nothing.
std::string ReadWhole(const char* path)
{
    std::string bytes;
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return bytes;
    char buffer[65536];
    for (size_t read; (read = std::fread(buffer, 1, sizeof(buffer), file)) > 0;)
        bytes.append(buffer, read);
    std::fclose(file);
    return bytes;
}
} // namespace

// Bakes a small set of codes and then loads the same font bytes with FreeType, so that every
// expected metric, coverage value and kerning amount comes from the library rather than from
// numbers written here.
TEST(KitContent, BakedDejaVuGlyphsHaveFreeTypesMetricsAndCharacterZeroStandsInForMissingCodes)
{
    CombiningGfxDevice device;
    const std::string font = ReadWhole(kDejaVuSans);
    ASSERT_FALSE(font.empty()) << kDejaVuSans << " (fonts-dejavu-core) is missing";
    const int size = 24;
    // Units per pixel: every length in the baked fields is a pixel length times this.
    const float u = 0.01f;
    // U+0378 is unassigned: the font has no glyph for it.
    const std::vector<int> codes = {'A', 'V', 'g', ' ', 0x378, 'W'};
    Texture2D* texture = NewTexture();
    json fields;
    std::string error;
    std::vector<BakedGlyph> glyphs;
    ASSERT_TRUE(BakeFont(font, size, codes, u, *texture, fields, error, &glyphs)) << error;

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ASSERT_EQ(0, FT_Init_FreeType(&library));
    // FreeType reads from this memory for as long as the face is open and makes no copy, so the
    // string has to outlive the face.
    ASSERT_EQ(0, FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(font.data()), FT_Long(font.size()), 0,
                                    &face));
    // A width of 0 means the same as the height. The size has to equal the baked one, or none of
    // the metrics below would agree.
    ASSERT_EQ(0, FT_Set_Pixel_Sizes(face, 0, size));
    // FreeType gives these metrics in 64ths of a pixel, so 1472 would mean 23 pixels.
    const float ascender = float(face->size->metrics.ascender) / 64.f;
    const float lineHeight = float(face->size->metrics.height) / 64.f;
    EXPECT_FLOAT_EQ(lineHeight * u, fields["lineHeight"].get<float>());
    // Glyphs are placed from the lower edge of their line: the ascender line
    // is one line height less the ascender above the pen.
    const float lineTop = lineHeight - ascender;
    EXPECT_EQ(json::array({u, u}), fields["texelSize"]);
    EXPECT_EQ(2, fields["version"]);
    EXPECT_EQ(1, fields["gradientCount"]);
    EXPECT_EQ(false, fields["useDictionary"]);

    const json& chars = fields["chars"];
    // The table is indexed by character code and ends at the highest code that has a glyph: 'g' is
    // 103, so there are 104 records. U+0378 is higher but has no glyph and does not lengthen it.
    ASSERT_EQ(size_t('g') + 1, chars.size());
    const float width = float(texture->GetDataWidth()), height = float(texture->GetDataHeight());
    for (int code : {0, int('A'), int('V'), int('g'), int(' '), int('W')})
    {
        // Code 0 stands for glyph index 0, the glyph a font shows for characters it lacks; other
        // codes go through the face's character map.
        ASSERT_EQ(0, FT_Load_Glyph(face, code == 0 ? 0 : FT_Get_Char_Index(face, FT_ULong(code)), FT_LOAD_RENDER));
        const FT_GlyphSlot slot = face->glyph;
        const json& record = chars[size_t(code)];
        EXPECT_FLOAT_EQ(float(slot->advance.x) / 64.f * u, record["advance"].get<float>()) << code;
        // A glyph without a bitmap has an advance but no box to compare. Among these codes that
        // may be the space alone, so an empty letter fails here.
        if (slot->bitmap.width == 0)
        {
            EXPECT_EQ(' ', code);
            continue;
        }
        // p0 is the upper left corner of the glyph's quad and p1 the lower right one, both
        // measured from the pen.
        EXPECT_FLOAT_EQ(float(slot->bitmap_left) * u, record["p0"][0].get<float>()) << code;
        EXPECT_FLOAT_EQ((float(slot->bitmap_top) + lineTop) * u, record["p0"][1].get<float>()) << code;
        EXPECT_FLOAT_EQ(float(slot->bitmap_left + int(slot->bitmap.width)) * u, record["p1"][0].get<float>()) << code;
        EXPECT_FLOAT_EQ((float(slot->bitmap_top - int(slot->bitmap.rows)) + lineTop) * u, record["p1"][1].get<float>())
            << code;
        // A letter lies inside its line's box, from the pen up one line
        // height, so the text mesh's middle anchors centre it.
        if (code != 0)
        {
            EXPECT_LE(record["p0"][1].get<float>(), lineHeight * u) << code;
            EXPECT_GE(record["p1"][1].get<float>(), 0.f) << code;
        }
        // The glyph's box in the texture holds its coverage, texel for texel.
        const int x = int(std::lround(record["uv0"][0].get<float>() * width));
        // Texture v runs from the bottom up, so 1 - v gives the row from the top that AtlasTexel
        // expects.
        const int top = int(std::lround((1.f - record["uv0"][1].get<float>()) * height));
        EXPECT_EQ(int(slot->bitmap.width), int(std::lround(record["uv1"][0].get<float>() * width)) - x) << code;
        EXPECT_EQ(int(slot->bitmap.rows), int(std::lround((1.f - record["uv1"][1].get<float>()) * height)) - top) << code;
        // The first pass sets alpha to full on both sides and so compares the colour alone, which
        // must be white even where the coverage is 0. The second pass compares alpha with
        // FreeType's coverage.
        for (unsigned row = 0; row < slot->bitmap.rows; ++row)
            for (unsigned column = 0; column < slot->bitmap.width; ++column)
                ASSERT_EQ(0xFF000000u | 0xFFFFFFu,
                          AtlasTexel(*texture, x + int(column), top + int(row)) | 0xFF000000u)
                    << code;
        for (unsigned row = 0; row < slot->bitmap.rows; ++row)
            for (unsigned column = 0; column < slot->bitmap.width; ++column)
                ASSERT_EQ(slot->bitmap.buffer[row * unsigned(slot->bitmap.pitch) + column],
                          AtlasTexel(*texture, x + int(column), top + int(row)) >> 24)
                    << code << " at " << column << ", " << row;
    }
    // Codes of the range without a glyph in the set or the font draw
    // character 0's glyph.
    for (int code : {1, int('0'), int('B')})
        EXPECT_EQ(chars[0], chars[size_t(code)]) << code;
    // Character 0, 'A', 'V', 'g', the space and 'W' make six; U+0378 is dropped.
    EXPECT_EQ(6u, glyphs.size()) << "character 0 and every code the font has";
    // Each pair of the set's letters that the face kerns is stored with the
    // face's amount ("AV" is one), and no other pair.
    std::map<std::pair<int, int>, float> kerned;
    for (const json& pair : fields["kerningPairs"])
        kerned[{pair["c0"].get<int>(), pair["c1"].get<int>()}] = pair["amount"].get<float>();
    ASSERT_TRUE(FT_HAS_KERNING(face));
    // The pairs are ordered, so all 25 are asked for: "AV" and "VA" are separate entries.
    const int letters[] = {'A', 'V', 'g', ' ', 'W'};
    size_t faceKerns = 0;
    for (int first : letters)
        for (int second : letters)
        {
            FT_Vector amount = {0, 0};
            ASSERT_EQ(0, FT_Get_Kerning(face, FT_Get_Char_Index(face, FT_ULong(first)),
                                        FT_Get_Char_Index(face, FT_ULong(second)), FT_KERNING_DEFAULT, &amount));
            if (amount.x == 0)
                continue;
            ++faceKerns;
            const auto stored = kerned.find({first, second});
            ASSERT_NE(kerned.end(), stored) << char(first) << char(second);
            EXPECT_FLOAT_EQ(float(amount.x) / 64.f * u, stored->second) << char(first) << char(second);
        }
    EXPECT_EQ(1u, kerned.count({int('A'), int('V')}));
    // Every pair the face kerns was found above, so equal counts mean that no further pair was
    // stored.
    EXPECT_EQ(faceKerns, kerned.size());
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    DeleteObject(texture);

    // The sizes 0 and 513 lie just outside the accepted range at either end, and code 0 may not be
    // asked for because that record is kept for the missing glyph.
    const struct
    {
        std::string data;
        int size;
        std::vector<int> codes;
        const char* error;
    } refused[] = {
        {"not a font", size, codes, "the font file is not a font FreeType reads"},
        {font, 0, codes, "a font is baked at 1 to 512 pixels, not 0"},
        {font, 513, codes, "a font is baked at 1 to 512 pixels, not 513"},
        {font, size, {'A', 0}, "the character set holds codes 1 to 65535, not 0"},
    };
    for (const auto& c : refused)
    {
        Texture2D* other = NewTexture();
        EXPECT_FALSE(BakeFont(c.data, c.size, c.codes, u, *other, fields, error)) << c.error;
        EXPECT_EQ(c.error, error);
        DeleteObject(other);
    }
}

TEST(KitContent, DrawnFontGlyphsCutTheirBoxesAndCharacterZeroStandsInForMissingCodes)
{
    // Two glyphs in a 32 x 8 image at 2 units a pixel; "B" hangs from the
    // pen, "D" sits an offset from it, character 0 is a box of its own.
    const json glyphs = json::parse(R"([
        { "character": "B", "box": [3, 0, 3, 5], "advance": 4 },
        { "character": "D", "box": [8, 2, 4, 6], "offset": [1, 6], "advance": 5.5 },
        { "character": "\u0000", "box": [0, 0, 2, 2], "advance": 3 }
    ])");
    json fields;
    std::string error;
    // The arguments after the glyphs are the image's 32 x 8 pixels, a line height of 7 pixels and
    // 2 units a pixel.
    ASSERT_TRUE(BitmapFontFields(glyphs, 32, 8, 7, 2.f, fields, error)) << error;
    const json& chars = fields["chars"];
    ASSERT_EQ(size_t('D') + 1, chars.size());
    const json b = chars['B'];
    EXPECT_EQ(json::array({0, 0, 0}), b["p0"]);
    // Without an offset the box starts at the pen and hangs down: 3 x 5 pixels at 2 units reach 6
    // to the right and 10 below.
    EXPECT_EQ(json::array({6, -10, 0}), b["p1"]);
    EXPECT_EQ(json::array({3 / 32.f, 1, 0}), b["uv0"]);
    EXPECT_EQ(json::array({6 / 32.f, 3 / 8.f, 0}), b["uv1"]);
    EXPECT_EQ(8, b["advance"]);
    const json d = chars['D'];
    // The offset (1, 6) is scaled as well, giving (2, 12). The box of 4 x 6 pixels then ends at 2
    // + 8 = 10 and 12 - 12 = 0, so it stands on the pen's line.
    EXPECT_EQ(json::array({2, 12, 0}), d["p0"]);
    EXPECT_EQ(json::array({10, 0, 0}), d["p1"]);
    // The box starts 2 rows from the top, hence 1 - 2 / 8, and ends at row 8, the image's bottom,
    // where v is 0.
    EXPECT_EQ(json::array({8 / 32.f, 1 - 2 / 8.f, 0}), d["uv0"]);
    EXPECT_EQ(json::array({12 / 32.f, 0, 0}), d["uv1"]);
    EXPECT_EQ(11, d["advance"]);
    for (int code : {0, 1, int('A'), int('C')})
        EXPECT_EQ(chars[0], chars[size_t(code)]) << code;
    EXPECT_EQ(json::array({0, 1, 0}), chars[0]["uv0"]);
    EXPECT_EQ(json::array({2 / 32.f, 1 - 2 / 8.f, 0}), chars[0]["uv1"]);
    EXPECT_EQ(14, fields["lineHeight"]);
    EXPECT_EQ(json::array({2, 2}), fields["texelSize"]);
    EXPECT_EQ(json::array(), fields["kerningPairs"]);
    EXPECT_EQ(2, fields["version"]);
    EXPECT_EQ(1, fields["gradientCount"]);
    EXPECT_EQ(false, fields["useDictionary"]);

    // Without a character 0, the missing codes draw an empty glyph.
    ASSERT_TRUE(BitmapFontFields(json::array({glyphs[0]}), 32, 8, 7, 1.f, fields, error)) << error;
    EXPECT_EQ(size_t('B') + 1, fields["chars"].size());
    EXPECT_EQ(json::array({0, 0, 0}), fields["chars"][0]["p1"]);
    EXPECT_EQ(0, fields["chars"]['A']["advance"]);
}

TEST(KitContent, DrawnFontTablesThatDoNotDescribeGlyphsInTheImageAreRefused)
{
    const struct
    {
        const char* glyphs;
        float lineHeight;
        const char* error;
    } cases[] = {
        {R"([{"character": "a", "box": [29, 3, 3, 5], "advance": 4}])", 5, ""},
        {R"([{"character": "a", "box": [30, 0, 3, 5], "advance": 4}])", 5,
         "the glyph of character 97 (30, 0, 3 x 5) must lie inside the 32 x 8 image"},
        {R"([{"character": "a", "box": [0, 4, 3, 5], "advance": 4}])", 5,
         "the glyph of character 97 (0, 4, 3 x 5) must lie inside the 32 x 8 image"},
        {R"([{"character": "a", "box": [-1, 0, 3, 5], "advance": 4}])", 5,
         "the glyph of character 97 (-1, 0, 3 x 5) must lie inside the 32 x 8 image"},
        {R"([{"character": "a", "box": [0, 0, 3, 5], "advance": 4}, {"character": "a", "box": [4, 0, 3, 5], "advance": 4}])",
         5, "the glyph of character 97 is given twice"},
        {R"([{"character": "ab", "box": [0, 0, 3, 5], "advance": 4}])", 5,
         "glyph 0 names its \"character\": one character up to U+FFFF"},
        {R"([{"character": "\ud83d\ude00", "box": [0, 0, 3, 5], "advance": 4}])", 5,
         "glyph 0 names its \"character\": one character up to U+FFFF"},
        {R"([{"character": "a", "box": [0, 0, 3, 5]}])", 5,
         "the glyph of character 97 gives its \"box\" (x, y, width, height in whole pixels), its \"advance\" and "
         "may give an \"offset\" (x, y)"},
        {R"([{"character": "a", "box": [0, 0, 3.5, 5], "advance": 4}])", 5,
         "the glyph of character 97 gives its \"box\" (x, y, width, height in whole pixels), its \"advance\" and "
         "may give an \"offset\" (x, y)"},
        {R"([{"character": "a", "box": [0, 0, 3, 5], "advance": 4, "kerning": 1}])", 5,
         "the glyph of character 97 has an unknown entry 'kerning'"},
        {R"([])", 5, "\"glyphs\" lists the font's glyphs"},
        {R"([{"character": "a", "box": [0, 0, 3, 5], "advance": 4}])", 0,
         "\"lineHeight\" is a number of pixels above 0"},
    };
    for (const auto& c : cases)
    {
        json fields;
        std::string error;
        // The text is parsed here, so each table must be valid JSON; what is refused is its
        // meaning, not its syntax.
        EXPECT_EQ(c.error[0] == 0, BitmapFontFields(json::parse(c.glyphs), 32, 8, c.lineHeight, 1.f, fields, error))
            << c.glyphs;
        EXPECT_EQ(c.error, error) << c.glyphs;
    }
}
