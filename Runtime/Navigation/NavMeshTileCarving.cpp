/*
 * Rebuilds one navigation tile with obstacle boxes cut out of it. RebuildTile drives the work: it
 * restores the baked tile, has CarveSoup clip and re-triangulate the polygons, has WriteTile
 * serialize the result, converts that to Detour's layout and swaps it into the mesh under the old
 * reference. The soup carries the state between the steps: its polygons and source arrays run in
 * parallel, and its vertex array only grows while shapes are applied, because a hash index refers
 * to it. Neighbour links hold polygon numbers, so they are built last, once no polygon will be
 * removed.
 */
#include "Runtime/Navigation/NavMeshTileCarving.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Navigation/NavMeshSet.h"
#include "Runtime/Navigation/NavMeshTileFormat.h"

namespace NavMeshTileCarving
{
namespace
{
using namespace NavMeshTileFormat;

// Enough for a hexagon clipped by twelve planes.
const int kMaxHoleVertices = 32;
// A box axis closer than this to a world axis counts as aligned with it, and BuildHull then adds
// no bounding planes for that world axis.
const float kAxisAlignment = 0.9848077f; // cos 10 degrees

// A convex polygon held by value while one soup polygon is being cut; its first count vertices run
// in the winding that Corner measures as positive.
struct Piece
{
    Vector3f v[kMaxVerticesPerPolygon];
    int count;
};

// Goes through memcpy because p need not be aligned for T.
template <class T> void Write(uint8_t* p, T value)
{
    memcpy(p, &value, sizeof(T));
}

Vector3f SnapVector(const Vector3f& v)
{
    return Vector3f(Snap(v.x), Snap(v.y), Snap(v.z));
}

// Twice the signed area of the corner (a, b, c) seen from above, positive
// for the winding the tiles keep.
float Corner(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    // Height does not enter. With (x, z) corners a = (0, 0), b = (0, 1), c = (1, 0) the result is
    // 1 * 1 - 0 * 0 = 1; swapping b and c gives -1.
    return (b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z);
}

// Sums the fan of corners from p[0], which is twice the area, and requires it to be positive and
// not tiny for the polygon's length.
bool IsValidPolygon(const Vector3f* p, int n)
{
    if (n < 3)
        return false;
    float area = 0.0f;
    for (int i = 1; i + 1 < n; ++i)
        area += Corner(p[0], p[i], p[i + 1]);
    // Written as a negation so that NaN fails along with the wrong winding.
    if (!(area > 0.0f))
        return false;
    float largest = 0.0f;
    for (int i = 1; i < n; ++i)
    {
        const Vector3f d = p[i] - p[0];
        largest = std::max(largest, d.x * d.x + d.y * d.y + d.z * d.z);
    }
    // Twice the area divided by the longest distance from p[0] is roughly the width, so this
    // squared comparison rejects slivers thinner than about 1e-4. With a longest distance of 10,
    // largest is 100 and the doubled area must exceed 0.001.
    return area * area > 1e-8f * largest;
}

// Zero or less is inside. The hull's normals have unit length, so this is the signed distance to
// the plane.
float Side(const Plane& plane, const Vector3f& p)
{
    return plane.a * p.x + plane.b * p.y + plane.c * p.z + plane.d;
}

// Keeps the part of the polygon inside every plane.
int ClipPolygon(const Vector3f* in, int n, const Plane* planes, int planeCount, Vector3f* out)
{
    // Clipping a convex polygon by one plane adds at most one vertex, so six vertices and twelve
    // planes end at 18 or fewer. out needs room for kMaxHoleVertices.
    Vector3f a[kMaxHoleVertices], b[kMaxHoleVertices];
    int count = std::min(n, int(kMaxVerticesPerPolygon));
    for (int i = 0; i < count; ++i)
        a[i] = in[i];
    // One plane per pass, each working on what the last one left (Sutherland-Hodgman). A result of
    // 0 tells CarveSoup that the polygon lies outside the hull; with no planes the whole polygon
    // comes back.
    for (int k = 0; k < planeCount && count > 0; ++k)
    {
        int kept = 0;
        for (int i = 0; i < count; ++i)
        {
            const Vector3f& cur = a[i];
            const Vector3f& prev = a[(i + count - 1) % count];
            const float dCur = Side(planes[k], cur), dPrev = Side(planes[k], prev);
            // The edge from prev to cur crosses the plane. The crossing goes in before cur, which
            // keeps the winding.
            if ((dPrev <= 0.0f) != (dCur <= 0.0f) && kept < kMaxHoleVertices)
            {
                // One of the two values is positive and the other is not, so the divisor is not
                // zero. With dCur = -1 and dPrev = 3, t is 1 / 4: the point lies a quarter of the
                // way from cur to prev.
                const float t = -dCur / (dPrev - dCur);
                b[kept++] = cur + (prev - cur) * t;
            }
            if (dCur <= 0.0f && kept < kMaxHoleVertices)
                b[kept++] = cur;
        }
        count = kept;
        for (int i = 0; i < count; ++i)
            a[i] = b[i];
    }
    for (int i = 0; i < count; ++i)
        out[i] = a[i];
    return count;
}

// The polygon minus the hole, as triangles that are valid polygons.
void Triangulate(const Vector3f* p, int n, const Vector3f* holeIn, int w, dynamic_array<Piece>& triangles)
{
    // The hole goes onto the grid first, so that the triangles are tested with the vertices they
    // will be stored with. It has the outer polygon's winding, which the outside test below relies
    // on.
    Vector3f h[kMaxHoleVertices];
    for (int i = 0; i < w; ++i)
        h[i] = SnapVector(holeIn[i]);
    // used[j] marks the outer edge from p[j] to the next vertex as covered by a triangle, so the
    // two walks below cannot cover it twice.
    bool used[kMaxVerticesPerPolygon] = {};
    auto offer = [&](const Vector3f& a, const Vector3f& b, const Vector3f& c) {
        Piece t = {};
        t.v[0] = a;
        t.v[1] = b;
        t.v[2] = c;
        t.count = 3;
        // A refusal is not an error: a flat triangle covers nothing, and the walks below take it
        // as their sign to stop.
        if (!IsValidPolygon(t.v, 3))
            return false;
        triangles.push_back(t);
        return true;
    };
    // A hole of one point has no edges to work from; the point is joined to the outer edges
    // instead.
    if (w == 1)
    {
        for (int i = 0; i < n; ++i)
            offer(p[i], p[(i + 1) % n], h[0]);
        return;
    }
    // For hole vertex v, start[v] is the outer vertex chosen for the hole edge arriving at v, and
    // end[v] the one for the edge leaving it. -1 means that no outer vertex lies beyond that edge.
    int start[kMaxHoleVertices], end[kMaxHoleVertices];
    std::fill(start, start + w, -1);
    std::fill(end, end + w, -1);
    for (int cur = 0; cur < w; ++cur)
    {
        const int prev = (cur + w - 1) % w;
        int best = -1;
        float bestValue = 0.0f;
        for (int k = 0; k < n; ++k)
        {
            // This is Corner(h[cur], h[prev], p[k]). With the edge reversed it is positive for
            // outer vertices beyond the hole edge and grows with their distance from it. On a tie
            // the lowest index stays.
            const float value =
                (h[prev].z - h[cur].z) * (p[k].x - h[cur].x) - (h[prev].x - h[cur].x) * (p[k].z - h[cur].z);
            if (value > bestValue)
            {
                bestValue = value;
                best = k;
            }
        }
        // The hole edge runs along the outer polygon's border. When the hull swallows the whole
        // polygon this holds for all its edges, no triangle is made, and the polygon disappears.
        if (best < 0)
            continue;
        start[cur] = best;
        end[prev] = best;
        offer(h[cur], h[prev], p[best]);
    }
    // Fills the gaps between the hole-edge triangles by joining the outer edges from start[v]
    // round to end[v] to h[v]. A square hole strictly inside a square gives four hole-edge and
    // four outer-edge triangles, eight in all.
    for (int v = 0; v < w; ++v)
    {
        if (start[v] >= 0)
        {
            // If end[v] is -1, the walk ends at the first refused triangle, or after n steps at
            // the latest.
            for (int j = start[v], steps = 0; j != end[v] && steps < n; j = (j + 1) % n, ++steps)
            {
                if (used[j])
                    continue;
                if (!offer(p[j], p[(j + 1) % n], h[v]))
                    break;
                used[j] = true;
            }
        }
        if (end[v] >= 0)
        {
            // The same range walked backwards, for edges the forward walk did not reach because it
            // broke off or because start[v] is -1.
            for (int j = end[v], steps = 0; j != start[v] && steps < n; j = (j + n - 1) % n, ++steps)
            {
                const int edge = (j + n - 1) % n;
                if (used[edge])
                    continue;
                if (!offer(p[edge], p[j], h[v]))
                    break;
                used[edge] = true;
            }
        }
    }
}

// Strictly convex: a straight corner fails too, so a merge is refused where it would leave three
// vertices in line.
bool AllCornersConvex(const Vector3f* v, int n)
{
    for (int i = 0; i < n; ++i)
    {
        if (!(Corner(v[(i + n - 1) % n], v[i], v[(i + 1) % n]) > 0.0f))
            return false;
    }
    return true;
}

// Joins a and b across an edge they share in opposite directions into a
// convex polygon of at most six vertices.
bool TryMerge(const Piece& a, const Piece& b, Piece& merged)
{
    for (int i = 0; i < a.count; ++i)
    {
        const Vector3f& a0 = a.v[i];
        const Vector3f& a1 = a.v[(i + 1) % a.count];
        for (int j = 0; j < b.count; ++j)
        {
            if (!(b.v[j] == a1 && b.v[(j + 1) % b.count] == a0))
                continue;
            // Both ends of the shared edge are counted twice: two triangles give 3 + 3 - 2 = 4
            // vertices.
            const int total = a.count + b.count - 2;
            if (total > kMaxVerticesPerPolygon)
                return false;
            // merged is filled before the convexity test, so its contents mean nothing when the
            // result is false.
            merged.count = 0;
            // a from the end of the shared edge round to its start, then b's
            // vertices between.
            for (int k = 0; k < a.count; ++k)
                merged.v[merged.count++] = a.v[(i + 1 + k) % a.count];
            for (int k = 2; k < b.count; ++k)
                merged.v[merged.count++] = b.v[(j + k) % b.count];
            return AllCornersConvex(merged.v, merged.count);
        }
    }
    return false;
}

// A single greedy pass: a piece absorbs the later ones it can, and the grown piece is what the
// next candidate is tested against. A candidate refused earlier is not tried again after the piece
// has grown.
void MergeTriangles(dynamic_array<Piece>& pieces)
{
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        // Runs from the back, so that erasing j moves only pieces already visited for this i.
        for (size_t j = pieces.size(); j-- > i + 1;)
        {
            Piece merged;
            if (!TryMerge(pieces[i], pieces[j], merged))
                continue;
            pieces[i] = merged;
            pieces.erase(pieces.begin() + j);
        }
    }
}

// Equal snapped vertices share one index.
class VertexIndex
{
public:
    // Keeps a reference to the vertex array, which must outlive the index and may change only
    // through Find. Where the array already holds equal vertices, Find returns the first one's
    // index.
    explicit VertexIndex(dynamic_array<Vector3f>& vertices) : m_Vertices(vertices), m_Table(kMemTempAlloc)
    {
        Rehash(64);
        for (size_t i = 0; i < vertices.size(); ++i)
            Add(int(i));
    }

