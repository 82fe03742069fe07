/*
 * Turns a triangle list into one long triangle strip. Edges shared by two triangles are first
 * turned into links; strips are then grown greedily along those links until each triangle is used,
 * and finally joined through degenerate triangles. Init must succeed before each Compute, since it
 * builds the links and empties the tags that mark used triangles. The results point into the
 * object's own storage, so they last only until it is initialised, computed again or destroyed.
 */
#include "Runtime/Graphics/Stripifier.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Graphics/RadixSorter.h"

namespace
{
const int32_t kNoLink = -1;
// A link holds the neighbour's triangle number in the low 30 bits and the neighbour's edge number
// in the top two. Edge numbers end at 2, so the top bits are never both set and no link can equal
// kNoLink.
const uint32_t kLinkTriangleMask = 0x3fffffffu;

// The vertices are stored in sorted order so that both triangles at an edge produce the same pair,
// whichever way each runs along it.
struct AdjacencyEdge
{
    uint32_t smaller;
    uint32_t larger;
    uint32_t triangle;
};

// The edge number of the vertex pair in the triangle, or -1.
int FindEdge(const AdjacentTriangle& triangle, uint32_t a, uint32_t b)
{
    const uint32_t* v = triangle.vertices;
    // Edge 0 is V0-V1, edge 1 is V0-V2 and edge 2 is V1-V2. Build and the links arrays use the
    // same numbering, so it can only be changed in all places together.
    if ((v[0] == a && v[1] == b) || (v[0] == b && v[1] == a))
        return 0;
    if ((v[0] == a && v[2] == b) || (v[0] == b && v[2] == a))
        return 1;
    if ((v[1] == a && v[2] == b) || (v[1] == b && v[2] == a))
        return 2;
    return -1;
}

// The vertex of the triangle that is neither a nor b.
uint32_t OppositeVertex(const AdjacentTriangle& triangle, uint32_t a, uint32_t b)
{
    const uint32_t* v = triangle.vertices;
    if (v[0] != a && v[0] != b)
        return v[0];
    if (v[1] != a && v[1] != b)
        return v[1];
    // Also the answer for a triangle with repeated vertices, where no corner may differ from both.
    return v[2];
}

// Whether the triangle runs from a to b in its cyclic order V0 -> V1 -> V2.
bool HasDirectedEdge(const AdjacentTriangle& triangle, uint32_t a, uint32_t b)
{
    const uint32_t* v = triangle.vertices;
    // The last edge runs from V2 back to V0: the triangle 5, 6, 7 has 7 to 5 but not 5 to 7.
    return (v[0] == a && v[1] == b) || (v[1] == a && v[2] == b) || (v[2] == a && v[0] == b);
}

void Reverse(uint32_t* values, uint32_t count)
{
    std::reverse(values, values + count);
}
} // namespace

