#pragma once

// PNG images read into 8-bit RGBA pixels (launch images, images of
// resources). The header is checked before any pixel memory is taken: a side
// beyond the largest texture the engine makes is refused, so a small file
// cannot make the engine take gigabytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Texture2D refuses wider or taller images; nothing larger is ever drawn.
constexpr uint32_t kLargestTextureSide = 10000;

struct PngPixels
{
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;
};

// Decodes a PNG held in memory; rows go bottom-up when bottomUp (as GL wants
// them). Anything else than a readable PNG within the size limit logs
// "<what>: ..." and returns false with pixels left empty.
bool DecodePNG(const void* data, size_t size, const std::string& what, bool bottomUp, PngPixels& pixels);
// The same for a file; what names the file in messages.
bool ReadPNGFile(const std::string& path, const std::string& what, bool bottomUp, PngPixels& pixels);
