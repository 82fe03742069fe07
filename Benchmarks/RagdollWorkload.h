#pragma once

// The game's ragdoll workload, shared by the engine's 2D benchmark and its
// bare-library baselines so that all of them build the same scene and press
// on the same schedule:
//   - N ragdolls: a torso box, a head circle, two thigh and two shin boxes;
//     five limited hinges: neck (no motor), two hips (motors driven), two
//     knees (motors switched on only while pressed);
//   - a bouncing ball, a ground box and two walls;
//   - gravity (0, -20), one step of 0.017 s with 8 velocity and 3 position
//     iterations; each step, every player in turn toggles its press with a
//     probability of 0.05 drawn from one xorshift generator.
// Only the numbers live here; each benchmark builds the bodies through its
// own path (the engine's components, or the library directly).

#include <cstdint>
#include <ctime>

namespace RagdollWorkload
{
const float kGravityY = -20.0f;
const float kStep = 0.017f;
const int kVelocityIterations = 8;
const int kPositionIterations = 3;
const double kToggleChance = 0.05;
// Boxes are given a friction of 0.4; circles keep the library's default.
const float kFriction = 0.4f;
const float kCircleFriction = 0.2f;
// Steps each benchmark runs from the same start, so that all of them time
// the same stretch of the match.
const int kSteps = 3000;
// A benchmark that runs several worlds in one process runs each for this
// many steps at a time.
const int kStepsPerTurn = 30;

// A box of full width w and height h whose centre is at (x, y).
struct Box
{
    float x, y, w, h;
};

const Box kGround = {0.0f, -0.9f, 200.0f, 1.0f};
const Box kLeftWall = {-100.0f, 5.0f, 1.0f, 12.0f};
const Box kRightWall = {100.0f, 5.0f, 1.0f, 12.0f};

const float kBallX = 0.0f, kBallY = 3.0f, kBallRadius = 0.35f, kBallDensity = 0.5f, kBallRestitution = 0.6f;

// Offsets from the ragdoll's x; the torso and limbs have density 1.
const Box kTorso = {0.0f, 1.2f, 0.5f, 1.0f};
const float kHeadY = 2.0f, kHeadRadius = 0.3f, kHeadDensity = 0.5f;
const float kNeckY = 1.7f, kNeckLower = -0.3f, kNeckUpper = 0.3f;
// The two legs sit at x - 0.15 and x + 0.15.
const float kLegOffsets[2] = {-0.15f, 0.15f};
const Box kThigh = {0.0f, 0.45f, 0.18f, 0.5f};
const float kHipY = 0.7f, kHipLower = -1.0f, kHipUpper = 0.35f, kHipTorque = 300.0f;
const Box kShin = {0.0f, 0.0f, 0.16f, 0.45f};
const float kKneeY = 0.2f, kKneeLower = -0.1f, kKneeUpper = 1.2f, kKneeTorque = 200.0f;
// Radians per second.
const float kHipSpeed = 8.0f, kKneeSpeed = 4.0f;

inline float RagdollX(int index, int count)
{
    return (float(index) + 1.0f - float(count) / 2.0f) * 2.0f;
}

// Even players (counting from 1) kick to the right.
inline float Direction(int index)
{
    return (index + 1) % 2 == 0 ? 1.0f : -1.0f;
}

// The processor time of the calling thread, in seconds: a step is timed
// by what it costs its own thread, so that other programs sharing the
// processor do not stretch it.
inline double ThreadSeconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The press schedule's generator: one per run, drawn once per player per
// step in player order.
class Xorshift
{
public:
    double Next()
    {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        return (m_State & 0x7fffffffu) / double(0x7fffffff);
    }

private:
    uint32_t m_State = 2463534242u;
};
} // namespace RagdollWorkload