// Links each triangle to its neighbours. It fails without triangles or indices, and for an edge
// used by more than two triangles; the old contents are gone in either case. If both index arrays
// are given, the 16-bit one is read.
bool TriangleAdjacency::Build(uint32_t triangleCount, const uint16_t* indices16, const uint32_t* indices32)
{
    Release();
    if (triangleCount == 0 || (indices16 == nullptr && indices32 == nullptr))
        return false;

    m_Triangles.resize_uninitialized(triangleCount);
    dynamic_array<AdjacencyEdge> edges(kMemTempAllocId);
    edges.resize_uninitialized(size_t(triangleCount) * 3);
    for (uint32_t t = 0; t < triangleCount; ++t)
    {
        AdjacentTriangle& triangle = m_Triangles[t];
        for (int i = 0; i < 3; ++i)
        {
            triangle.vertices[i] = indices16 != nullptr ? indices16[3 * t + i] : indices32[3 * t + i];
            triangle.links[i] = kNoLink;
        }
        const uint32_t* v = triangle.vertices;
        const uint32_t pairs[3][2] = {{v[0], v[1]}, {v[0], v[2]}, {v[1], v[2]}};
        for (int e = 0; e < 3; ++e)
            edges[3 * t + e] = {std::min(pairs[e][0], pairs[e][1]), std::max(pairs[e][0], pairs[e][1]), t};
    }

    // Ordered by larger vertex, then smaller vertex, then triangle: three
    // stable sorts, the least significant key first.
    const size_t edgeCount = edges.size();
    // The keys are refilled in edge order for each sort, and the sorter carries the ranking from
    // one sort to the next. One sorter therefore has to serve all three.
    dynamic_array<uint32_t> keys(edgeCount, kMemTempAllocId);
    RadixSorter sorter;
    for (size_t i = 0; i < edgeCount; ++i)
        keys[i] = edges[i].triangle;
    sorter.Sort(keys.data(), uint32_t(edgeCount));
    for (size_t i = 0; i < edgeCount; ++i)
        keys[i] = edges[i].smaller;
    sorter.Sort(keys.data(), uint32_t(edgeCount));
    for (size_t i = 0; i < edgeCount; ++i)
        keys[i] = edges[i].larger;
    const uint32_t* ranks = sorter.Sort(keys.data(), uint32_t(edgeCount)).GetRanks();

    // Equal edges now lie next to each other. A run of one is a border edge and keeps kNoLink, and
    // a run of two joins two triangles.
    size_t runStart = 0;
    while (runStart < edgeCount)
    {
        const AdjacencyEdge& first = edges[ranks[runStart]];
        size_t runEnd = runStart + 1;
        while (runEnd < edgeCount && edges[ranks[runEnd]].smaller == first.smaller &&
               edges[ranks[runEnd]].larger == first.larger)
            ++runEnd;
        const size_t run = runEnd - runStart;
        // With three or more triangles at an edge there is no single neighbour to link to. The
        // partly linked triangles are released before failing.
        if (run > 2)
        {
            Release();
            return false;
        }
        if (run == 2)
        {
            const uint32_t a = first.triangle;
            const uint32_t b = edges[ranks[runStart + 1]].triangle;
            const int edgeA = FindEdge(m_Triangles[a], first.smaller, first.larger);
            const int edgeB = FindEdge(m_Triangles[b], first.smaller, first.larger);
            if (edgeA < 0 || edgeB < 0)
            {
                Release();
                return false;
            }
            // For triangles 0 (0,1,2) and 1 (2,1,3) the shared edge is number 2 in the first and 0
            // in the second. Triangle 0 stores 1 and triangle 1 stores 0x80000000. That is
            // negative as a signed number, so links must be compared with kNoLink and not with 0.
            m_Triangles[a].links[edgeA] = int32_t(b | (uint32_t(edgeB) << 30));
            m_Triangles[b].links[edgeB] = int32_t(a | (uint32_t(edgeA) << 30));
        }
        runStart = runEnd;
    }
    return true;
}

void TriangleAdjacency::Release()
{
    m_Triangles.ClearAndFree();
}

void ChunkedIntArray::Append(uint32_t value)
{
    if (m_Chunks.empty() || m_Chunks.back().used == m_Chunks.back().capacity)
    {
        // The first chunk holds 1024 values and each later one twice as many as the last. Stored
        // values are never moved when the array grows.
        const uint32_t capacity = m_Chunks.empty() ? 4096 / 4 : m_Chunks.back().capacity * 2;
        Chunk chunk;
        chunk.values = static_cast<uint32_t*>(ARDYN_MALLOC(kMemTempAlloc, size_t(capacity) * 4));
        chunk.capacity = capacity;
        chunk.used = 0;
        m_Chunks.push_back(chunk);
    }
    Chunk& chunk = m_Chunks.back();
    chunk.values[chunk.used++] = value;
    ++m_Count;
}

// Copies the chunks in the order they were filled. The destination needs room for GetCount()
// values.
void ChunkedIntArray::Collapse(uint32_t* destination) const
{
    for (const Chunk& chunk : m_Chunks)
    {
        std::memcpy(destination, chunk.values, size_t(chunk.used) * 4);
        destination += chunk.used;
    }
}

void ChunkedIntArray::Release()
{
    // The chunks own raw memory, so each has to be freed before the list that holds the pointers.
    for (Chunk& chunk : m_Chunks)
        ARDYN_FREE(kMemTempAlloc, chunk.values);
    m_Chunks.ClearAndFree();
    m_Count = 0;
}

// Drops the results of an earlier mesh before building the links of the new one. A false return
// means there is nothing to compute.
bool Stripifier::Init(uint32_t triangleCount, const uint16_t* indices16, const uint32_t* indices32)
{
    m_Tags.ClearAndFree();
    m_TryTags.ClearAndFree();
    m_StripLengths.Release();
    m_StripIndices.Release();
    m_SingleStrip.ClearAndFree();
    m_SingleStripLength = 0;
    m_Try = 0;
    return m_Adjacency.Build(triangleCount, indices16, indices32);
}

