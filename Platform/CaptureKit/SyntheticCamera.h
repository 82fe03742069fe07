#pragma once

// Synthetic capture devices for runs without a camera: each draws moving
// vertical bars and carries a frame counter, at the sizes and frame-rate
// ranges its description sets. They follow the V4L2 devices in the device
// list, in the order they were added.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Audio/CaptureKit.h"

namespace CaptureKit
{
struct SyntheticCameraDesc
{
    std::string name = "Synthetic Camera";
    int position = kPositionBack;
    std::vector<std::pair<int, int>> sizes = {{192, 144}, {480, 360}, {640, 480}, {1280, 720}};
    std::vector<FrameRateRange> rateRanges = {{2.0, 30.0, {1, 30}, {1, 2}}};
    bool lockable = true;
};

void AddSyntheticCamera(const SyntheticCameraDesc& desc);
void RemoveSyntheticCameras();

// The BGRA pixel (as B | G << 8 | R << 16 | A << 24) a synthetic camera
// draws at column x, row y (0 the top row) of the frame with the index: bars
// an eighth of the width wide move one pixel per frame; the top row's first
// pixel holds the frame index instead.
uint32_t SyntheticPatternPixel(int x, int y, int width, uint32_t frameIndex);
} // namespace CaptureKit
