#include "Runtime/Physics2D/Tessellator2D.h"

#include <algorithm>

namespace
{
bool IsConvex(const std::vector<Vector2f>& vertices, const std::vector<int>& polygon)
{
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i)
    {
        const Vector2f& a = vertices[polygon[i]];
        const Vector2f& b = vertices[polygon[(i + 1) % n]];
        const Vector2f& c = vertices[polygon[(i + 2) % n]];
        const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (cross < 0.0f)
            return false;
    }
    return true;
}

// The polygon made by joining a and b along an edge that runs i→i+1 in a and
// the other way in b, or an empty one when they share no edge.
std::vector<int> JoinAlongSharedEdge(const std::vector<int>& a, const std::vector<int>& b)
{
    const size_t na = a.size();
    const size_t nb = b.size();
    for (size_t i = 0; i < na; ++i)
    {
        const int from = a[i];
        const int to = a[(i + 1) % na];
        for (size_t j = 0; j < nb; ++j)
        {
            if (b[j] != to || b[(j + 1) % nb] != from)
                continue;
            std::vector<int> joined;
            joined.reserve(na + nb - 2);
            // a from `to` round to `from`, then b's vertices between from and to.
            for (size_t k = 0; k < na; ++k)
                joined.push_back(a[(i + 1 + k) % na]);
            for (size_t k = 2; k < nb; ++k)
                joined.push_back(b[(j + k) % nb]);
            return joined;
        }
    }
    return std::vector<int>();
}
} // namespace

void Tessellator2D::AddContour(const Vector2f* points, int count)
{
    m_Tessellator.AddContour(points, count);
}

bool Tessellator2D::Tessellate(int maxPolygonSize)
{
    m_Elements.clear();
    m_MaxPolygonSize = maxPolygonSize < 3 ? 3 : maxPolygonSize;

    if (!m_Tessellator.Triangulate(PolygonTessellator::kWindingOdd, PolygonTessellator::kRefuseCrossings))
        return false;
    const std::vector<int>& triangleIndices = m_Tessellator.GetTriangles();

    // The triangles come counter-clockwise; greedy merging of neighbours while
    // the result stays convex and within the vertex limit.
    std::vector<std::vector<int>> polygons;
    for (size_t t = 0; t + 2 < triangleIndices.size(); t += 3)
    {
        polygons.push_back(std::vector<int>(triangleIndices.begin() + t, triangleIndices.begin() + t + 3));
    }
    bool merged = true;
    while (merged)
    {
        merged = false;
        for (size_t i = 0; i < polygons.size() && !merged; ++i)
        {
            for (size_t j = i + 1; j < polygons.size() && !merged; ++j)
            {
                if (polygons[i].size() + polygons[j].size() - 2 > size_t(m_MaxPolygonSize))
                    continue;
                std::vector<int> joined = JoinAlongSharedEdge(polygons[i], polygons[j]);
                if (joined.empty() || !IsConvex(GetVertices(), joined))
                    continue;
                polygons[i] = joined;
                polygons.erase(polygons.begin() + j);
                merged = true;
            }
        }
    }

    m_Elements.assign(polygons.size() * size_t(m_MaxPolygonSize), kUndefined);
    for (size_t p = 0; p < polygons.size(); ++p)
        std::copy(polygons[p].begin(), polygons[p].end(), m_Elements.begin() + p * size_t(m_MaxPolygonSize));
    return true;
}
