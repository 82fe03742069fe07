#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/LightProbes.h"
#include "Tests/Support/TestQuadRenderer.h"

namespace CameraTests
{
namespace
{
// Two tetrahedra sharing the face x + y + z = 1 and one hull cell beyond
// the face x = 0:
//   cell 0: probes 0 (1, 0, 0), 1 (0, 1, 0), 2 (0, 0, 1), 3 (0, 0, 0);
//   cell 1: probes 0, 1, 2 and 4 (1, 1, 1);
//   cell 2: the hull cell of probes 3, 1, 2 (quadratic form, H zero, so the
//   hull triangle stays where it is).
// Every coefficient of probe i is i + 1, so a blend reads as the weighted
// sum of the probe numbers plus one.
LightProbes MakeProbes()
{
    LightProbes probes;
    probes.positions = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(0, 0, 0), Vector3f(1, 1, 1)};
    probes.hullNormals = {Vector3f(1, 0, 0), Vector3f(-1, 0, 0), Vector3f(-1, 0, 0), Vector3f(-1, 0, 0),
                          Vector3f(1, 1, 1)};
    for (int probe = 0; probe < 5; ++probe)
        for (int k = 0; k < kLightProbeCoefficientCount; ++k)
            probes.coefficients.push_back(float(probe + 1));

    ProbeCell first;
    const int firstIndices[4] = {0, 1, 2, 3};
    const int firstNeighbours[4] = {2, -1, -1, 1};
    // q = position - probe 3; the weights of probes 0, 1 and 2 are q itself.
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    ProbeCell second;
    const int secondIndices[4] = {0, 1, 2, 4};
    const int secondNeighbours[4] = {-1, -1, -1, 0};
    // The inverse of the edges towards probe 4, (0, -1, -1), (-1, 0, -1),
    // (-1, -1, 0): 0.5 on the diagonal, -0.5 elsewhere.
    const float inverse[9] = {0.5f, -0.5f, -0.5f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f, 0.5f};
    ProbeCell hull;
    const int hullIndices[4] = {3, 1, 2, -2};
    const int hullNeighbours[4] = {-1, -1, -1, 0};
    for (int i = 0; i < 4; ++i)
    {
        first.indices[i] = firstIndices[i];
        first.neighbours[i] = firstNeighbours[i];
        second.indices[i] = secondIndices[i];
        second.neighbours[i] = secondNeighbours[i];
        hull.indices[i] = hullIndices[i];
        hull.neighbours[i] = hullNeighbours[i];
    }
    for (int i = 0; i < 9; ++i)
    {
        first.matrix[i] = identity[i];
        second.matrix[i] = inverse[i];
    }
    probes.cells = {first, second, hull};
    return probes;
}

struct Lookup
{
    int cell;
    float weights[4];
    int steps;
    float coefficients[kLightProbeCoefficientCount];
};

Lookup Look(const LightProbes* probes, const Vector3f& position, int start, BaseRenderer* renderer = nullptr)
{
    Lookup result;
    result.cell = start;
    GetInterpolatedLightProbe(probes, position, renderer, result.coefficients, result.cell, result.weights,
                              result.steps);
    return result;
}
} // namespace

TEST(LightProbes, WithoutProbesOrCellsEveryCoefficientIsZeroAndTheCellIsNone)
{
    LightProbes empty;
    empty.positions = {Vector3f(0, 0, 0)};
    empty.coefficients.assign(kLightProbeCoefficientCount, 1.0f);
    struct Case
    {
        const char* name;
        const LightProbes* probes;
    };
    const Case cases[] = {{"no probes", nullptr}, {"no cells", &empty}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Lookup lookup = Look(c.probes, Vector3f(0.1f, 0.1f, 0.1f), 0);
        EXPECT_EQ(-1, lookup.cell);
        for (float w : lookup.weights)
            EXPECT_EQ(0.0f, w);
        for (float value : lookup.coefficients)
            EXPECT_EQ(0.0f, value);
    }
    SetLightProbes(&empty);
    EXPECT_FALSE(HasLightProbes());
    LightProbes probes = MakeProbes();
    SetLightProbes(&probes);
    EXPECT_TRUE(HasLightProbes());
    EXPECT_EQ(&probes, GetLightProbes());
    SetLightProbes(nullptr);
    EXPECT_FALSE(HasLightProbes());
}

