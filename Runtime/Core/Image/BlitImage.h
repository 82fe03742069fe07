#pragma once

#include <cstdint>

#include "Runtime/Core/Image/PixelFormatDesc.h"

// A view of pixels in memory for the blitter: it pairs a layout with a buffer
// it does not own. rowBytes is the distance between the starts of two rows,
// at least width * bytes per pixel; rows are used in the order they are kept.
struct BlitImage
{
    int32_t width;
    int32_t height;
    int32_t rowBytes;
    PixelFormatDesc format;
    uint8_t* data;

    BlitImage(int32_t width_, int32_t height_, int32_t rowBytes_, const PixelFormatDesc& format_, void* data_)
        : width(width_), height(height_), rowBytes(rowBytes_), format(format_), data(static_cast<uint8_t*>(data_))
    {
    }
};
