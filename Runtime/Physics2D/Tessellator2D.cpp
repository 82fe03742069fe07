#include "Runtime/Physics2D/Tessellator2D.h"

#include <GL/glu.h>

#include <algorithm>

namespace
{
struct TessellationState
{
    std::vector<int> triangleIndices;
    bool failed = false;
};

void GLAPIENTRY OnBegin(GLenum type, void* data) {}

void GLAPIENTRY OnVertex(void* vertex, void* data)
{
    static_cast<TessellationState*>(data)->triangleIndices.push_back(int(reinterpret_cast<intptr_t>(vertex)));
}

void GLAPIENTRY OnEnd(void* data) {}

// Registering an edge-flag callback makes the tessellator emit separate
// triangles only (no fans or strips).
void GLAPIENTRY OnEdgeFlag(GLboolean flag, void* data) {}

void GLAPIENTRY OnError(GLenum error, void* data)
{
    static_cast<TessellationState*>(data)->failed = true;
}

float SignedArea(const std::vector<Vector2f>& vertices, const std::vector<int>& polygon)
{
    float area = 0.0f;
    for (size_t i = 0; i < polygon.size(); ++i)
    {
        const Vector2f& a = vertices[polygon[i]];
        const Vector2f& b = vertices[polygon[(i + 1) % polygon.size()]];
        area += a.x * b.y - a.y * b.x;
    }
    return area * 0.5f;
}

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
    m_ContourStarts.push_back(int(m_Vertices.size()));
    m_Vertices.insert(m_Vertices.end(), points, points + count);
}

bool Tessellator2D::Tessellate(int maxPolygonSize)
{
    m_Elements.clear();
    m_MaxPolygonSize = maxPolygonSize < 3 ? 3 : maxPolygonSize;

    // The tessellator keeps pointers to the coordinates until the polygon ends.
    std::vector<GLdouble> coordinates(m_Vertices.size() * 3);
    for (size_t i = 0; i < m_Vertices.size(); ++i)
    {
        coordinates[i * 3] = m_Vertices[i].x;
        coordinates[i * 3 + 1] = m_Vertices[i].y;
        coordinates[i * 3 + 2] = 0.0;
    }
    TessellationState state;
    GLUtesselator* tess = gluNewTess();
    if (tess == nullptr)
        return false;
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(OnBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(OnVertex));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(OnEnd));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(OnEdgeFlag));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(OnError));
    gluTessBeginPolygon(tess, &state);
    for (size_t c = 0; c < m_ContourStarts.size(); ++c)
    {
        const int begin = m_ContourStarts[c];
        const int end = c + 1 < m_ContourStarts.size() ? m_ContourStarts[c + 1] : int(m_Vertices.size());
        gluTessBeginContour(tess);
        for (int i = begin; i < end; ++i)
            gluTessVertex(tess, &coordinates[size_t(i) * 3], reinterpret_cast<void*>(intptr_t(i)));
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    if (state.failed || state.triangleIndices.size() % 3 != 0)
        return false;

    // Counter-clockwise triangles, then greedy merging of neighbours while
    // the result stays convex and within the vertex limit.
    std::vector<std::vector<int>> polygons;
    for (size_t t = 0; t + 2 < state.triangleIndices.size(); t += 3)
    {
        std::vector<int> triangle(state.triangleIndices.begin() + t, state.triangleIndices.begin() + t + 3);
        if (SignedArea(m_Vertices, triangle) < 0.0f)
            std::reverse(triangle.begin(), triangle.end());
        polygons.push_back(triangle);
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
                if (joined.empty() || !IsConvex(m_Vertices, joined))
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
