/*
 * Holds one requested frame number and prints that frame's draw counters when a present with the
 * same number comes.
 */
#include "Classes/Ardyn/FrameStatsReport.h"

#include "Runtime/Core/Log.h"

namespace
{
uint64_t gFrame = 0;
} // namespace

void SetFrameStatsReport(uint64_t frame)
{
    gFrame = frame;
}

void ReportFrameStatsIfDue(uint64_t frame, const GfxDeviceStats::DrawStats& draw)
{
    if (gFrame == 0 || frame != gFrame)
        return;
    PrintToConsole("frame %llu statistics: draw calls %d, triangles %d, vertices %d, batches %d, batched draw calls %d\n",
                   static_cast<unsigned long long>(frame), draw.calls, draw.triangles, draw.vertices, draw.batches,
                   draw.batchedCalls);
    // Back to 0, so a request prints one line at most.
    gFrame = 0;
}
