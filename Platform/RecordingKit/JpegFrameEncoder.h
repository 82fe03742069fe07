#pragma once

// The clip's JPEG frames: baseline, 4:2:0, the accurate integer DCT and the
// standard Huffman tables, as desktop players take them, from colour planes
// made in one pass over the rows (JpegColourRows.h). One encoder is kept for a
// clip: its compressor, tables and buffers are made once and reused, not
// remade for every frame.

#include <cstddef>
#include <cstdint>
#include <memory>

class JpegFrameEncoder
{
public:
    explicit JpegFrameEncoder(int quality);
    ~JpegFrameEncoder();
    JpegFrameEncoder(const JpegFrameEncoder&) = delete;
    JpegFrameEncoder& operator=(const JpegFrameEncoder&) = delete;

    // Encodes rows of four-byte pixels, RGBX or (bgrx) BGRX, the fourth byte
    // ignored, bottom row first as GL reads them, as an upright JPEG; false
    // on failure. The bytes stay valid until the next call.
    bool Encode(const uint8_t* pixels, int width, int height, bool bgrx);
    const uint8_t* Data() const;
    size_t Size() const;

    struct State;

private:
    std::unique_ptr<State> m_State;
};
