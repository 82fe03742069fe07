/*
 * Encodes a small JPEG in memory, then decodes whole and truncated copies through
 * SetJpegMemorySource and checks the pixels, the scanline count and the warnings. RecordingErrors
 * ties the parts together: the library's error callbacks write into it, Decode sets the jump
 * target they return through, and CountWarnings reads the result. The last test decodes nothing
 * and calls the source's skip callback directly to check its byte accounting.
 */
#include "Runtime/Core/Image/JpegMemorySource.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace
{
const int kWidth = 160, kHeight = 96;
// Second byte of the marker that opens the scan data; the first byte is 0xFF.
const unsigned char kStartOfScan = 0xDA;

// Records warnings and turns fatal errors into a jump back to the caller
// instead of the library's default exit().
struct RecordingErrors
{
    // Must stay the first member: the callbacks get a pointer to this field and cast it to
    // RecordingErrors.
    jpeg_error_mgr pub;
    // Valid only while the function that called setjmp on it is still running.
    jmp_buf fatal;
    int warnings[64];
    int warningCount;
};

// The library passes level -1 for warnings and 0 or more for trace messages, so traces are
// ignored. Warnings after the 64th are dropped, which keeps the write inside the array.
void RecordMessage(j_common_ptr info, int level)
{
    RecordingErrors* errors = reinterpret_cast<RecordingErrors*>(info->err);
    if (level == -1 && errors->warningCount < 64)
        errors->warnings[errors->warningCount++] = info->err->msg_code;
}

// The library relies on error_exit not returning. The jump runs no destructors, which is fine for
// Decode because its locals are plain C data.
void JumpOnError(j_common_ptr info) { longjmp(reinterpret_cast<RecordingErrors*>(info->err)->fatal, 1); }

void InstallRecordingErrors(RecordingErrors& errors, jpeg_decompress_struct& decompressor)
{
    // jpeg_std_error fills in the whole table, so the two overrides have to come after it.
    decompressor.err = jpeg_std_error(&errors.pub);
    errors.pub.emit_message = RecordMessage;
    errors.pub.error_exit = JumpOnError;
    errors.warningCount = 0;
}

// Filters by code because damaged data can raise other warnings besides the one a test looks for.
int CountWarnings(const RecordingErrors& errors, int code)
{
    int count = 0;
    for (int i = 0; i < errors.warningCount; ++i)
        count += errors.warnings[i] == code;
    return count;
}

std::vector<unsigned char> EncodeTestJpeg()
{
    std::vector<unsigned char> pixels(kWidth * kHeight * 3);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            unsigned char* p = &pixels[(y * kWidth + x) * 3];
            // The narrowing wraps modulo 256, for example x = 52 gives 260, stored as 4. Pixel (0,
            // 0) is black, which is what the tests compare firstPixel with.
            p[0] = (unsigned char)(x * 5);
            p[1] = (unsigned char)(y * 7);
            p[2] = (unsigned char)((x * y) & 0x80);
        }
    jpeg_compress_struct compressor;
    jpeg_error_mgr errors;
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The library allocates the buffer and may replace it as it grows; pointer and size are final
    // only after jpeg_finish_compress.
    jpeg_mem_dest(&compressor, &buffer, &size);
    compressor.image_width = kWidth;
    compressor.image_height = kHeight;
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    // Picks its settings from in_color_space, so that must be set before, and the quality after.
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, 95, TRUE);
    jpeg_start_compress(&compressor, TRUE);
    while (compressor.next_scanline < compressor.image_height)
    {
        JSAMPROW row = &pixels[compressor.next_scanline * kWidth * 3];
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    jpeg_finish_compress(&compressor);
    std::vector<unsigned char> result(buffer, buffer + size);
    jpeg_destroy_compress(&compressor);
    // Destroying the compressor does not release the output buffer; it belongs to the caller.
    free(buffer);
    return result;
}

// A failed decode can leave the size and pixel fields unset, so tests check failed first.
struct DecodeResult
{
    bool failed;
    int width, height, scanlines;
    unsigned char firstPixel[3];
    RecordingErrors errors;
};

