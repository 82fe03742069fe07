#include "Runtime/Terrain/TerrainPatchIndices.h"

#include <utility>
#include <vector>

#include "Runtime/Graphics/TriangleStrips.h"

namespace
{
struct PatchStrip
{
    bool built = false;
    std::vector<uint16_t> indices;
};

PatchStrip gStrips[16];

uint32_t Vertex(int x, int z)
{
    return uint32_t(17 * x + z);
}

// Appends the triangle with the facing of the interior quads (clockwise seen
// from above in x, z).
void AddTriangle(dynamic_array<uint32_t>& out, int ax, int az, int bx, int bz, int cx, int cz)
{
    const int cross = (bx - ax) * (cz - az) - (bz - az) * (cx - ax);
    if (cross > 0)
    {
        std::swap(bx, cx);
        std::swap(bz, cz);
    }
    out.push_back(Vertex(ax, az));
    out.push_back(Vertex(bx, bz));
    out.push_back(Vertex(cx, cz));
}

// A point of side i given along the side (s) and inwards (t).
void SidePoint(int side, int s, int t, int& x, int& z)
{
    switch (side)
    {
        case 0: x = t, z = s; break;
        case 1: x = 16 - t, z = s; break;
        case 2: x = s, z = 16 - t; break;
        default: x = s, z = t; break;
    }
}

void BuildPatchEdgeStrip(int side, dynamic_array<uint32_t>& out)
{
    // The (s, t) triangles of side 0 between side vertices 2k and 2k + 2,
    // around the inner vertex 2k + 1.
    for (int k = 1; k <= 6; ++k)
    {
        const int tris[3][6] = {{2 * k, 1, 2 * k, 0, 2 * k + 1, 1},
                                {2 * k, 0, 2 * k + 2, 0, 2 * k + 1, 1},
                                {2 * k + 2, 0, 2 * k + 2, 1, 2 * k + 1, 1}};
        for (const auto& t : tris)
        {
            int ax, az, bx, bz, cx, cz;
            SidePoint(side, t[0], t[1], ax, az);
            SidePoint(side, t[2], t[3], bx, bz);
            SidePoint(side, t[4], t[5], cx, cz);
            AddTriangle(out, ax, az, bx, bz, cx, cz);
        }
    }
}

// The corner block at (far x?, far z?) with its x side (the side at x = 0 or
// 16) and z side stitched as given; points are (p, q) steps from the corner.
void BuildPatchCorner(bool farX, bool farZ, bool xStitched, bool zStitched, dynamic_array<uint32_t>& out)
{
    static const int kBoth[4][6] = {{1, 1, 0, 2, 1, 2}, {2, 0, 1, 1, 2, 1}, {1, 1, 0, 0, 0, 2}, {1, 1, 2, 0, 0, 0}};
    static const int kXOnly[3][6] = {{1, 1, 0, 0, 0, 2}, {1, 1, 0, 2, 1, 2}, {1, 1, 1, 0, 0, 0}};
    static const int kZOnly[3][6] = {{1, 1, 2, 0, 0, 0}, {1, 1, 0, 0, 0, 1}, {1, 1, 2, 1, 2, 0}};
    const int(*tris)[6] = xStitched && zStitched ? kBoth : xStitched ? kXOnly : kZOnly;
    const int count = xStitched && zStitched ? 4 : 3;
    auto x = [farX](int p) { return farX ? 16 - p : p; };
    auto z = [farZ](int q) { return farZ ? 16 - q : q; };
    for (int i = 0; i < count; ++i)
    {
        const int* t = tris[i];
        AddTriangle(out, x(t[0]), z(t[1]), x(t[2]), z(t[3]), x(t[4]), z(t[5]));
    }
}

void FreeStrips()
{
    for (PatchStrip& strip : gStrips)
    {
        std::vector<uint16_t>().swap(strip.indices);
        strip.built = false;
    }
}
} // namespace

void BuildPatchIndices(int edgeMask, dynamic_array<uint32_t>& triangles)
{
    triangles.clear();
    const bool stitched[4] = {(edgeMask & 1) == 0, (edgeMask & 2) == 0, (edgeMask & 4) == 0, (edgeMask & 8) == 0};
    for (int side = 0; side < 4; ++side)
        if (stitched[side])
            BuildPatchEdgeStrip(side, triangles);
    // (-x, +z), (+x, +z), (-x, -z), (+x, -z).
    const int corners[4][2] = {{0, 2}, {1, 2}, {0, 3}, {1, 3}};
    for (const auto& corner : corners)
    {
        const bool xSide = stitched[corner[0]], zSide = stitched[corner[1]];
        if (xSide || zSide)
            BuildPatchCorner(corner[0] == 1, corner[1] == 2, xSide, zSide, triangles);
    }
    const int zBegin = stitched[3] ? 1 : 0, zEnd = stitched[2] ? 14 : 15;
    const int xBegin = stitched[0] ? 1 : 0, xEnd = stitched[1] ? 14 : 15;
    for (int z = zBegin; z <= zEnd; ++z)
        for (int x = xBegin; x <= xEnd; ++x)
        {
            triangles.push_back(Vertex(x, z));
            triangles.push_back(Vertex(x, z + 1));
            triangles.push_back(Vertex(x + 1, z + 1));
            triangles.push_back(Vertex(x, z));
            triangles.push_back(Vertex(x + 1, z + 1));
            triangles.push_back(Vertex(x + 1, z));
        }
}

const uint16_t* GetPatchIndexStrip(int edgeMask, int& length)
{
    PatchStrip& strip = gStrips[edgeMask & 15];
    if (!strip.built)
    {
        dynamic_array<uint32_t> triangles(kMemTempAlloc);
        BuildPatchIndices(edgeMask & 15, triangles);
        dynamic_array<uint32_t> stripped(kMemTempAlloc);
        Stripify(triangles.data(), uint32_t(triangles.size()), stripped);
        strip.indices.resize(stripped.size());
        for (size_t i = 0; i < stripped.size(); ++i)
            strip.indices[i] = uint16_t(stripped[i]);
        strip.built = true;
    }
    length = int(strip.indices.size());
    return strip.indices.data();
}

void FreePatchIndexStrips()
{
    FreeStrips();
}
