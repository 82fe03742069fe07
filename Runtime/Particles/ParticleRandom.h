#pragma once

#include <cstdint>

// The particle systems' random numbers: a xorshift128 generator whose state
// is cheap to seed per particle, so a module can draw the same value for a
// particle in every frame from the particle's own seed plus a fixed offset.
struct Rand
{
    uint32_t x, y, z, w;

    // The state of seed 0.
    Rand() { Seed(0); }
    explicit Rand(uint32_t seed) { Seed(seed); }

    void Seed(uint32_t seed)
    {
        x = seed;
        y = x * 1812433253u + 1u;
        z = y * 1812433253u + 1u;
        w = z * 1812433253u + 1u;
    }

    uint32_t Next()
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }

    // In [0, 1).
    float NextFloat() { return ToFloat(Next()); }

    // The low 23 bits of a draw as a float in [0, 1).
    static float ToFloat(uint32_t value) { return float(value & 0x7FFFFFu) * 1.1920930e-7f; }
};

// The first NextFloat of a generator seeded with seed + offset.
inline float RandomFromSeed(uint32_t seed, uint32_t offset)
{
    Rand rand(seed + offset);
    return rand.NextFloat();
}

// A process-wide counter for systems whose stored seed is 0; the first value
// is 1. Main thread only.
uint32_t NextSystemSeed();
