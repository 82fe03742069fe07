#pragma once

#include <cstdint>
#include <vector>

// A baseline JPEG (quality 95) of the size with 3 (RGB) or 1 (grey)
// components, each sample given by sample(x, y from the top, channel).
std::vector<uint8_t> EncodeJpegFixture(int width, int height, int components,
                                       uint8_t (*sample)(int x, int y, int channel));
