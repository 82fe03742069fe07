#pragma once

// The clip's pictures as the JPEG encoder takes them, made in one pass over
// the recorded rows: luma at the picture's size and the two chroma planes at
// half its width and height (4:2:0), each chroma sample from the mean of its
// 2x2 box of pixels. Luma is JPEG's (the standard's 16-bit fixed-point
// weights, rounded); chroma is JPEG's of the box's mean, rounded once.

#include <cstdint>

// Makes the planes' rows for the upright rows first .. first + 2 * count - 1
// of a width x height picture of four-byte pixels (RGBX, or BGRX when bgrx;
// the fourth byte ignored), stored bottom row first as GL reads them. Row i
// of the band is luma[2 i], luma[2 i + 1] (paddedWidth bytes each, an even
// width at least width) and chroma row cb[i], cr[i] (paddedWidth / 2 bytes).
// Pixels past the picture's right or bottom edge repeat its last column or
// row, as the encoder pads a picture to its blocks.
void MakeJpegColourRows(const uint8_t* pixels, int width, int height, bool bgrx, int first, int count,
                        int paddedWidth, uint8_t* const* luma, uint8_t* const* cb, uint8_t* const* cr);
