/*
 * Tests decoding PNG and JPEG data into textures and encoding pixels back to PNG. Fixtures are
 * encoded in memory by libpng and the JPEG helper, passed to LoadImageIntoTexture or
 * DecodePNGIntoTexture, and compared pixel by pixel. Image files store the top line first while
 * textures keep the lowest line in row 0, so expected rows are flipped throughout. Undecodable
 * data still counts as loaded, with a placeholder in its place, so tests of real decoding also
 * look at the log or the resulting format and size.
 */
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <png.h>

#include "Runtime/Core/Image/ImageView.h"
#include "Runtime/Graphics/ImageLoading.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Tests/Graphics/TextureTestSupport.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Support/JpegFixture.h"

using namespace TextureTests;

namespace
{
// Fixtures are made with the libraries' own encoders.
struct PngFixtureImage
{
    PngFixtureImage(int w, int h, int depth, int type, std::vector<std::vector<uint8_t>> r)
        : width(w), height(h), bitDepth(depth), colorType(type), rows(std::move(r))
    {
    }
    int width, height, bitDepth, colorType;
    // Rows top first, in the file's own sample layout.
    std::vector<std::vector<uint8_t>> rows;
    // Palette and transparency are written only when filled. Transparency holds one alpha per
    // palette entry, in the same order.
    std::vector<png_color> palette;
    std::vector<uint8_t> transparency;
    bool interlaced = false;
    // Zero means that no gAMA chunk is written.
    double gamma = 0.0;
};

// libpng hands over the file in pieces, so each call appends to the vector registered as its I/O
// pointer.
void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

std::vector<uint8_t> EncodePngFixture(const PngFixtureImage& image)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so this branch runs for a failure in any later
    // call, frees both structs and returns no bytes.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "fixture encoding failed";
        return {};
    }
    png_set_write_fn(png, &out, AppendBytes, nullptr);
    png_set_IHDR(png, info, image.width, image.height, image.bitDepth, image.colorType,
                 image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!image.palette.empty())
        png_set_PLTE(png, info, image.palette.data(), int(image.palette.size()));
    if (!image.transparency.empty())
        png_set_tRNS(png, info, image.transparency.data(), int(image.transparency.size()), nullptr);
    if (image.gamma > 0)
        png_set_gAMA(png, info, image.gamma);
    // Writes the header together with the chunks set so far, so palette, alpha and gamma have to
    // be set before this call; the palette must precede the pixel data in the file.
    png_write_info(png, info);
    // png_write_image takes pointers to all rows at once and runs the Adam7 passes itself, so
    // interlaced fixtures need no extra code. Its row type is not const, hence the cast.
    std::vector<png_bytep> rows;
    for (const std::vector<uint8_t>& row : image.rows)
        rows.push_back(const_cast<png_bytep>(row.data()));
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// 8-bit RGB or RGBA rows of a PNG as stored, first row first.
struct DecodedPng
{
    int width = 0, height = 0, bitDepth = 0, colorType = 0;
    std::vector<std::vector<uint8_t>> rows;
};

// A read position in a memory block: data moves forward as left shrinks, and their sum marks the
// end.
struct ReadState
{
    const uint8_t* data;
    size_t left;
};

// The check comes before the copy, so a file that ends too early fails the test instead of reading
// past the buffer.
void ReadBytes(png_structp png, png_bytep out, png_size_t count)
{
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    ASSERT_LE(count, state->left);
    std::memcpy(out, state->data, count);
    state->data += count;
    state->left -= count;
}

DecodedPng ReadPngFixture(const uint8_t* data, size_t size)
{
    DecodedPng result;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    ReadState state = {data, size};
    png_set_read_fn(png, &state, ReadBytes);
    png_read_info(png, info);
    result.width = int(png_get_image_width(png, info));
    result.height = int(png_get_image_height(png, info));
    result.bitDepth = png_get_bit_depth(png, info);
    result.colorType = png_get_color_type(png, info);
    // The row size is known only after the header has been read. No conversions are requested, so
    // the rows keep the channel order and depth stored in the file.
    result.rows.assign(result.height, std::vector<uint8_t>(png_get_rowbytes(png, info)));
    std::vector<png_bytep> rows;
    for (auto& row : result.rows)
        rows.push_back(row.data());
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return result;
}

// The pixel of a texture's level 0 at (x, y), y counted from row 0.
const uint8_t* TexturePixel(const Texture2D& texture, int x, int y)
{
    // The view supplies the row address, so its row pitch is respected and not derived from the
    // width.
    ImageView view;
    EXPECT_TRUE(texture.GetImageView(view, 0, 0));
    return view.GetRowPtr(y) + x * GetBytesPerPixel(view.GetFormat());
}