void Decode(const unsigned char* data, size_t length, DecodeResult& result)
{
    jpeg_decompress_struct decompressor;
    InstallRecordingErrors(result.errors, decompressor);
    jpeg_create_decompress(&decompressor);
    result.failed = false;
    result.scanlines = 0;
    // Returns 0 when first called and 1 when JumpOnError lands here, so a fatal error in the calls
    // below ends in this cleanup.
    if (setjmp(result.errors.fatal))
    {
        result.failed = true;
        jpeg_destroy_decompress(&decompressor);
        return;
    }
    SetJpegMemorySource(&decompressor, data, length);
    jpeg_read_header(&decompressor, TRUE);
    jpeg_start_decompress(&decompressor);
    result.width = (int)decompressor.output_width;
    result.height = (int)decompressor.output_height;
    // Holds one row of the test image at three bytes per pixel, so Decode expects images no wider
    // than kWidth.
    unsigned char row[kWidth * 3];
    while (decompressor.output_scanline < decompressor.output_height)
    {
        JSAMPROW rows[1] = {row};
        jpeg_read_scanlines(&decompressor, rows, 1);
        if (result.scanlines++ == 0)
            for (int i = 0; i < 3; ++i)
                result.firstPixel[i] = row[i];
    }
    jpeg_finish_decompress(&decompressor);
    jpeg_destroy_decompress(&decompressor);
}

TEST(JpegMemorySource, DecodesACompleteBufferWithoutWarnings)
{
    const std::vector<unsigned char> jpeg = EncodeTestJpeg();
    DecodeResult result;
    Decode(jpeg.data(), jpeg.size(), result);
    ASSERT_FALSE(result.failed);
    EXPECT_EQ(kWidth, result.width);
    EXPECT_EQ(kHeight, result.height);
    EXPECT_EQ(kHeight, result.scanlines);
    EXPECT_EQ(0, result.errors.warningCount);
    EXPECT_NEAR(0, result.firstPixel[0], 6);
    EXPECT_NEAR(0, result.firstPixel[2], 6);
}

TEST(JpegMemorySource, TruncatedBufferDecodesWithOneEndOfFileWarning)
{
    const std::vector<unsigned char> jpeg = EncodeTestJpeg();
    // Cut in the middle of the scan data: the decoder must neither fail nor read
    // past the copy, which holds exactly the kept bytes.
    size_t scanStart = 0;
    while (scanStart + 1 < jpeg.size() && !(jpeg[scanStart] == 0xFF && jpeg[scanStart + 1] == kStartOfScan))
        ++scanStart;
    ASSERT_LT(scanStart + 1, jpeg.size()) << "no start-of-scan marker";
    // Halfway between the marker and the end: a scan start of 600 in 1000 bytes would give 800.
    // The headers and the first rows survive.
    const size_t cut = scanStart + (jpeg.size() - scanStart) / 2;
    const std::vector<unsigned char> truncated(jpeg.begin(), jpeg.begin() + cut);
    DecodeResult result;
    Decode(truncated.data(), truncated.size(), result);
    ASSERT_FALSE(result.failed);
    EXPECT_EQ(kHeight, result.scanlines);
    EXPECT_EQ(1, CountWarnings(result.errors, JWRN_JPEG_EOF));
    EXPECT_NEAR(0, result.firstPixel[0], 6);
}

TEST(JpegMemorySource, SkippingPastTheEndFeedsRepeatedEndMarkers)
{
    // Only the length and the addresses matter here, since no header is read.
    const unsigned char data[10] = {0xFF, 0xD8, 1, 2, 3, 4, 5, 6, 7, 8};
    jpeg_decompress_struct decompressor;
    RecordingErrors errors;
    InstallRecordingErrors(errors, decompressor);
    jpeg_create_decompress(&decompressor);
    SetJpegMemorySource(&decompressor, data, sizeof(data));
    jpeg_source_mgr* source = decompressor.src;

    source->skip_input_data(&decompressor, 0);
    // Zero and negative counts must leave the read position alone.
    source->skip_input_data(&decompressor, -4);
    EXPECT_EQ(data, source->next_input_byte);

    source->skip_input_data(&decompressor, 3);
    EXPECT_EQ(data + 3, source->next_input_byte);
    EXPECT_EQ(7u, source->bytes_in_buffer);

    // 7 bytes of data, then two fake markers of 2 bytes, then one into the third.
    source->skip_input_data(&decompressor, 12);
    // After the 7 real bytes, 5 are still to skip: two markers take 4 and a third gives 1, with
    // one warning for each refill.
    EXPECT_EQ(3, CountWarnings(errors, JWRN_JPEG_EOF));
    ASSERT_EQ(1u, source->bytes_in_buffer);
    EXPECT_EQ(JPEG_EOI, *source->next_input_byte);
    // The fake marker must come from the source's own storage, not from the caller's buffer.
    EXPECT_FALSE(source->next_input_byte >= data && source->next_input_byte < data + sizeof(data));

    // Installing again reuses the record.
    SetJpegMemorySource(&decompressor, data, sizeof(data));
    EXPECT_EQ(source, decompressor.src);
    EXPECT_EQ(10u, decompressor.src->bytes_in_buffer);
    jpeg_destroy_decompress(&decompressor);
}
} // namespace
