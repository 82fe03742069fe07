#pragma once

// The two sources of the kit's device list.

#include <memory>
#include <vector>

#include "Runtime/Audio/CaptureKit.h"

namespace CaptureKit
{
void AppendV4L2Devices(std::vector<std::shared_ptr<Device>>& devices);
void AppendSyntheticCameras(std::vector<std::shared_ptr<Device>>& devices);
} // namespace CaptureKit
