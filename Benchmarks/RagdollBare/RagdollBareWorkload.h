#pragma once

// The ragdoll workload (Benchmarks/RagdollWorkload.h) on the bare Box2D
// library, behind a table of plain functions so that one source serves two
// libraries: Physics2DRagdollBenchmark compiles it against the engine's own
// Box2D build, and the module "ragdoll_bare_debian" compiles it against
// Debian's libbox2d, which the benchmark loads in a link namespace of its own
// (the two libraries define the same names).

// Looked up by name in the module.
#define RAGDOLL_BARE_WORKLOAD_ENTRY "RagdollBareWorkloadFunctions"

struct RagdollBareWorkload
{
    // A world of count ragdolls, the ball, the ground and the walls.
    void* (*create)(int count);
    // One step: every player's press toggles by the schedule, then the
    // world steps. Returns the step's processor time in seconds.
    double (*step)(void* world);
    void (*destroy)(void* world);
    // The pose (x, y, angle) of each dynamic body in the order the bodies
    // were made, into poses (three floats a body, up to capacity bodies);
    // returns the number of dynamic bodies.
    int (*poses)(void* world, float* poses, int capacity);
};

extern "C" const RagdollBareWorkload* RagdollBareWorkloadFunctions();