    // Probes linearly from the hash slot. An empty slot proves the vertex absent, and it is then
    // appended to the shared array and entered. The search ends because Add keeps at least half
    // the slots empty.
    int Find(const Vector3f& v)
    {
        for (size_t slot = Hash(v) & (m_Table.size() - 1);; slot = (slot + 1) & (m_Table.size() - 1))
        {
            const int index = m_Table[slot];
            if (index < 0)
            {
                m_Vertices.push_back(v);
                Add(int(m_Vertices.size() - 1));
                return int(m_Vertices.size() - 1);
            }
            if (m_Vertices[size_t(index)] == v)
                return index;
        }
    }

private:
    static size_t Hash(const Vector3f& v)
    {
        // Turns grid coordinates back into whole hundredths, 1.23 into 123. 0 and -0 compare equal
        // and both give 0 here; equal vertices have to start at the same slot.
        const long long x = std::llround(double(v.x) * 100.0), y = std::llround(double(v.y) * 100.0),
                        z = std::llround(double(v.z) * 100.0);
        return size_t(uint64_t(x) * 73856093u ^ uint64_t(y) * 19349663u ^ uint64_t(z) * 83492791u);
    }

    // size must be a power of two, since the probes wrap with size - 1 as a mask. The entries are
    // dropped, and Add puts them back.
    void Rehash(size_t size)
    {
        m_Table.clear();
        m_Table.resize(size, -1);
        m_Count = 0;
    }