TEST(LightProbes, TheSearchWalksToTheCellHoldingThePositionAndBlendsItsProbes)
{
    const LightProbes probes = MakeProbes();
    struct Case
    {
        const char* name;
        Vector3f position;
        int start;
        int cell;
        float weights[4];
        int steps;
    };
    const Case cases[] = {
        {"inside the first cell", Vector3f(0.25f, 0.25f, 0.25f), 0, 0, {0.25f, 0.25f, 0.25f, 0.25f}, 0},
        // On the shared face one weight is 0 and the first cell reached
        // keeps it, from either side.
        {"on the shared face from the first cell", Vector3f(0.5f, 0.25f, 0.25f), 0, 0, {0.5f, 0.25f, 0.25f, 0.0f}, 0},
        {"on the shared face from the second cell", Vector3f(0.5f, 0.25f, 0.25f), 1, 1, {0.5f, 0.25f, 0.25f, 0.0f},
         0},
        {"across the shared face", Vector3f(0.5f, 0.5f, 0.5f), 0, 1, {0.25f, 0.25f, 0.25f, 0.25f}, 1},
        // Outside the hull: the hull cell, three probes.
        {"outside the hull", Vector3f(-1.0f, 0.25f, 0.25f), 0, 2, {0.5f, 0.25f, 0.25f, 0.0f}, 1},
        // Inside, a hull cell sends the search back inside.
        {"inside from the hull cell", Vector3f(0.25f, 0.25f, 0.25f), 2, 0, {0.25f, 0.25f, 0.25f, 0.25f}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Lookup lookup = Look(&probes, c.position, c.start);
        EXPECT_EQ(c.cell, lookup.cell);
        EXPECT_EQ(c.steps, lookup.steps);
        float expected = 0.0f;
        const ProbeCell& cell = probes.cells[size_t(c.cell)];
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_FLOAT_EQ(c.weights[i], lookup.weights[i]) << i;
            if (cell.indices[i] >= 0)
                expected += c.weights[i] * float(cell.indices[i] + 1);
        }
        for (float value : lookup.coefficients)
            EXPECT_FLOAT_EQ(expected, value);
    }
}

TEST(LightProbes, StartCellsOutsideTheCellsBeginAtTheRenderersCacheOrAtZero)
{
    LightProbes probes = MakeProbes();
    // 100 cells: the padding repeats the first cell.
    while (probes.cells.size() < 100)
        probes.cells.push_back(probes.cells[0]);
    TestSupport::TestQuadRenderer renderer("probed");
    struct Case
    {
        const char* name;
        int start;
        bool withRenderer;
        int cached;
        Vector3f position;
        int cell;
        int steps;
    };
    const Case cases[] = {
        {"start 5000 of 100 cells", 5000, false, -1, Vector3f(0.25f, 0.25f, 0.25f), 0, 0},
        {"start -1 without a renderer", -1, false, -1, Vector3f(0.5f, 0.5f, 0.5f), 1, 1},
        // The cached cell holds the position: no step.
        {"start -1 from the renderer's cache", -1, true, 1, Vector3f(0.5f, 0.5f, 0.5f), 1, 0},
        {"an invalid cache starts at 0", -1, true, 5000, Vector3f(0.5f, 0.5f, 0.5f), 1, 1},
        // A valid start index wins over the cache.
        {"a valid start over the cache", 0, true, 1, Vector3f(0.5f, 0.5f, 0.5f), 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        renderer.SetLastLightProbeCell(c.cached);
        const Lookup lookup = Look(&probes, c.position, c.start, c.withRenderer ? &renderer : nullptr);
        EXPECT_EQ(c.cell, lookup.cell);
        EXPECT_EQ(c.steps, lookup.steps);
        // The renderer keeps where the search ended.
        EXPECT_EQ(c.withRenderer ? c.cell : c.cached, renderer.GetLastLightProbeCell());
    }
}
} // namespace CameraTests

namespace CameraTests
{
TEST(LightProbes, HullCellsMoveTheirTriangleAlongTheHullNormalsByTheRootOfTheirPolynomial)
{
    struct Case
    {
        const char* name;
        // The fourth index: -1 the cubic form, -2 the quadratic one.
        int form;
        float weights[4];
    };
    // H gives t^3 + x = 0 (cubic) or 0 t^2 + 0 t + x = 0 (quadratic, t 0):
    // at x = -1 the cubic root is 1, which moves probe 1 (hull normal
    // (-1, 1, 0)) to (-1, 2, 0) and probes 3 and 2 to x = -1.
    const Case cases[] = {
        {"cubic", -1, {0.625f, 0.125f, 0.25f, 0.0f}},
        {"quadratic", -2, {0.5f, 0.25f, 0.25f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LightProbes probes = MakeProbes();
        probes.hullNormals[1] = Vector3f(-1, 1, 0);
        probes.cells[2].indices[3] = c.form;
        probes.cells[2].matrix[2] = 1.0f;
        float weights[4];
        GetHullCellWeights(probes, 2, Vector3f(-1.0f, 0.25f, 0.25f), weights);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(c.weights[i], weights[i]) << i;
    }
}
} // namespace CameraTests