// Produces one strip whatever the mesh, so the strip count is always 1 on success and the lengths
// pointer leads to a single value.
bool Stripifier::Compute(uint32_t& outStripCount, const uint32_t*& outLengths, const uint32_t*& outIndices)
{
    const uint32_t triangleCount = m_Adjacency.GetTriangleCount();
    if (triangleCount == 0)
        return false;

    // Seeds are taken from the triangles with the fewest neighbours first,
    // where strips have to start anyway.
    dynamic_array<uint32_t> linkCounts(triangleCount, kMemTempAllocId);
    for (uint32_t t = 0; t < triangleCount; ++t)
    {
        const AdjacentTriangle& triangle = m_Adjacency.GetTriangle(t);
        linkCounts[t] = uint32_t(triangle.links[0] != kNoLink) + uint32_t(triangle.links[1] != kNoLink) +
                        uint32_t(triangle.links[2] != kNoLink);
    }
    RadixSorter sorter;
    const uint32_t* order = sorter.Sort(linkCounts.data(), triangleCount).GetRanks();

    // Init has emptied both arrays, so the resizes fill them with 0. The try counter is raised
    // before each walk, which keeps 0 free to mean an untried triangle.
    m_Tags.resize(triangleCount, 0);
    m_TryTags.resize(triangleCount, 0);
    m_Try = 0;
    // A strip holds every triangle at most once plus two indices; the
    // winding fix may add one more.
    for (int j = 0; j < 3; ++j)
    {
        m_TryStrips[j].resize_uninitialized(size_t(triangleCount) + 3);
        m_TryTriangles[j].resize_uninitialized(size_t(triangleCount) + 1);
    }
    m_StripLengths.Release();
    m_StripIndices.Release();
    uint32_t tagged = 0;
    // Each call uses up at least its seed, and the count of used triangles ends the loop early
    // once none is left.
    for (uint32_t i = 0; i < triangleCount && tagged < triangleCount; ++i)
        if (m_Tags[order[i]] == 0)
            tagged += ComputeBestStrip(order[i]);

    JoinStrips();
    outStripCount = 1;
    outLengths = &m_SingleStripLength;
    outIndices = m_SingleStrip.data();
    return true;
}

// Walks from triangle to triangle, adding one vertex each time, and returns the number of indices,
// which is the number of triangles plus 2. first and second are the edge of the triangle to start
// from. flag is 0 when that edge runs with the triangle's winding and 1 when it runs against it.
uint32_t Stripifier::TrackStrip(uint32_t triangle, uint32_t first, uint32_t second, int flag, uint32_t* strip,
                                uint32_t* triangles)
{
    uint32_t length = 2;
    strip[0] = first;
    strip[1] = second;
    for (;;)
    {
        const AdjacentTriangle& current = m_Adjacency.GetTriangle(triangle);
        const uint32_t third = OppositeVertex(current, first, second);
        strip[length++] = third;
        *triangles++ = triangle;
        // Marked before the step, so the walk can tell when it would enter a triangle of the same
        // try again.
        m_TryTags[triangle] = m_Try;

        // A strip can only go on across the edge formed by its last two vertices.
        const int edge = FindEdge(current, second, third);
        const int32_t link = edge >= 0 ? current.links[edge] : kNoLink;
        flag ^= 1;
        if (link == kNoLink)
            break;
        const uint32_t next = uint32_t(link) & kLinkTriangleMask;
        if (IsTagged(next))
            break;
        const AdjacentTriangle& neighbour = m_Adjacency.GetTriangle(next);
        // Two triangles with the same winding run along their shared edge in opposite directions,
        // and the wanted direction alternates at each step of a strip. A neighbour that is wound
        // the other way ends the walk, as the strip would flip it.
        if (flag == 0 ? !HasDirectedEdge(neighbour, second, third) : !HasDirectedEdge(neighbour, third, second))
            break;
        first = second;
        second = third;
        triangle = next;
    }
    return length;
}