    void Add(int index)
    {
        // With 64 slots and 32 used, 33 * 2 = 66 exceeds 64 and the table grows to 128. The vertex
        // array itself serves as the list of what to enter again.
        if ((m_Count + 1) * 2 > m_Table.size())
        {
            Rehash(m_Table.size() * 2);
            for (int i = 0; i < index; ++i)
                Place(i);
        }
        Place(index);
    }

    void Place(int index)
    {
        const Vector3f& v = m_Vertices[size_t(index)];
        for (size_t slot = Hash(v) & (m_Table.size() - 1);; slot = (slot + 1) & (m_Table.size() - 1))
        {
            if (m_Table[slot] < 0)
            {
                m_Table[slot] = index;
                ++m_Count;
                return;
            }
            // An equal vertex already has a slot, so the later index is left out and m_Count does
            // not change.
            if (m_Vertices[size_t(m_Table[slot])] == v)
                return;
        }
    }

    dynamic_array<Vector3f>& m_Vertices;
    dynamic_array<int> m_Table;
    // Occupied slots, which can be fewer than the vertices.
    size_t m_Count = 0;
};

// An index capped at 0xFFFF by CarveSoup still names an existing vertex here, because that cap is
// reached only with more than 0xFFFF vertices.
bool IsValidSoupPolygon(const Soup& soup, const SoupPolygon& polygon)
{
    Vector3f v[kMaxVerticesPerPolygon];
    for (int k = 0; k < polygon.vertexCount; ++k)
        v[k] = soup.vertices[polygon.vertices[k]];
    return IsValidPolygon(v, polygon.vertexCount);
}

// Compacts polygons and source together and keeps their order. Uncut polygons get their first
// validity test here, as moving their vertices to the grid can have flattened them.
void RemoveInvalidPolygons(Soup& soup)
{
    size_t kept = 0;
    for (size_t i = 0; i < soup.polygons.size(); ++i)
    {
        if (!IsValidSoupPolygon(soup, soup.polygons[i]))
            continue;
        soup.polygons[kept] = soup.polygons[i];
        soup.source[kept] = soup.source[i];
        ++kept;
    }
    soup.polygons.resize(kept);
    soup.source.resize(kept);
}

// The first two polygons using an edge point at each other.
void BuildNeighbours(Soup& soup)
{
    struct Edge
    {
        // The smaller and the larger vertex index, so that both directions of an edge sort next to
        // each other.
        uint16_t low, high;
        uint32_t polygon;
        uint8_t side;
    };
    dynamic_array<Edge> edges(kMemTempAlloc);
    for (size_t i = 0; i < soup.polygons.size(); ++i)
    {
        SoupPolygon& polygon = soup.polygons[i];
        for (int k = 0; k < polygon.vertexCount; ++k)
        {
            polygon.neighbours[k] = 0;
            const uint16_t a = polygon.vertices[k], b = polygon.vertices[(k + 1) % polygon.vertexCount];
            edges.push_back(Edge{std::min(a, b), std::max(a, b), uint32_t(i), uint8_t(k)});
        }
    }
    // Stable, so among the users of one edge the lower polygon number comes first.
    std::stable_sort(edges.begin(), edges.end(), [](const Edge& x, const Edge& y) {
        return x.low != y.low ? x.low < y.low : x.high < y.high;
    });
    for (size_t i = 0; i + 1 < edges.size(); ++i)
    {
        const Edge& a = edges[i];
        const Edge& b = edges[i + 1];
        if (a.low != b.low || a.high != b.high)
            continue;
        // Numbers are stored plus one. If polygons 2, 5 and 9 share an edge, 2 stores 6, 5 stores
        // 3, and 9 keeps 0.
        soup.polygons[a.polygon].neighbours[a.side] = uint16_t(b.polygon + 1);
        soup.polygons[b.polygon].neighbours[b.side] = uint16_t(a.polygon + 1);
        // Later users of the same edge stay unlinked.
        while (i + 1 < edges.size() && edges[i + 1].low == a.low && edges[i + 1].high == a.high)
            ++i;
    }
}

// Names the tile side an edge lies on in Detour's form: 0x8000 marks a link to another tile, and
// the low bits give the direction, 0 for +x, 2 for +z, 4 for -x and 6 for -z. Both ends must lie
// on the same border; otherwise the result is 0.
uint16_t BorderSide(const Vector3f& a, const Vector3f& b, const dtMeshHeader& header)
{
    // Wider than the 0.005 by which snapping can shift a coordinate, so a border edge is still
    // recognised.
    const float e = 0.01f;
    auto near = [e](float x, float border) { return std::fabs(x - border) <= e; };
    if (near(a.x, header.bmax[0]) && near(b.x, header.bmax[0]))
        return 0x8000 | 0;
    if (near(a.z, header.bmax[2]) && near(b.z, header.bmax[2]))
        return 0x8000 | 2;
    if (near(a.x, header.bmin[0]) && near(b.x, header.bmin[0]))
        return 0x8000 | 4;
    if (near(a.z, header.bmin[2]) && near(b.z, header.bmin[2]))
        return 0x8000 | 6;
    return 0;
}

// Area 3 gives 8. Shifting a 32-bit value by 32 or more is undefined, so areas from 32 up get no
// flag.
uint32_t StoredFlags(unsigned area)
{
    return area < 32 ? 1u << area : 0u;
}
} // namespace

