#pragma once

// The host's "-frame-stats-at" report: the device's draw counters of one
// frame, printed to the console when that frame is presented, so a headless
// run shows how the frame was drawn.

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceStats.h"

// Frame numbers count the player loop's frames from 1; 0 reports nothing.
void SetFrameStatsReport(uint64_t frame);
// Called at each present with the number of the frame presented.
void ReportFrameStatsIfDue(uint64_t frame, const GfxDeviceStats::DrawStats& draw);