using ImageLoading = TextureTest;
} // namespace

TEST_F(ImageLoading, DataNoDecoderTakesGivesThePlaceholderAndSuccess)
{
    RecordingGfxDevice device(m_Caps);
    // The PNG signature has eight bytes and these are its first seven, so the data looks like a
    // PNG but is too short to be recognised. The second round passes no data at all.
    const uint8_t junk[7] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A};
    for (size_t length : {size_t(7), size_t(0)})
    {
        ObjectPtr<Texture2D> texture = MakeTexture2D();
        EngineLogCapture log;
        EXPECT_TRUE(LoadImageIntoTexture(*texture, junk, length, false, false));
        EXPECT_EQ(1, log.Count("placeholder"));
        EXPECT_EQ(8, texture->GetDataWidth());
        EXPECT_EQ(8, texture->GetDataHeight());
        EXPECT_EQ(kTexFormatRGB24, texture->GetTextureFormat());
        // Red columns by stored row, from the lowest line up.
        const char* kRed[8] = {"...XX...", "...XX...", "........", "...XX...",
                               "....XX..", ".XX..XX.", ".XX..XX.", "..XXXX.."};
        // Row 0 is the bottom line, so the table shows a question mark upside down, its dot in
        // rows 0 and 1. The red byte is 255 everywhere; only green and blue separate red from
        // white.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
            {
                const uint8_t* p = TexturePixel(*texture, x, y);
                const bool red = kRed[y][x] == 'X';
                ASSERT_EQ(255, p[0]) << x << "," << y;
                ASSERT_EQ(red ? 0 : 255, p[1]) << x << "," << y;
                ASSERT_EQ(red ? 0 : 255, p[2]) << x << "," << y;
            }
    }
    EXPECT_EQ(2u, device.uploads.size()) << "the placeholder is uploaded";
}

TEST_F(ImageLoading, PngKindsBecomeArgbWithTheLowestLineInRowZero)
{
    struct Case
    {
        const char* name;
        PngFixtureImage image;
        // ARGB of texture row 0 (the image's last row) and row 1, column 0.
        uint8_t lowest[4], upper[4];
        int tolerance;
    };
    // The last line starts with entry 2, which is blue with alpha 0, and the first line with entry
    // 0, red with alpha 128. Blue must survive even though it is fully transparent.
    PngFixtureImage palette{2, 2, 8, PNG_COLOR_TYPE_PALETTE, {{0, 1}, {2, 0}}};
    palette.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    palette.transparency = {128, 255, 0};
    // Two pixels share a byte, the left one in the high half: 0x3F starts with 3, widened to 0x33,
    // and 0xA0 starts with A, widened to 0xAA.
    PngFixtureImage grey4{2, 2, 4, PNG_COLOR_TYPE_GRAY, {{0x3F}, {0xA0}}};
    // Samples are stored high byte first, and the expected result keeps just that byte. Scaling
    // with rounding would turn 0xFE01 into 0xFD, not 0xFE.
    PngFixtureImage rgb16{1, 2, 16, PNG_COLOR_TYPE_RGB, {{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}, {0xFE, 0x01, 0x80, 0x00, 0x00, 0xFF}}};
    // The file stores grey and then alpha, so 10, 20 becomes alpha 20 followed by three times 10.
    PngFixtureImage greyAlpha{1, 2, 8, PNG_COLOR_TYPE_GRAY_ALPHA, {{10, 20}, {30, 40}}};
    PngFixtureImage interlaced{8, 8, 8, PNG_COLOR_TYPE_RGB, {}};
    // Green encodes the line, so column 0 of the last line has 7 * 30 = 210 and the line above it
    // 180. A mistake in putting the interlace passes together would show as a wrong line.
    for (int y = 0; y < 8; ++y)
    {
        std::vector<uint8_t> row;
        for (int x = 0; x < 8; ++x)
            row.insert(row.end(), {uint8_t(x * 30), uint8_t(y * 30), 7});
        interlaced.rows.push_back(row);
    }
    interlaced.interlaced = true;
    // With a screen gamma of 2.0 the exponent is 1 / (1.0 * 2.0) = 0.5, and 255 * sqrt(64 / 255)
    // is about 128. For a file gamma of 0.5 the exponent is 1, which leaves 64 as it is.
    PngFixtureImage linearGamma{1, 2, 8, PNG_COLOR_TYPE_GRAY, {{64}, {64}}};
    linearGamma.gamma = 1.0;
    PngFixtureImage screenGamma{1, 2, 8, PNG_COLOR_TYPE_GRAY, {{64}, {64}}};
    screenGamma.gamma = 0.5;
    const Case cases[] = {
        // Palette entry 2 (blue) has alpha 0, entry 0 (red) 128.
        {"palette with tRNS", palette, {0, 0, 0, 255}, {128, 255, 0, 0}, 0},
        {"grey 4-bit", grey4, {255, 0xAA, 0xAA, 0xAA}, {255, 0x33, 0x33, 0x33}, 0},
        {"16-bit RGB", rgb16, {255, 0xFE, 0x80, 0x00}, {255, 0x12, 0x56, 0x9A}, 0},
        {"grey with alpha", greyAlpha, {40, 30, 30, 30}, {20, 10, 10, 10}, 0},
        {"interlaced", interlaced, {255, 0, 210, 7}, {255, 0, 180, 7}, 0},
        // A linear file shown on a 2.0 screen brightens; a 1/2 file does not.
        {"gAMA 1.0", linearGamma, {255, 128, 128, 128}, {255, 128, 128, 128}, 1},
        {"gAMA 0.5", screenGamma, {255, 64, 64, 64}, {255, 64, 64, 64}, 1},
    };
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> bytes = EncodePngFixture(c.image);
        ObjectPtr<Texture2D> texture = MakeTexture2D();
        EngineLogCapture log;
        ASSERT_TRUE(LoadImageIntoTexture(*texture, bytes.data(), bytes.size(), false, false)) << c.name;
        // Loading returns true for the placeholder too, so this line is what proves that the PNG
        // was decoded.
        EXPECT_EQ(0, log.Count("placeholder")) << c.name;
        EXPECT_EQ(kTexFormatARGB32, texture->GetTextureFormat()) << c.name;
        EXPECT_EQ(c.image.width, texture->GetDataWidth()) << c.name;
        EXPECT_EQ(c.image.height, texture->GetDataHeight()) << c.name;
        for (int ch = 0; ch < 4; ++ch)
        {
            EXPECT_NEAR(c.lowest[ch], TexturePixel(*texture, 0, 0)[ch], c.tolerance) << c.name << " channel " << ch;
            EXPECT_NEAR(c.upper[ch], TexturePixel(*texture, 0, 1)[ch], c.tolerance) << c.name << " channel " << ch;
        }
    }
}