Soup::Soup() : vertices(kMemTempAlloc), polygons(kMemTempAlloc), source(kMemTempAlloc) {}

float Snap(float x)
{
    return std::floor(x * 100.0f + 0.5f) * 0.01f;
}

// Works relative to center, like the soup's vertices. planes is empty whenever the result is
// false.
bool BuildHull(const Shape& shape, const Vector3f& center, float radius, float height, dynamic_array<Plane>& planes)
{
    planes.clear();
    for (float value : shape.matrix.m_Data)
    {
        if (!std::isfinite(value))
            return false;
    }
    const float limits[9] = {shape.extents.x,   shape.extents.y,   shape.extents.z,
                             shape.boundsMin.x, shape.boundsMin.y, shape.boundsMin.z,
                             shape.boundsMax.x, shape.boundsMax.y, shape.boundsMax.z};
    for (float value : limits)
    {
        if (!std::isfinite(value))
            return false;
    }
    const Vector3f translation(shape.matrix.Get(0, 3) - center.x, shape.matrix.Get(1, 3) - center.y,
                               shape.matrix.Get(2, 3) - center.z);
    const float extents[3] = {shape.extents.x, shape.extents.y, shape.extents.z};
    // aligned[k] records that some box axis lies within 10 degrees of world axis k, so that the
    // box's own faces already bound the hull in that direction.
    bool aligned[3] = {false, false, false};
    for (int i = 0; i < 3; ++i)
    {
        const Vector3f column(shape.matrix.Get(0, i), shape.matrix.Get(1, i), shape.matrix.Get(2, i));
        const float lengthSquared = column.x * column.x + column.y * column.y + column.z * column.z;
        if (!(lengthSquared >= 1e-8f))
        {
            planes.clear();
            return false;
        }
        const Vector3f n = column / std::sqrt(lengthSquared);
        for (int k = 0; k < 3; ++k)
            aligned[k] = aligned[k] || std::fabs((&n.x)[k]) > kAxisAlignment;
        for (int face = 0; face < 2; ++face)
        {
            const Vector3f m = face == 0 ? -n : n;
            Vector3f p = face == 0 ? translation - column * extents[i] : translation + column * extents[i];
            // Moves the face out to the furthest reach of an agent's box: radius either way in x
            // and z, and height downwards, since an agent walking below the obstacle needs
            // headroom. With half sizes 1, radius 0.5 and height 2, an unrotated box at the tile's
            // center gives x <= 1.5, y >= -3 and y <= 1.
            p += Vector3f(m.x < 0.0f ? -radius : radius, m.y < 0.0f ? -height : 0.0f, m.z < 0.0f ? -radius : radius);
            planes.push_back(Plane{m.x, m.y, m.z, -(m.x * p.x + m.y * p.y + m.z * p.z)});
        }
    }
    const Vector3f low = shape.boundsMin - center, high = shape.boundsMax - center;
    // A slanted face moves out by more than the radius, 1.41 times as much at 45 degrees, so the
    // widened world box trims the hull. A box turned 45 degrees about y gets these planes for x
    // and z, ten in all.
    if (!aligned[0])
    {
        planes.push_back(Plane{-1, 0, 0, low.x - radius});
        planes.push_back(Plane{1, 0, 0, -(high.x + radius)});
    }
    if (!aligned[1])
    {
        planes.push_back(Plane{0, -1, 0, low.y - height});
        planes.push_back(Plane{0, 1, 0, -high.y});
    }
    if (!aligned[2])
    {
        planes.push_back(Plane{0, 0, -1, low.z - radius});
        planes.push_back(Plane{0, 0, 1, -(high.z + radius)});
    }
    return true;
}