// Grows a strip from the seed in both directions for each of its three edges, keeps the longest
// and marks its triangles as used. It returns how many triangles were taken.
uint32_t Stripifier::ComputeBestStrip(uint32_t seed)
{
    const AdjacentTriangle& triangle = m_Adjacency.GetTriangle(seed);
    const uint32_t* v = triangle.vertices;
    const uint32_t starts[3][2] = {{v[0], v[1]}, {v[2], v[0]}, {v[1], v[2]}};

    uint32_t lengths[3];
    uint32_t forwardLengths[3];
    for (int j = 0; j < 3; ++j)
    {
        // A new number for each start makes the tags of the previous start void. The forward and
        // backward walks share one number, so they cannot overlap.
        ++m_Try;
        uint32_t* strip = m_TryStrips[j].data();
        uint32_t* faces = m_TryTriangles[j].data();
        const uint32_t forward = TrackStrip(seed, starts[j][0], starts[j][1], 0, strip, faces);
        // Reversing puts the seed at the end, so the second walk can continue out of its other
        // side. That walk writes the seed's three vertices and its face again in place, hence the
        // 3 taken off the sum: 5 forward and 4 backward make 6 indices for 4 triangles.
        Reverse(strip, forward);
        Reverse(faces, forward - 2);
        const uint32_t backward =
            TrackStrip(seed, strip[forward - 3], strip[forward - 2], 1, strip + forward - 3, faces + forward - 3);
        forwardLengths[j] = forward;
        lengths[j] = forward + backward - 3;
    }

    int best = 0;
    for (int j = 1; j < 3; ++j)
        if (lengths[j] > lengths[best])
            best = j;

    uint32_t length = lengths[best];
    uint32_t* strip = m_TryStrips[best].data();
    const uint32_t taken = length - 2;
    for (uint32_t i = 0; i < taken; ++i)
        m_Tags[m_TryTriangles[best][i]] = 1;

    // The seed's own winding must survive: a strip whose first track had an
    // odd length starts on the wrong parity.
    const uint32_t forward = forwardLengths[best];
    if ((forward & 1) != 0)
    {
        // With one or two triangles, swapping the middle vertices flips the winding without adding
        // an index; the edge between two triangles stays the same.
        if (length == 3 || length == 4)
            std::swap(strip[1], strip[2]);
        else
        {
            Reverse(strip, length);
            // After the reversal the seed starts at length - forward and needs an even position.
            // For length 6 and forward 5 that is 1, so the first index is doubled, which moves the
            // seed to 2 and makes the length 7.
            if (((length - forward) & 1) != 0)
            {
                std::memmove(strip + 1, strip, size_t(length) * 4);
                ++length;
            }
        }
    }

    for (uint32_t i = 0; i < length; ++i)
        m_StripIndices.Append(strip[i]);
    m_StripLengths.Append(length);
    // Counted before the winding fix, so a doubled index does not pass for a triangle.
    return taken;
}

// Links the strips by repeating the last index of one and the first of the next, which gives
// triangles without area. Strips 0 1 2 3 and 7 8 9 become 0 1 2 3 3 7 7 8 9.
void Stripifier::JoinStrips()
{
    const uint32_t stripCount = m_StripLengths.GetCount();
    dynamic_array<uint32_t> lengths(stripCount, kMemTempAllocId);
    dynamic_array<uint32_t> indices(m_StripIndices.GetCount(), kMemTempAllocId);
    m_StripLengths.Collapse(lengths.data());
    m_StripIndices.Collapse(indices.data());

    // Each join adds at most three indices.
    m_SingleStrip.resize_uninitialized(indices.size() + 3 * size_t(stripCount));
    uint32_t* out = m_SingleStrip.data();
    uint32_t total = 0;
    const uint32_t* strip = indices.data();
    const uint32_t* previous = nullptr;
    uint32_t previousLength = 0;
    for (uint32_t s = 0; s < stripCount; ++s)
    {
        uint32_t length = lengths[s];
        const uint32_t* current = strip;
        if (previous != nullptr)
        {
            // Each strip has to start at an even position or its triangles would be flipped. After
            // an odd total one more index is needed: 0 1 2 and 7 8 9 become 0 1 2 2 7 7 7 8 9.
            const bool odd = (total & 1) != 0;
            out[total++] = previous[previousLength - 1];
            out[total++] = current[0];
            if (odd)
            {
                // The strip already starts with a doubled index, so dropping one copy corrects the
                // parity just as well and saves two indices.
                if (current[0] == current[1])
                {
                    ++current;
                    --length;
                }
                else
                    out[total++] = current[0];
            }
        }
        std::memcpy(out + total, current, size_t(length) * 4);
        total += length;
        previous = current;
        previousLength = length;
        // Advances by the stored length; the local one may have been shortened by the dropped
        // index.
        strip += lengths[s];
    }
    m_SingleStrip.resize_uninitialized(total);
    m_SingleStripLength = total;
}
