#pragma once

// Light probes: baked lighting as spherical-harmonics coefficients at points
// in space. An object's probe lighting is found by locating its sample
// position in the probes' tetrahedral cells (or, outside their convex hull,
// in a hull cell that projects it onto the hull) and blending the cell's
// probes with barycentric weights. Each renderer keeps the cell where its
// last search ended, so the next search starts there.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Vector3.h"

class BaseRenderer;

enum
{
    kLightProbeCoefficientCount = 27
};

// A tetrahedral cell (four probes) or a hull cell (three probes and a
// negative fourth index: -1 the cubic form, any other the quadratic form).
struct ProbeCell
{
    int32_t indices[4] = {0, 0, 0, 0};
    // The cell across the face opposite probe i.
    int32_t neighbours[4] = {-1, -1, -1, -1};
    // Inner cell: a 3x3 matrix (rows of 3) in the first 9 floats; hull cell:
    // a 4x3 matrix (rows of 3).
    float matrix[12] = {};
};

// The probes of a level: positions, 27 coefficients per probe (coefficient
// k for red, green and blue at 3k + channel), the cells and one hull normal
// per probe.
class LightProbes
{
public:
    std::vector<Vector3f> positions;
    std::vector<float> coefficients;
    std::vector<ProbeCell> cells;
    std::vector<Vector3f> hullNormals;

    int GetCellCount() const { return int(cells.size()); }
};

// The level's probes, or null. The asset class is not registered, so no
// level loads probes by itself: the probes in use are the ones handed here.
LightProbes* GetLightProbes();
void SetLightProbes(LightProbes* probes);
// Whether the level's probes have at least one cell.
bool HasLightProbes();

// The barycentric weights of the position in an inner or a hull cell.
void GetProbeCellWeights(const LightProbes& probes, int cell, const Vector3f& position, float weights[4]);
void GetHullCellWeights(const LightProbes& probes, int cell, const Vector3f& position, float weights[4]);
// Walks from the start cell towards the position; the cell where the walk
// stopped (even when not every weight is positive), its weights and the
// steps taken.
int FindProbeCell(const LightProbes& probes, int start, const Vector3f& position, float weights[4], int& steps);
// The blended coefficients at the position. A cell index outside the cells
// starts from the renderer's cached cell; the index where the search ended
// comes back and is cached by the renderer.
void GetInterpolatedLightProbe(const LightProbes* probes, const Vector3f& position, BaseRenderer* renderer,
                               float out[kLightProbeCoefficientCount], int& cellIndex, float weights[4], int& steps);
