/*
 * Finds the probe cell around a position and blends that cell's spherical-harmonics coefficients
 * there. GetInterpolatedLightProbe drives it: it picks a start cell, lets FindProbeCell walk from
 * neighbour to neighbour, then sums the cell's probes by weight. The weights steer the walk as
 * well, since the smallest one picks the neighbour to enter next. Inner cells get their weights
 * from a matrix product, hull cells by moving their triangle along the probe normals. The probe
 * set in use is a plain pointer that this code does not own.
 */
#include "Runtime/Camera/LightProbes.h"

#include <cmath>

#include "Runtime/Camera/BaseRenderer.h"

namespace
{
LightProbes* gLightProbes = nullptr;

bool IsHullCell(const ProbeCell& cell)
{
    return cell.indices[3] < 0;
}

bool ValidProbe(const LightProbes& probes, int index)
{
    return index >= 0 && size_t(index) < probes.positions.size();
}

// All-zero weights pass the walk's test for a settled cell, so a cell that names a missing probe
// ends the search and adds nothing to the blend.
void ClearWeights(float weights[4])
{
    for (int i = 0; i < 4; ++i)
        weights[i] = 0.0f;
}

// The root t of t^3 + a t^2 + b t + c = 0 the hull cells use, in double
// precision.
double SolveCubic(double a, double b, double c)
{
    // Substituting t = s - a/3 removes the square term and leaves s^3 + 3ps + 2q = 0; the sign of
    // d then decides between the two solutions below.
    const double a3 = a / 3.0;
    const double p = b / 3.0 - a3 * a3;
    const double q = c / 2.0 + a3 * a3 * a3 - a3 * b / 2.0;
    const double d = p * p * p + q * q;
    if (d < 0.0)
    {
        // With three real roots, the cosine form returns the largest. For t^3 - 7t + 6 = 0, p is
        // -7/3, q is 3 and d about -3.7; the roots are -3, 1 and 2, and 2 comes back.
        const double r = std::sqrt(-p * p * p);
        const double rootR = std::cbrt(r);
        return (rootR - p / rootR) * std::cos(std::acos(-q / r) / 3.0) - a3;
    }
    const double u = std::sqrt(d) - q;
    const double v = u > 0.0 ? std::cbrt(u) : -std::cbrt(-u);
    return v - p / v - a3;
}

// The root t of a t^2 + b t + c = 0, in single precision.
float SolveQuadratic(float a, float b, float c)
{
    // With almost no square term the line is solved instead: 2t - 4 = 0 gives 2. A constant alone,
    // like a negative discriminant below, gives 0, which leaves the hull triangle where it is.
    if (std::fabs(a) < 0.00001f)
        return std::fabs(b) > 0.00001f ? -c / b : 0.0f;
    const float d = b * b - 4.0f * a * c;
    if (d < 0.0f)
        return 0.0f;
    return (std::sqrt(d) - b) / (2.0f * a);
}

float Axis(const Vector3f& v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// Barycentric weights of the point in the triangle, in the plane of the two
// axes other than the one of the normal's largest component.
void TriangleWeights(const Vector3f& p0, const Vector3f& p1, const Vector3f& p2, const Vector3f& point,
                     float weights[4])
{
    const Vector3f normal = Cross(p1 - p0, p2 - p0);
    const float nx = std::fabs(normal.x), ny = std::fabs(normal.y), nz = std::fabs(normal.z);
    // Dropping the normal's largest axis keeps the projected triangle as large as possible, and
    // the projection does not change barycentric weights. A normal along z drops z: with corners
    // (0,0), (1,0) and (0,1), the point (0.25, 0.5) gets 0.25, 0.25 and 0.5.
    const int dropped = (nx >= ny && nx >= nz) ? 0 : (ny >= nz ? 1 : 2);
    const int i = dropped == 0 ? 1 : 0;
    const int j = dropped == 2 ? 1 : 2;
    const Vector3f e0 = p1 - p0;
    const Vector3f e1 = p2 - p0;
    const Vector3f e2 = point - p0;
    const float determinant = Axis(e0, i) * Axis(e1, j) - Axis(e1, i) * Axis(e0, j);
    if (determinant == 0.0f)
    {
        weights[0] = 1.0f;
        weights[1] = weights[2] = weights[3] = 0.0f;
        return;
    }
    const float w1 = (Axis(e2, i) * Axis(e1, j) - Axis(e1, i) * Axis(e2, j)) / determinant;
    const float w2 = (Axis(e0, i) * Axis(e2, j) - Axis(e2, i) * Axis(e0, j)) / determinant;
    weights[0] = 1.0f - w1 - w2;
    weights[1] = w1;
    weights[2] = w2;
    weights[3] = 0.0f;
}

void CellWeights(const LightProbes& probes, int cell, const Vector3f& position, float weights[4])
{
    if (IsHullCell(probes.cells[size_t(cell)]))
        GetHullCellWeights(probes, cell, position, weights);
    else
        GetProbeCellWeights(probes, cell, position, weights);
}

int SmallestWeight(const float w[4])
{
    if (w[0] < w[1] && w[0] < w[2] && w[0] < w[3])
        return 0;
    if (w[1] < w[2] && w[1] < w[3])
        return 1;
    if (w[2] < w[3])
        return 2;
    return 3;
}
} // namespace

LightProbes* GetLightProbes()
{
    return gLightProbes;
}

void SetLightProbes(LightProbes* probes)
{
    gLightProbes = probes;
}

bool HasLightProbes()
{
    return gLightProbes != nullptr && gLightProbes->GetCellCount() > 0;
}

void GetProbeCellWeights(const LightProbes& probes, int cell, const Vector3f& position, float weights[4])
{
    const ProbeCell& c = probes.cells[size_t(cell)];
    if (!ValidProbe(probes, c.indices[3]))
    {
        ClearWeights(weights);
        return;
    }
    // Working relative to probe 3 makes its weight the remainder, so the four add up to 1; at
    // probe 3 itself q is zero and the weights are 0, 0, 0, 1.
    const Vector3f q = position - probes.positions[size_t(c.indices[3])];
    const float* m = c.matrix;
    for (int column = 0; column < 3; ++column)
        weights[column] = q.x * m[column] + q.y * m[3 + column] + q.z * m[6 + column];
    weights[3] = 1.0f - weights[0] - weights[1] - weights[2];
}

void GetHullCellWeights(const LightProbes& probes, int cell, const Vector3f& position, float weights[4])
{
    const ProbeCell& c = probes.cells[size_t(cell)];
    for (int i = 0; i < 3; ++i)
    {
        if (!ValidProbe(probes, c.indices[i]) || size_t(c.indices[i]) >= probes.hullNormals.size())
        {
            ClearWeights(weights);
            return;
        }
    }
    const Vector3f& p0 = probes.positions[size_t(c.indices[0])];
    const Vector3f& p1 = probes.positions[size_t(c.indices[1])];
    const Vector3f& p2 = probes.positions[size_t(c.indices[2])];
    // Negative means the position is on the inner side of the hull triangle. The -1 in slot 3 is
    // then the smallest weight, so the walk crosses to neighbours[3].
    const float side = -Dot(Cross(p1 - p0, p2 - p0), position - p0);
    if (side < 0.0f)
    {
        weights[0] = weights[1] = weights[2] = 0.0f;
        weights[3] = -1.0f;
        return;
    }
    const float* h = c.matrix;
    float coefficient[3];
    for (int column = 0; column < 3; ++column)
        coefficient[column] = position.x * h[column] + position.y * h[3 + column] + position.z * h[6 + column] +
                              h[9 + column];
    const float t = c.indices[3] == -1
                        ? float(SolveCubic(coefficient[0], coefficient[1], coefficient[2]))
                        : SolveQuadratic(coefficient[0], coefficient[1], coefficient[2]);
    const Vector3f moved0 = p0 + probes.hullNormals[size_t(c.indices[0])] * t;
    const Vector3f moved1 = p1 + probes.hullNormals[size_t(c.indices[1])] * t;
    const Vector3f moved2 = p2 + probes.hullNormals[size_t(c.indices[2])] * t;
    TriangleWeights(moved0, moved1, moved2, position, weights);
}

int FindProbeCell(const LightProbes& probes, int start, const Vector3f& position, float weights[4], int& steps)
{
    const int count = probes.GetCellCount();
    steps = 0;
    ClearWeights(weights);
    if (count == 0)
        return -1;
    int current = start >= 0 && start < count ? start : 0;
    int previous = -1;
    bool settled = false;
    // Visiting at most count cells bounds the walk even if the neighbour links form a loop.
    for (int i = 0; i < count; ++i)
    {
        CellWeights(probes, current, position, weights);
        if (weights[0] >= 0.0f && weights[1] >= 0.0f && weights[2] >= 0.0f && weights[3] >= 0.0f)
        {
            settled = true;
            break;
        }
        const int next = probes.cells[size_t(current)].neighbours[SmallestWeight(weights)];
        // A missing neighbour, or back to where the walk came from.
        if (next < 0 || next >= count || next == previous)
        {
            settled = true;
            break;
        }
        previous = current;
        current = next;
        ++steps;
    }
    // The loop ran out just after a move, so the weights still describe the cell before; they must
    // match the cell returned.
    if (!settled)
        CellWeights(probes, current, position, weights);
    return current;
}

void GetInterpolatedLightProbe(const LightProbes* probes, const Vector3f& position, BaseRenderer* renderer,
                               float out[kLightProbeCoefficientCount], int& cellIndex, float weights[4], int& steps)
{
    for (int i = 0; i < kLightProbeCoefficientCount; ++i)
        out[i] = 0.0f;
    steps = 0;
    const int count = probes != nullptr ? probes->GetCellCount() : 0;
    if (count == 0)
    {
        cellIndex = -1;
        ClearWeights(weights);
        return;
    }
    // A valid index from the caller wins over the cached one. A cached index outside these cells
    // makes FindProbeCell start at cell 0.
    if ((cellIndex < 0 || cellIndex >= count) && renderer != nullptr)
        cellIndex = renderer->GetLastLightProbeCell();
    cellIndex = FindProbeCell(*probes, cellIndex, position, weights, steps);
    if (cellIndex < 0 || cellIndex >= count)
        return;
    if (renderer != nullptr)
        renderer->SetLastLightProbeCell(cellIndex);
    const ProbeCell& cell = probes->cells[size_t(cellIndex)];
    const int used = IsHullCell(cell) ? 3 : 4;
    for (int i = 0; i < used; ++i)
    {
        const int probe = cell.indices[i];
        // Probe 2 needs 81 floats to be present. The weight of a skipped probe is not shared out
        // among the others.
        if (probe < 0 || size_t(probe + 1) * kLightProbeCoefficientCount > probes->coefficients.size())
            continue;
        const float* source = &probes->coefficients[size_t(probe) * kLightProbeCoefficientCount];
        for (int k = 0; k < kLightProbeCoefficientCount; ++k)
            out[k] += weights[i] * source[k];
    }
}