TEST_F(ImageLoading, JpegBecomesRgbAtItsOwnSizeKeepingTheMipSetting)
{
    RecordingGfxDevice device(m_Caps);
    // Top half red, bottom half blue.
    const std::vector<uint8_t> rgb = EncodeJpegFixture(
        100, 50, 3, [](int x, int y, int c) -> uint8_t { return y < 25 ? (c == 0 ? 255 : 0) : (c == 2 ? 255 : 0); });
    ObjectPtr<Texture2D> texture = MakeTexture2D();
    // The texture starts with another size and format but with mips, so the load has to replace
    // the first two and keep the last.
    ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatARGB32, Texture2D::kInitMipMaps, 1));
    ASSERT_TRUE(LoadImageIntoTexture(*texture, rgb.data(), rgb.size(), false, false));
    EXPECT_EQ(100, texture->GetDataWidth());
    EXPECT_EQ(50, texture->GetDataHeight());
    EXPECT_EQ(kTexFormatRGB24, texture->GetTextureFormat());
    EXPECT_TRUE(texture->HasMipMap());
    const uint8_t* lowest = TexturePixel(*texture, 50, 2);
    EXPECT_NEAR(0, lowest[0], 8);
    EXPECT_NEAR(255, lowest[2], 8);
    const uint8_t* top = TexturePixel(*texture, 50, 47);
    EXPECT_NEAR(255, top[0], 8);
    EXPECT_NEAR(0, top[2], 8);
    ASSERT_EQ(1u, device.uploads.size());
    // 100x50 halves with rounding down: 100, 50, 25, 12, 6, 3, 1, which makes seven levels.
    EXPECT_EQ(7, device.uploads[0].mipCount);

    const std::vector<uint8_t> grey =
        EncodeJpegFixture(8, 8, 1, [](int x, int y, int c) -> uint8_t { return uint8_t(40 + 20 * y); });
    ASSERT_TRUE(LoadImageIntoTexture(*texture, grey.data(), grey.size(), false, false));
    EXPECT_EQ(kTexFormatRGB24, texture->GetTextureFormat());
    for (int y = 0; y < 8; ++y)
    {
        const uint8_t* p = TexturePixel(*texture, 3, y);
        EXPECT_EQ(p[0], p[1]);
        EXPECT_EQ(p[0], p[2]);
        EXPECT_NEAR(40 + 20 * (7 - y), p[0], 4) << "row " << y;
    }
}

