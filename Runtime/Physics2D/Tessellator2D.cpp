#include "Runtime/Physics2D/Tessellator2D.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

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
double Orientation(const Vector2f& a, const Vector2f& b, const Vector2f& c)
{
    return (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
}

// True when the edges cross at a point inside both (touching ends and
// collinear overlaps are left to the tessellator).
bool ProperlyCross(const Vector2f& a, const Vector2f& b, const Vector2f& c, const Vector2f& d)
{
    const double abc = Orientation(a, b, c), abd = Orientation(a, b, d);
    const double cda = Orientation(c, d, a), cdb = Orientation(c, d, b);
    return ((abc > 0 && abd < 0) || (abc < 0 && abd > 0)) && ((cda > 0 && cdb < 0) || (cda < 0 && cdb > 0));
}

uint64_t EdgeKey(int from, int to)
{
    return (uint64_t(uint32_t(from)) << 32) | uint32_t(to);
}
} // namespace

void Tessellator2D::AddContour(const Vector2f* points, int count)
{
    m_ContourStarts.push_back(int(GetVertices().size()));
    m_Tessellator.AddContour(points, count);
}

bool Tessellator2D::ContoursCross() const
{
    const std::vector<Vector2f>& vertices = GetVertices();
    struct Edge
    {
        int from, to;
        float low, high;
    };
    std::vector<Edge> edges;
    edges.reserve(vertices.size());
    for (size_t c = 0; c < m_ContourStarts.size(); ++c)
    {
        const int begin = m_ContourStarts[c];
        const int end = c + 1 < m_ContourStarts.size() ? m_ContourStarts[c + 1] : int(vertices.size());
        for (int i = begin; i < end; ++i)
        {
            const int next = i + 1 < end ? i + 1 : begin;
            const float x0 = vertices[i].x, x1 = vertices[next].x;
            edges.push_back(Edge{i, next, std::min(x0, x1), std::max(x0, x1)});
        }
    }
    // Edges sorted by their left end: each is compared only with those whose
    // x range overlaps its own.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.low < b.low; });
    for (size_t i = 0; i < edges.size(); ++i)
        for (size_t j = i + 1; j < edges.size() && edges[j].low <= edges[i].high; ++j)
            if (ProperlyCross(vertices[edges[i].from], vertices[edges[i].to], vertices[edges[j].from],
                              vertices[edges[j].to]))
                return true;
    return false;
}

bool Tessellator2D::Tessellate(int maxPolygonSize)
{
    m_Elements.clear();
    m_MaxPolygonSize = maxPolygonSize < 3 ? 3 : maxPolygonSize;

    if (ContoursCross())
        return false;
    if (!m_Tessellator.Triangulate(PolygonTessellator::kWindingOdd, PolygonTessellator::kRefuseCrossings))
        return false;
    const std::vector<int>& triangleIndices = m_Tessellator.GetTriangles();

    // The triangles come counter-clockwise; each polygon in turn takes in
    // its neighbours across its edges while the result stays convex and
    // within the vertex limit. Edges are found through a table of directed
    // edges, so the merging takes time in proportion to the triangles.
    std::vector<std::vector<int>> polygons;
    for (size_t t = 0; t + 2 < triangleIndices.size(); t += 3)
        polygons.push_back(std::vector<int>(triangleIndices.begin() + t, triangleIndices.begin() + t + 3));
    std::unordered_map<uint64_t, size_t> owners;
    owners.reserve(triangleIndices.size());
    auto own = [&](size_t p, bool add) {
        const std::vector<int>& polygon = polygons[p];
        for (size_t k = 0; k < polygon.size(); ++k)
        {
            const uint64_t key = EdgeKey(polygon[k], polygon[(k + 1) % polygon.size()]);
            if (add)
                owners[key] = p;
            else
                owners.erase(key);
        }
    };
    for (size_t p = 0; p < polygons.size(); ++p)
        own(p, true);
    std::vector<bool> alive(polygons.size(), true);
    for (size_t i = 0; i < polygons.size(); ++i)
    {
        if (!alive[i])
            continue;
        bool merged = true;
        while (merged)
        {
            merged = false;
            const std::vector<int>& polygon = polygons[i];
            for (size_t k = 0; k < polygon.size() && !merged; ++k)
            {
                const auto found = owners.find(EdgeKey(polygon[(k + 1) % polygon.size()], polygon[k]));
                if (found == owners.end() || found->second == i || !alive[found->second])
                    continue;
                const size_t j = found->second;
                if (polygon.size() + polygons[j].size() - 2 > size_t(m_MaxPolygonSize))
                    continue;
                std::vector<int> joined = JoinAlongSharedEdge(polygon, polygons[j]);
                if (joined.empty() || !IsConvex(GetVertices(), joined))
                    continue;
                own(i, false);
                own(j, false);
                polygons[i].swap(joined);
                polygons[j].clear();
                alive[j] = false;
                own(i, true);
                merged = true;
            }
        }
    }

    size_t count = 0;
    for (size_t p = 0; p < polygons.size(); ++p)
        count += alive[p] ? 1 : 0;
    m_Elements.assign(count * size_t(m_MaxPolygonSize), kUndefined);
    size_t slot = 0;
    for (size_t p = 0; p < polygons.size(); ++p)
        if (alive[p])
            std::copy(polygons[p].begin(), polygons[p].end(), m_Elements.begin() + slot++ * size_t(m_MaxPolygonSize));
    return true;
}
