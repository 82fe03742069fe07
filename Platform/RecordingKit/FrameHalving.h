#pragma once

// The recorder's clips are half the screen's size: each clip pixel is the
// rounded mean of a 2x2 box of the screen's pixels.

#include <cstdint>

// Halves the rows first .. first + count - 1 of a width x height RGBA frame
// (bottom row first, as GL reads them), held in band, into the upright RGB
// rows they make of the half-size picture rgb (outWidth x outHeight). Bands
// start on even rows; an odd last column or row is taken twice.
void HalveBandToRGB(const uint8_t* band, int first, int count, int width, int height, uint8_t* rgb, int outWidth,
                    int outHeight);
