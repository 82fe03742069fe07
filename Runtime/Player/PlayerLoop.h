#pragma once

// One frame of the engine, run on the main thread once per display-link
// tick: time, loading, input, the fixed steps, scripts, animation, physics,
// particles, skinning, native messages, rendering and presentation, and the
// end-of-frame bookkeeping, always in the same order.

#include <cstdint>

// Modules the core does not know by name take part in the frame through
// these. Each module fills its fields once, from the initialisation callback
// of one of its classes; a field left empty is skipped.
typedef void PlayerLoopHook();
struct PlayerLoopHooks
{
    PlayerLoopHook* animatorFixedStepEnd;
    PlayerLoopHook* animatorFrameEnd;
    PlayerLoopHook* animatorFrameBegin;
    PlayerLoopHook* animatorFixedStepBegin;
    PlayerLoopHook* physicsFixedStep;
    PlayerLoopHook* physicsInterpolate;
    PlayerLoopHook* physicsTimeStopped;
    PlayerLoopHook* physicsFrameEnd;
    PlayerLoopHook* physicsBeforeFirstFixedStep;
    PlayerLoopHook* physics2DInterpolate;
    PlayerLoopHook* physics2DFixedStep;
    PlayerLoopHook* navigationUpdate;
    PlayerLoopHook* animationUpdate;
    PlayerLoopHook* canvasBeforeRender;
    PlayerLoopHook* canvasAfterCameras;
    PlayerLoopHook* canvasFrameBegin;
};

// The process-wide hook table, empty when the program starts.
PlayerLoopHooks& GetPlayerLoopHooks();

// Time spent in the stages of the frame, in host clock ticks. The present
// zeroes the record right after presenting, and the render time is added
// after that, so at a present the record holds this frame's values except the
// render time, which is the previous frame's.
struct PlayerLoopTimings
{
    uint64_t fixedUpdateTime;
    uint64_t physicsTime;
    uint64_t updateTime;
    uint64_t delayedCallTime;
    uint64_t skinningTime;
    uint64_t animationTime;
    uint64_t renderTime;
    // Fixed steps run in this frame (stored, not summed).
    int32_t fixedStepCount;
};

// Read by the graphics device's present path.
PlayerLoopTimings& GetPlayerLoopTimings();

// Runs one frame. False only when the frame was skipped because the graphics
// device is lost; a refused re-entrant call answers true.
bool PlayerLoop();

// Frames completed since the program started; the glyph cache stamps glyphs
// with it.
uint32_t GetPlayerFrameCounter();

// The raw host clock the stages are measured with (nanoseconds of the
// monotonic clock), and its conversion for reports.
uint64_t GetHostClockTicks();
double HostClockTicksToMilliseconds(uint64_t ticks);
