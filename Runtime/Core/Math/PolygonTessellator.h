#pragma once

// Triangulation of closed 2D contours through the GLU tessellator (which
// needs no GL context, and is loaded at the first call). The 2D physics decomposes collider outlines with it
// and sprites triangulate their traced outlines with it. One GLU
// tessellator lives only for one call; the coordinates handed to it stay in
// place until its polygon ends.

#include <cstddef>
#include <vector>

#include "Runtime/Core/Math/Vector2.h"

class PolygonTessellator
{
public:
    enum WindingRule
    {
        // Inside where a ray crosses an odd number of edges: inner contours
        // are holes whatever their direction.
        kWindingOdd,
        // Inside where the contours' winding number is not zero: a hole
        // runs the other way round from its outline.
        kWindingNonzero
    };
    enum CrossingRule
    {
        // Contours that cross themselves or each other fail the call.
        kRefuseCrossings,
        // Crossings become new vertices, appended after the contours' own.
        kSplitCrossings
    };

    // Appends a contour of count points; stride is the distance in bytes
    // between two points (x and y are the first two floats of each).
    void AddContour(const Vector2f* points, int count);
    void AddContour(const void* firstPoint, int count, size_t stride);

    // False when GLU reported an error (crossings under kRefuseCrossings
    // among them) or the GLU library cannot be loaded (logged once); the
    // results are then empty. Triangles run
    // counter-clockwise (x right, y up).
    bool Triangulate(WindingRule winding, CrossingRule crossings);

    // The contours' points in order, then the crossing vertices.
    const std::vector<Vector2f>& GetVertices() const { return m_Vertices; }
    // Three vertex indices per triangle.
    const std::vector<int>& GetTriangles() const { return m_Triangles; }

private:
    std::vector<Vector2f> m_Vertices;
    std::vector<int> m_ContourStarts;
    std::vector<int> m_Triangles;
};
