#pragma once

// The recorder's clips are half the screen's size: each clip pixel is the
// rounded mean of a 2x2 box of the screen's pixels.

#include <cstdint>

// Halves the rows first .. first + count - 1 of a width x height RGBA frame
// (bottom row first, as GL reads them), held in band, into the rows they make
// of the half-size picture rgba (outWidth x outHeight, RGBA, bottom row
// first: the layout the clip's encoder takes). Bands start on even rows; an
// odd last column or row is taken twice.
void HalveBandToRGBA(const uint8_t* band, int first, int count, int width, int height, uint8_t* rgba, int outWidth,
                     int outHeight);
