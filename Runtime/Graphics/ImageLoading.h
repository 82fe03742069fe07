#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/Core/dynamic_array.h"

class ImageView;
class Texture2D;

// PNG and JPEG bytes into textures, and images into PNG bytes. Decoded
// pixels are stored with row 0 as the image's lowest line.

// Decodes JPEG or PNG data into the texture (re-initialising it to the
// image's size) and uploads it. Data neither decoder takes gives the 8x8
// placeholder, with a warning, and still answers true. False when the texture
// was left in a compressed layout without pixels.
bool LoadImageIntoTexture(Texture2D& texture, const uint8_t* data, size_t length, bool compress,
                          bool makeNoLongerReadable);
// Each answers false for data it cannot decode or an image the texture cannot
// take, writing no pixel; scratch receives a buffer the caller frees with
// FreeImageScratch (null when none was needed).
bool DecodeJPEGIntoTexture(Texture2D& texture, const uint8_t* data, size_t length, bool compress,
                           uint8_t*& scratch);
bool DecodePNGIntoTexture(Texture2D& texture, const uint8_t* data, size_t length, bool compress,
                          uint8_t*& scratch);
void FreeImageScratch(uint8_t*& scratch);

// 8-bit RGB for RGB24, RGB565 and BGR24 images, 8-bit RGBA for the others;
// the image's last row is written first. False when nothing was written.
bool EncodeImageToPNG(const ImageView& image, dynamic_array<uint8_t>& out);
bool EncodeImageToPNGString(const ImageView& image, std::string& out);
