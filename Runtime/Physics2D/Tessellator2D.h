#pragma once

// Polygon tessellation for the 2D physics: contours of two coordinates per
// vertex go in, convex polygons of at most a given number of vertices come
// out, filled by the odd winding rule (so an inner contour is a hole). The
// triangulation is the shared polygon tessellator's (GLU); the
// triangles are then merged into convex polygons within the vertex limit.
// Contours that cross themselves or each other are refused, before GLU
// sees them: GLU would first work out every crossing.

#include <cstddef>
#include <vector>

#include "Runtime/Core/Math/PolygonTessellator.h"
#include "Runtime/Core/Math/Vector2.h"

class Tessellator2D
{
public:
    // Marks an unused vertex slot of a polygon.
    static constexpr int kUndefined = -1;

    void AddContour(const Vector2f* points, int count);
    // False when the contours could not be tessellated (crossing edges).
    // The crossing check compares edges pairwise: the caller bounds the
    // number of points.
    bool Tessellate(int maxPolygonSize);

    // The contours' points in order (crossings are refused, so no others).
    const std::vector<Vector2f>& GetVertices() const { return m_Tessellator.GetVertices(); }
    int GetElementCount() const
    {
        return m_MaxPolygonSize > 0 ? int(m_Elements.size()) / m_MaxPolygonSize : 0;
    }
    // maxPolygonSize indices per polygon, counter-clockwise, unused slots
    // kUndefined.
    const int* GetElement(int index) const { return &m_Elements[size_t(index) * m_MaxPolygonSize]; }

private:
    bool ContoursCross() const;

    PolygonTessellator m_Tessellator;
    std::vector<int> m_ContourStarts;
    std::vector<int> m_Elements;
    int m_MaxPolygonSize = 0;
};