// Each shape cuts what the shapes before it left. When the result is false the soup is filled, but
// its neighbours have not been built.
bool CarveSoup(const dtMeshTile& tile, const Shape* shapes, int shapeCount, Soup& soup)
{
    const dtMeshHeader& header = *tile.header;
    const Vector3f center((header.bmin[0] + header.bmax[0]) * 0.5f, (header.bmin[1] + header.bmax[1]) * 0.5f,
                          (header.bmin[2] + header.bmax[2]) * 0.5f);
    soup.vertices.clear();
    soup.polygons.clear();
    soup.source.clear();
    // The tile's vertices are taken in their order, so the polygons' vertex indices carry over as
    // they are.
    for (int i = 0; i < header.vertCount; ++i)
    {
        const float* v = &tile.verts[3 * i];
        soup.vertices.push_back(SnapVector(Vector3f(v[0], v[1], v[2]) - center));
    }
    for (int i = 0; i < header.polyCount; ++i)
    {
        const dtPoly& poly = tile.polys[i];
        // The top two bits hold the type, so 64 and up are not ground. WriteTile adds the off-mesh
        // connections back from the tile.
        if (poly.areaAndtype >= 64)
            continue;
        SoupPolygon polygon = {};
        polygon.vertexCount = poly.vertCount;
        for (int k = 0; k < poly.vertCount; ++k)
            polygon.vertices[k] = poly.verts[k];
        soup.polygons.push_back(polygon);
        soup.source.push_back(i);
    }

    // Refers to soup.vertices, which is why the shape loop swaps only polygons and source and
    // leaves the vertex array in place.
    VertexIndex index(soup.vertices);
    dynamic_array<Plane> planes(kMemTempAlloc);
    dynamic_array<Piece> pieces(kMemTempAlloc);
    bool cut = false;
    for (int s = 0; s < shapeCount; ++s)
    {
        if (!BuildHull(shapes[s], center, header.walkableRadius, header.walkableHeight, planes))
            continue;
        const size_t present = soup.polygons.size();
        Soup next;
        for (size_t i = 0; i < present; ++i)
        {
            const SoupPolygon polygon = soup.polygons[i];
            Vector3f outer[kMaxVerticesPerPolygon];
            for (int k = 0; k < polygon.vertexCount; ++k)
                outer[k] = soup.vertices[polygon.vertices[k]];
            Vector3f hole[kMaxHoleVertices];
            const int holeCount = ClipPolygon(outer, polygon.vertexCount, planes.data(), int(planes.size()), hole);
            if (holeCount == 0)
            {
                next.polygons.push_back(polygon);
                next.source.push_back(soup.source[i]);
                continue;
            }
            // Set even when no piece survives, because a polygon that vanished is a change as
            // well.
            cut = true;
            pieces.clear();
            Triangulate(outer, polygon.vertexCount, hole, holeCount, pieces);
            MergeTriangles(pieces);
            for (const Piece& piece : pieces)
            {
                if (!IsValidPolygon(piece.v, piece.count))
                    continue;
                Piece snapped;
                snapped.count = piece.count;
                for (int k = 0; k < piece.count; ++k)
                    snapped.v[k] = SnapVector(piece.v[k]);
                // Rounding can flatten a thin piece, so it is tested again on the grid.
                if (!IsValidPolygon(snapped.v, snapped.count))
                    continue;
                SoupPolygon added = {};
                added.vertexCount = snapped.count;
                added.changed = 1;
                for (int k = 0; k < snapped.count; ++k)
                {
                    const int vertex = index.Find(snapped.v[k]);
                    // Past 16-bit indices the tile cannot be written; the
                    // write step refuses it.
                    added.vertices[k] = uint16_t(std::min(vertex, 0xFFFF));
                }
                next.polygons.push_back(added);
                // Pieces inherit the source polygon, from which WriteTile takes the area and the
                // detail mesh, however many shapes have cut it.
                next.source.push_back(soup.source[i]);
            }
        }
        soup.polygons.swap(next.polygons);
        soup.source.swap(next.source);
    }
    if (!cut)
        return false;
    RemoveInvalidPolygons(soup);
    BuildNeighbours(soup);
    return true;
}

