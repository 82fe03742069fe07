#include "Platform/RecordingKit/JpegFrameEncoder.h"

#include <cstdio>
#include <new>
#include <vector>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

#include "Platform/RecordingKit/JpegColourRows.h"

namespace
{
// A frame of the clip is about 25 KB; the buffer doubles past it.
const size_t kFirstOutputSize = 64 * 1024;
} // namespace

struct JpegFrameEncoder::State
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    jpeg_destination_mgr destination;
    int quality = 0;
    // The size the tables were made for.
    int width = 0;
    int height = 0;
    // Kept at its largest size so far: the next frame writes into it without
    // growing or clearing it.
    std::vector<uint8_t> output;
    size_t size = 0;
    // One row of blocks of the picture's planes (16 rows of luma, 8 of each
    // chroma), made from the pixels just before the encoder takes them.
    int paddedWidth = 0;
    std::vector<uint8_t> planes;
    uint8_t* luma[16];
    uint8_t* cb[8];
    uint8_t* cr[8];

    static State& Of(j_compress_ptr info) { return *static_cast<State*>(info->client_data); }

    static void InitDestination(j_compress_ptr info)
    {
        State& s = Of(info);
        if (s.output.size() < kFirstOutputSize)
            s.output.resize(kFirstOutputSize);
        s.destination.next_output_byte = s.output.data();
        s.destination.free_in_buffer = s.output.size();
    }

    // Called with the whole buffer full.
    static boolean EmptyOutputBuffer(j_compress_ptr info)
    {
        State& s = Of(info);
        const size_t used = s.output.size();
        try
        {
            s.output.resize(used * 2);
        }
        catch (const std::bad_alloc&)
        {
            ERREXIT(info, JERR_OUT_OF_MEMORY);
        }
        s.destination.next_output_byte = s.output.data() + used;
        s.destination.free_in_buffer = s.output.size() - used;
        return TRUE;
    }

    static void TermDestination(j_compress_ptr info)
    {
        State& s = Of(info);
        s.size = s.output.size() - s.destination.free_in_buffer;
    }
};

JpegFrameEncoder::JpegFrameEncoder(int quality) : m_State(std::make_unique<State>())
{
    State& s = *m_State;
    s.quality = quality;
    s.info.err = jpeg_std_error(&s.errors);
    // The library's default error exit ends the process; every input here is
    // made by the recorder itself, of a size checked before.
    jpeg_create_compress(&s.info);
    s.info.client_data = &s;
    s.destination.init_destination = State::InitDestination;
    s.destination.empty_output_buffer = State::EmptyOutputBuffer;
    s.destination.term_destination = State::TermDestination;
    s.info.dest = &s.destination;
}

JpegFrameEncoder::~JpegFrameEncoder()
{
    jpeg_destroy_compress(&m_State->info);
}

const uint8_t* JpegFrameEncoder::Data() const
{
    return m_State->output.data();
}

size_t JpegFrameEncoder::Size() const
{
    return m_State->size;
}

bool JpegFrameEncoder::Encode(const uint8_t* pixels, int width, int height, bool bgrx)
{
    State& s = *m_State;
    s.size = 0;
    if (pixels == nullptr || width <= 0 || height <= 0)
        return false;
    // The tables are made again only when the picture's size changes. The
    // encoder takes the planes as they are: its own conversion makes chroma
    // for every pixel and then averages it, at twice the work.
    if (width != s.width || height != s.height)
    {
        s.info.image_width = JDIMENSION(width);
        s.info.image_height = JDIMENSION(height);
        s.info.input_components = 3;
        s.info.in_color_space = JCS_YCbCr;
        jpeg_set_defaults(&s.info);
        jpeg_set_quality(&s.info, s.quality, TRUE);
        s.info.raw_data_in = TRUE;
        s.width = width;
        s.height = height;
        // Whole blocks of 16 x 16 pixels (8 x 8 of chroma).
        s.paddedWidth = (width + 15) & ~15;
        const size_t w = size_t(s.paddedWidth);
        s.planes.assign(w * 24, 0);
        for (size_t i = 0; i < 16; ++i)
            s.luma[i] = s.planes.data() + i * w;
        for (size_t i = 0; i < 8; ++i)
        {
            s.cb[i] = s.planes.data() + 16 * w + i * (w / 2);
            s.cr[i] = s.cb[i] + 8 * (w / 2);
        }
    }
    jpeg_start_compress(&s.info, TRUE);
    JSAMPARRAY planes[3] = {s.luma, s.cb, s.cr};
    while (s.info.next_scanline < s.info.image_height)
    {
        MakeJpegColourRows(pixels, width, height, bgrx, int(s.info.next_scanline), 8, s.paddedWidth, s.luma, s.cb,
                           s.cr);
        jpeg_write_raw_data(&s.info, planes, 16);
    }
    jpeg_finish_compress(&s.info);
    return s.size > 0;
}
