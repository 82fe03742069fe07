/*
 * These tests compare the engine's two-dimensional noise with a double-precision reference in
 * three dimensions, evaluated at z = 0. The reference hashes the corners of the surrounding cell
 * through the table, takes a gradient at each corner and blends the results with smoothed weights.
 * Further tests cover integer points, mirroring, smoothness, the value range and extreme input.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Graphics/PerlinNoise.h"

namespace
{
// The published improved noise in three dimensions, written out here as the
// independent reference; the plane z = 0 is what the engine samples.
const int kReference[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The mask wraps the index, so sums such as cell plus hash plus 1 need no second copy of the
// table: P(256) is P(0), 151.
int P(int i)
{
    return kReference[i & 255];
}

// Runs from 0 to 1 with Fade(0.5) = 0.5. Its slope is 0 at both ends, so neighbouring cells join
// smoothly.
double Fade(double t)
{
    return t * t * t * (t * (t * 6 - 15) + 10);
}

double Lerp(double t, double a, double b)
{
    return a + t * (b - a);
}

// The low four bits of the hash choose two coordinates and their signs: 0 gives x + y, 5 gives -x
// + z.
double Grad(int hash, double x, double y, double z)
{
    const int h = hash & 15;
    const double u = h < 8 ? x : y;
    const double v = h < 4 ? y : h == 12 || h == 14 ? x : z;
    return ((h & 1) == 0 ? u : -u) + ((h & 2) == 0 ? v : -v);
}

double ImprovedNoise(double x, double y, double z)
{
    // Cell numbers are taken before the coordinates are reduced to their fractions below, and they
    // repeat every 256 cells.
    const int X = int(std::floor(x)) & 255, Y = int(std::floor(y)) & 255, Z = int(std::floor(z)) & 255;
    x -= std::floor(x);
    y -= std::floor(y);
    z -= std::floor(z);
    const double u = Fade(x), v = Fade(y), w = Fade(z);
    const int A = P(X) + Y, AA = P(A) + Z, AB = P(A + 1) + Z;
    const int B = P(X + 1) + Y, BA = P(B) + Z, BB = P(B + 1) + Z;
    // Blends along x, then y, then z. At z = 0 the weight w is 0, so the second half adds nothing.
    return Lerp(w,
                Lerp(v, Lerp(u, Grad(P(AA), x, y, z), Grad(P(BA), x - 1, y, z)),
                     Lerp(u, Grad(P(AB), x, y - 1, z), Grad(P(BB), x - 1, y - 1, z))),
                Lerp(v, Lerp(u, Grad(P(AA + 1), x, y, z - 1), Grad(P(BA + 1), x - 1, y, z - 1)),
                     Lerp(u, Grad(P(AB + 1), x, y - 1, z - 1), Grad(P(BB + 1), x - 1, y - 1, z - 1))));
}

// At an integer point the blend selects the corner itself, whose offset is 0, so the noise
// vanishes. The loops also go below 0 and past 256.
TEST(PerlinNoise2D, IsZeroAtIntegerPoints)
{
    for (int x = -3; x <= 300; x += 7)
        for (int y = 0; y <= 260; y += 13)
            EXPECT_EQ(PerlinNoise2D(float(x), float(y)), 0.0f) << x << ", " << y;
}

TEST(PerlinNoise2D, MatchesImprovedNoiseOnThePlaneAndIsMirrored)
{
    // 255.5 and 256.3 lie on either side of the wrap of the table.
    const float points[][2] = {{0.5f, 0.5f},   {1.25f, 3.75f}, {10.1f, 0.3f},   {7.9f, 200.6f},
                               {255.5f, 1.5f}, {256.3f, 2.2f}, {31.07f, 99.9f}, {0.001f, 0.999f}};
    for (const auto& p : points)
    {
        SCOPED_TRACE(testing::Message() << p[0] << ", " << p[1]);
        const float value = PerlinNoise2D(p[0], p[1]);
        EXPECT_NEAR(value, ImprovedNoise(p[0], p[1], 0.0), 1e-5);
        EXPECT_EQ(PerlinNoise2D(-p[0], p[1]), value);
        EXPECT_EQ(PerlinNoise2D(p[0], -p[1]), value);
    }
}

TEST(PerlinNoise2D, VariesSmoothlyBetweenIntegerPointsAndStaysInRange)
{
    float previous = PerlinNoise2D(2.0f, 5.3f);
    float largest = 0.0f;
    for (int i = 1; i <= 1000; ++i)
    {
        const float value = PerlinNoise2D(2.0f + i * 0.001f, 5.3f);
        EXPECT_LT(std::fabs(value - previous), 0.01f) << i;
        largest = std::max(largest, std::fabs(value));
        previous = value;
    }
    // Rules out a function that passes the smoothness check by being flat.
    EXPECT_GT(largest, 0.05f);
    EXPECT_LE(largest, 1.0f);
}

TEST(PerlinNoise2D, CoordinatesBeyondTheIntegerRangeGiveFiniteValues)
{
    // Converting such values to int is undefined in C++, and infinity minus its own floor is NaN,
    // so a direct computation would not give a finite result.
    for (float x : {3e9f, 1e30f, INFINITY, NAN})
        EXPECT_TRUE(std::isfinite(PerlinNoise2D(x, 0.5f))) << x;
}
} // namespace