// Writes header, vertices, polygons, links, detail meshes, detail vertices, detail triangles and
// connections, in that order. The total size is worked out first, and the writing must step
// through the buffer by the same amounts.
bool WriteTile(const dtMeshTile& tile, uint32_t headerFlags, const Soup& soup, dynamic_array<uint8_t>& out)
{
    const dtMeshHeader& header = *tile.header;
    const uint64_t connections = uint64_t(header.offMeshConCount);
    const uint64_t pieces = soup.polygons.size();
    const uint64_t soupVertices = soup.vertices.size();
    // A connection brings two vertices and one polygon. The last test covers the read of the
    // tile's final 2 * connections vertices further down.
    if (soupVertices + 2 * connections > 0xFFFF || pieces + connections > 0xFFFF ||
        uint64_t(header.vertCount) < 2 * connections)
        return false;
    const bool heightMesh = (headerFlags & kFlagHeightMesh) != 0;
    const Vector3f center((header.bmin[0] + header.bmax[0]) * 0.5f, (header.bmin[1] + header.bmax[1]) * 0.5f,
                          (header.bmin[2] + header.bmax[2]) * 0.5f);

    // Detail sections first: their sizes go into the header.
    uint64_t maxLinks = 4 * connections, detailVertices = 0, detailTriangles = 0;
    for (size_t i = 0; i < pieces; ++i)
    {
        const SoupPolygon& polygon = soup.polygons[i];
        // One link per polygon edge and four per connection: pieces of 4 and 3 vertices with one
        // connection give 4 + 7 = 11.
        maxLinks += uint64_t(polygon.vertexCount);
        const dtPolyDetail& detail = tile.detailMeshes[soup.source[i]];
        // Height meshes and untouched polygons keep their source's detail mesh; other pieces get a
        // plain fan of vertexCount - 2 triangles. The writing loop must make the same choice, or
        // the sections overrun their sizes.
        if (heightMesh || polygon.changed == 0)
        {
            detailVertices += detail.vertCount;
            detailTriangles += detail.triCount;
        }
        else
        {
            detailTriangles += uint64_t(polygon.vertexCount - 2);
        }
    }
    const uint64_t polygonCount = pieces + connections, vertexCount = soupVertices + 2 * connections;
    const uint64_t size = kHeaderSize + vertexCount * kVertexSize + polygonCount * kPolygonSize +
                          maxLinks * kLinkSize + pieces * kDetailMeshSize + detailVertices * kDetailVertexSize +
                          detailTriangles * kDetailTriangleSize + connections * kOffMeshConnectionSize;
    if (size > uint64_t(INT32_MAX))
        return false;
    out.clear();
    // The zero fill is what the links and the unwritten polygon bytes end up holding.
    out.resize(size_t(size), 0);
    uint8_t* p = out.data();

    // The literal zero is the node count of the bounding tree. Without a tree, Detour goes through
    // the tile's polygons one by one.
    const uint32_t words[kWordFlags] = {uint32_t(kMagic),       uint32_t(kVersion),      uint32_t(header.x),
                                        uint32_t(header.y),     uint32_t(header.layer),  header.userId,
                                        uint32_t(polygonCount), uint32_t(vertexCount),   uint32_t(maxLinks),
                                        uint32_t(pieces),       uint32_t(detailVertices), uint32_t(detailTriangles),
                                        0u,                     uint32_t(connections),   uint32_t(pieces)};
    memcpy(p, words, sizeof(words));
    Write<uint32_t>(p + 4 * kWordFlags, headerFlags);
    Write<float>(p + 4 * kWordWalkableHeight, header.walkableHeight);
    Write<float>(p + 4 * kWordWalkableRadius, header.walkableRadius);
    Write<float>(p + 4 * kWordWalkableClimb, header.walkableClimb);
    memcpy(p + 4 * kWordBoundsMin, header.bmin, 12);
    memcpy(p + 4 * kWordBoundsMax, header.bmax, 12);
    Write<float>(p + 4 * kWordBVQuantFactor, header.bvQuantFactor);
    p += kHeaderSize;

    for (const Vector3f& v : soup.vertices)
    {
        const Vector3f world = v + center;
        memcpy(p, &world.x, 12);
        p += kVertexSize;
    }
    // The connection vertices are the tile's last ones and are copied unsnapped. soup.vertices
    // holds them too, because CarveSoup takes in all vertices, but the connection polygons refer
    // to this second copy.
    const float* connectionVertices = &tile.verts[3 * (header.vertCount - 2 * int(connections))];
    memcpy(p, connectionVertices, size_t(24 * connections));
    p += 24 * connections;

    for (size_t i = 0; i < pieces; ++i)
    {
        const SoupPolygon& polygon = soup.polygons[i];
        const dtPoly& source = tile.polys[soup.source[i]];
        for (int k = 0; k < polygon.vertexCount; ++k)
        {
            Write<uint16_t>(p + 4 + 2 * k, polygon.vertices[k]);
            uint16_t neighbour = polygon.neighbours[k];
            // An edge without a neighbour inside the tile may still lead to another tile.
            if (neighbour == 0)
            {
                const Vector3f a = soup.vertices[polygon.vertices[k]] + center;
                const Vector3f b = soup.vertices[polygon.vertices[(k + 1) % polygon.vertexCount]] + center;
                neighbour = BorderSide(a, b, header);
            }
            Write<uint16_t>(p + 16 + 2 * k, neighbour);
        }
        Write<uint32_t>(p + 28, StoredFlags(source.getArea()));
        p[32] = uint8_t(polygon.vertexCount);
        p[33] = source.getArea();
        p += kPolygonSize;
    }
    for (uint64_t c = 0; c < connections; ++c)
    {
        // Connection polygons follow the ground pieces, so their vertex numbers are computed anew.
        // A connection whose flags were 0 keeps 0.
        const dtPoly& source = tile.polys[header.offMeshBase + int(c)];
        Write<uint16_t>(p + 4, uint16_t(soupVertices + 2 * c));
        Write<uint16_t>(p + 6, uint16_t(soupVertices + 2 * c + 1));
        Write<uint32_t>(p + 28, source.flags == 0 ? 0u : StoredFlags(source.getArea()));
        p[32] = 2;
        p[33] = source.areaAndtype;
        p += kPolygonSize;
    }
    p += maxLinks * kLinkSize;

    uint8_t* details = p;
    uint8_t* detailVertexOut = details + pieces * kDetailMeshSize;
    uint8_t* detailTriangleOut = detailVertexOut + detailVertices * kDetailVertexSize;
    uint32_t vertexBase = 0, triangleBase = 0;
    for (size_t i = 0; i < pieces; ++i)
    {
        const SoupPolygon& polygon = soup.polygons[i];
        const dtPoly& sourcePolygon = tile.polys[soup.source[i]];
        const dtPolyDetail& detail = tile.detailMeshes[soup.source[i]];
        uint8_t* record = details + i * kDetailMeshSize;
        Write<uint32_t>(record, vertexBase);
        Write<uint32_t>(record + 4, triangleBase);
        if (heightMesh || polygon.changed == 0)
        {
            // With a height mesh, each piece of a cut polygon gets its own full copy of the
            // source's detail mesh.
            Write<uint16_t>(record + 8, detail.vertCount);
            Write<uint16_t>(record + 10, detail.triCount);
            memcpy(detailVertexOut + vertexBase * kDetailVertexSize, &tile.detailVerts[3 * detail.vertBase],
                   size_t(12 * detail.vertCount));
            // Indices past the polygon's own vertices name detail vertices,
            // which now follow the piece's vertices.
            const int shift = heightMesh ? polygon.vertexCount - sourcePolygon.vertCount : 0;
            for (unsigned t = 0; t < detail.triCount; ++t)
            {
                const unsigned char* tri = &tile.detailTris[4 * (detail.triBase + t)];
                uint8_t* outTri = detailTriangleOut + (triangleBase + t) * kDetailTriangleSize;
                for (int k = 0; k < 3; ++k)
                {
                    // With a source of 4 vertices and a piece of 6, shift is 2, and index 5, which
                    // is detail vertex 1, becomes 7.
                    const int value = tri[k] >= sourcePolygon.vertCount ? tri[k] + shift : tri[k];
                    Write<uint16_t>(outTri + 2 * k, uint16_t(std::max(value, 0)));
                }
                Write<uint16_t>(outTri + 6, heightMesh ? uint16_t(0) : uint16_t(tri[3]));
            }
            vertexBase += detail.vertCount;
            triangleBase += detail.triCount;
        }
        else
        {
            const int count = polygon.vertexCount - 2;
            Write<uint16_t>(record + 8, 0);
            Write<uint16_t>(record + 10, uint16_t(count));
            for (int j = 0; j < count; ++j)
            {
                uint8_t* outTri = detailTriangleOut + (triangleBase + uint32_t(j)) * kDetailTriangleSize;
                Write<uint16_t>(outTri, 0);
                Write<uint16_t>(outTri + 2, uint16_t(j + 1));
                Write<uint16_t>(outTri + 4, uint16_t(j + 2));
                // Two bits per edge, 1 for a boundary: the middle edge is always one, the first
                // edge only in the first triangle, the last edge only in the last. A quad gives 5
                // and 20, a single triangle 21.
                Write<uint16_t>(outTri + 6, uint16_t((j == 0 ? 1 : 0) + 4 + (j == count - 1 ? 16 : 0)));
            }
            triangleBase += uint32_t(count);
        }
    }
    p = detailTriangleOut + detailTriangles * kDetailTriangleSize;
    for (uint64_t c = 0; c < connections; ++c)
    {
        const dtOffMeshConnection& connection = tile.offMeshCons[c];
        memcpy(p, connection.pos, 24);
        Write<float>(p + 24, connection.rad);
        Write<float>(p + 28, -1.0f);
        // The connection's new polygon number, in the order its polygon was written above;
        // ToLibraryTile refuses any other.
        Write<uint16_t>(p + 32, uint16_t(pieces + c));
        p[34] = connection.flags;
        p[35] = connection.side;
        Write<uint32_t>(p + 36, connection.userId);
        p += kOffMeshConnectionSize;
    }
    return true;
}

