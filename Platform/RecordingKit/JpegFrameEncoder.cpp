#include "Platform/RecordingKit/JpegFrameEncoder.h"

#include <cstdio>
#include <new>
#include <vector>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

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
    // The layout the tables were made for.
    int width = 0;
    int height = 0;
    bool bgrx = false;
    // Kept at its largest size so far: the next frame writes into it without
    // growing or clearing it.
    std::vector<uint8_t> output;
    size_t size = 0;
    std::vector<uint8_t*> rows;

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
    // The tables are made again only when the picture's layout changes.
    if (width != s.width || height != s.height || bgrx != s.bgrx)
    {
        s.info.image_width = JDIMENSION(width);
        s.info.image_height = JDIMENSION(height);
        // The rows as read back: no conversion pass before the encoder.
        s.info.input_components = 4;
        s.info.in_color_space = bgrx ? JCS_EXT_BGRX : JCS_EXT_RGBX;
        jpeg_set_defaults(&s.info);
        jpeg_set_quality(&s.info, s.quality, TRUE);
        s.width = width;
        s.height = height;
        s.bgrx = bgrx;
    }
    jpeg_start_compress(&s.info, TRUE);
    // Every row at once, top first: the library takes them as it needs them.
    const size_t stride = size_t(width) * 4;
    s.rows.resize(size_t(height));
    for (int y = 0; y < height; ++y)
        s.rows[size_t(y)] = const_cast<uint8_t*>(pixels + size_t(height - 1 - y) * stride);
    while (s.info.next_scanline < s.info.image_height)
        jpeg_write_scanlines(&s.info, s.rows.data() + s.info.next_scanline, s.info.image_height - s.info.next_scanline);
    jpeg_finish_compress(&s.info);
    return s.size > 0;
}
