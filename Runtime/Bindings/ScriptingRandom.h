#pragma once

#include <cstdint>

// The engine's one random generator for scripts: xorshift128, seeded once at
// program start from the time in whole seconds, shared by every random call.
struct ScriptingRandom
{
    uint32_t x, y, z, w;

    // Each word from the previous by the multiplier 1812433253, plus 1.
    void Seed(uint32_t seed)
    {
        x = seed;
        y = x * 1812433253u + 1u;
        z = y * 1812433253u + 1u;
        w = z * 1812433253u + 1u;
    }

    uint32_t Next()
    {
        uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
};

ScriptingRandom& GetScriptingRandom();