// Restoring first makes carving start from the baked tile and not from an earlier carving's
// result. True is also returned when the tile ends up left out.
bool RebuildTile(dtNavMesh& mesh, const uint8_t* set, size_t setSize, int slot, uint32_t headerFlags,
                 const Shape* shapes, int shapeCount)
{
    if (!NavMeshSet::RestoreTile(mesh, set, setSize, slot))
        return false;
    const dtMeshTile* tile = static_cast<const dtNavMesh&>(mesh).getTile(slot);
    if (shapeCount == 0 || tile == nullptr || tile->header == nullptr)
        return true;
    Soup soup;
    if (!CarveSoup(*tile, shapes, shapeCount, soup))
        return true;

    dynamic_array<uint8_t> stored(kMemTempAlloc);
    unsigned char* libraryData = nullptr;
    int librarySize = 0;
    // The bits a polygon number takes in a reference: maxPolys of 1000 rounds up to 1024 and gives
    // 10.
    const unsigned polygonBits = dtIlog2(dtNextPow2(unsigned(mesh.getParams()->maxPolys)));
    // Both conversions must finish before removeTile, since WriteTile reads the live tile. The
    // reference and the coordinates for the message are taken before it as well.
    const bool written = WriteTile(*tile, headerFlags, soup, stored) &&
                         ToLibraryTile(stored.data(), stored.size(), polygonBits, libraryData, librarySize);
    const dtTileRef reference = mesh.getTileRef(tile);
    const int tileX = tile->header->x, tileY = tile->header->y;
    mesh.removeTile(reference, nullptr, nullptr);
    if (!written)
    {
        WarningStringMsg("Carving tile (%d, %d) gives more vertices or polygons than the tile can index; the tile is "
                         "left out of the NavMesh",
                         tileX, tileY);
        return true;
    }
    // Passing the old reference puts the tile back in its slot with the same salt, so that
    // reference stays valid. The mesh owns the buffer only once the tile is added; after a failure
    // it is freed here.
    if (dtStatusFailed(mesh.addTile(libraryData, librarySize, DT_TILE_FREE_DATA, reference, nullptr)))
        dtFree(libraryData);
    return true;
}
} // namespace NavMeshTileCarving
