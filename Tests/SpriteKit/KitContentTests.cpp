// Kit data made by the content builder: loose images packed into one atlas
// keep their texels and a pixel of space, atlas regions that touch are
// refused by name, and kit version fields are written current.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Runtime/Core/Image/ImageView.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Graphics/ImageLoading.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/Object.h"
#include "Tests/Support/CombiningGfxDevice.h"
#include "Tools/ContentBuilder/KitContent.h"

using nlohmann::json;

namespace
{
// The ARGB texel of a test image at (x, y), y counted from the image's top.
uint32_t TexelOf(int image, int x, int y)
{
    return 0xFF000000u | uint32_t(image * 40 + 1) << 16 | uint32_t(x * 7) << 8 | uint32_t(y * 5);
}

// A PNG of the given size whose texels tell the image and the place apart.
std::string MakePng(int image, int width, int height)
{
    Texture2D* texture = NewTexture();
    EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatARGB32, 0, 1));
    uint8_t* pixels = texture->GetRawImageData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Row 0 of the pixels is the image's lowest line.
            const uint32_t texel = TexelOf(image, x, y);
            uint8_t* at = pixels + (size_t(height - 1 - y) * width + x) * 4;
            at[0] = uint8_t(texel >> 24), at[1] = uint8_t(texel >> 16), at[2] = uint8_t(texel >> 8),
            at[3] = uint8_t(texel);
        }
    std::string png;
    ImageView view;
    EXPECT_TRUE(texture->GetImageView(view, 0, 0));
    EXPECT_TRUE(EncodeImageToPNGString(view, png));
    DeleteObject(texture);
    return png;
}

uint32_t AtlasTexel(const Texture2D& atlas, int x, int top)
{
    const uint8_t* at =
        atlas.GetRawImageData() + (size_t(atlas.GetDataHeight() - 1 - top) * atlas.GetDataWidth() + x) * 4;
    return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | at[3];
}
} // namespace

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
    images[2].bytes = "not an image";
    EXPECT_FALSE(PackLooseImages(images, *other, text, error));
    EXPECT_EQ("the image of the sprite 'flag' is not a PNG or JPEG image", error);
    DeleteObject(other);
}

TEST(KitContent, AtlasRegionsKeepAPixelFromEachOtherAndFromTheEdges)
{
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
        EXPECT_EQ(c.error[0] == 0, CheckAtlasSpacing(width, height, entries, error)) << c.atlas;
        EXPECT_EQ(c.error, error) << c.atlas;
    }
}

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
        const json before = accepted;
        EXPECT_TRUE(SetKitVersionFields(c.className, accepted, error)) << error;
        EXPECT_EQ(before, accepted) << c.className;
        // Content that leaves the field out gets the current value.
        json empty = json::object();
        EXPECT_TRUE(SetKitVersionFields(c.className, empty, error));
        json expected = json::parse(c.accepted);
        expected.erase("zoom");
        if (expected.contains("data"))
            expected["data"].erase("text");
        EXPECT_EQ(expected, empty) << c.className;
    }
    json sprite = json{{"_spriteId", 2}};
    std::string error;
    EXPECT_TRUE(SetKitVersionFields("lumoSprite", sprite, error));
    EXPECT_EQ(json({{"_spriteId", 2}}), sprite);
}
