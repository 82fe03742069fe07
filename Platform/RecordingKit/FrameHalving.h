#pragma once

// The recorder's clips are half the screen's size: each clip pixel is the
// rounded mean of a 2x2 box of the screen's pixels.

#include <cstdint>

// Halves the rows first .. first + count - 1 of a width x height frame of
// four bytes a pixel (RGBA or BGRA: each byte is halved on its own, so the
// order stays), bottom row first as GL reads them, held in band, into the
// rows they make of the half-size picture out (outWidth x outHeight, the
// same order, bottom row first: the layout the clip's encoder takes). Bands
// start on even rows; an odd last column or row is taken twice.
void HalveBand(const uint8_t* band, int first, int count, int width, int height, uint8_t* out, int outWidth,
                     int outHeight);