TEST_F(ImageLoading, AnImageTheTextureCannotTakeIsRefusedBeforeDecoding)
{
    // A downloaded 20000x1 PNG into a 2x2 texture.
    PngFixtureImage wide{20000, 1, 8, PNG_COLOR_TYPE_GRAY, {std::vector<uint8_t>(20000, 9)}};
    const std::vector<uint8_t> bytes = EncodePngFixture(wide);
    ObjectPtr<Texture2D> texture = MakeTexture2D();
    ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatARGB32, 0, 1));
    // Fills the 2 * 2 * 4 = 16 bytes with a known value, so a partial write or a reallocation
    // before the size check would be noticed.
    std::memset(texture->GetRawImageData(), 0x42, 16);
    EngineLogCapture log;
    uint8_t* scratch = nullptr;
    // Calls the decoder directly, since the loader would hide the failure behind the placeholder.
    EXPECT_FALSE(DecodePNGIntoTexture(*texture, bytes.data(), bytes.size(), false, scratch));
    EXPECT_EQ(1, log.Count("Texture has out of range width / height"));
    EXPECT_EQ(2, texture->GetDataWidth());
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ(0x42, texture->GetRawImageData()[i]);
    // Loading it ends with the placeholder, as for any undecodable data.
    EXPECT_TRUE(LoadImageIntoTexture(*texture, bytes.data(), bytes.size(), false, false));
    EXPECT_EQ(8, texture->GetDataWidth());
    EXPECT_EQ(1, log.Count("placeholder"));

    // A truncated PNG fails inside the library and leaves the texture too.
    const std::vector<uint8_t> small = EncodePngFixture({4, 4, 8, PNG_COLOR_TYPE_GRAY, std::vector<std::vector<uint8_t>>(4, std::vector<uint8_t>(4, 1))});
    ObjectPtr<Texture2D> other = MakeTexture2D();
    EXPECT_FALSE(DecodePNGIntoTexture(*other, small.data(), small.size() / 2, false, scratch));
}

TEST_F(ImageLoading, PngEncodingWritesTheLastRowFirst)
{
    struct Case
    {
        int format;
        int colorType;
        std::vector<uint8_t> pixels; // 2x2, row 0 first
        std::vector<uint8_t> firstStoredRow, secondStoredRow;
    };
    // The first stored row comes from row 1 of the input in each case. BGR swaps its outer bytes,
    // 7, 8, 9 to 9, 8, 7, and ARGB moves alpha to the end, 8, 7, 7, 7 to 7, 7, 7, 8.
    const Case cases[] = {
        {kTexFormatRGB24, PNG_COLOR_TYPE_RGB, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {7, 8, 9, 10, 11, 12}, {1, 2, 3, 4, 5, 6}},
        {kTexFormatBGR24, PNG_COLOR_TYPE_RGB, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {9, 8, 7, 12, 11, 10}, {3, 2, 1, 6, 5, 4}},
        {kTexFormatARGB32, PNG_COLOR_TYPE_RGBA, {9, 1, 2, 3, 9, 4, 5, 6, 8, 7, 7, 7, 8, 6, 6, 6},
         {7, 7, 7, 8, 6, 6, 6, 8}, {1, 2, 3, 9, 4, 5, 6, 9}},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> pixels = c.pixels;
        dynamic_array<uint8_t> out(kMemDynamicArray);
        // The pitch is half the buffer because there are two rows: 6 bytes for the 24-bit formats
        // and 8 for ARGB.
        ASSERT_TRUE(EncodeImageToPNG(ImageView(2, 2, int(pixels.size() / 2), c.format, pixels.data()), out));
        const DecodedPng png = ReadPngFixture(out.data(), out.size());
        EXPECT_EQ(8, png.bitDepth);
        EXPECT_EQ(c.colorType, png.colorType);
        ASSERT_EQ(2, png.height);
        EXPECT_EQ(c.firstStoredRow, png.rows[0]) << "format " << c.format;
        EXPECT_EQ(c.secondStoredRow, png.rows[1]) << "format " << c.format;
    }
    std::string text;
    uint8_t rgb[3] = {1, 2, 3};
    ASSERT_TRUE(EncodeImageToPNGString(ImageView(1, 1, 3, kTexFormatRGB24, rgb), text));
    // png_sig_cmp returns 0 when the eight signature bytes match.
    EXPECT_EQ(0, png_sig_cmp(reinterpret_cast<png_const_bytep>(text.data()), 0, 8));
    dynamic_array<uint8_t> none(kMemDynamicArray);
    // Compressed blocks are refused by format. The buffer holds only three bytes, so the refusal
    // has to come before any pixel is read.
    EXPECT_FALSE(EncodeImageToPNG(ImageView(4, 4, 8, kTexFormatDXT1, rgb), none));
}
