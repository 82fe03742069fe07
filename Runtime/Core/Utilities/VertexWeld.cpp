/*
 * Welds through a chained hash table over the position bits, in one pass and in place: each vertex
 * either finds an equal one already kept or moves down behind the kept ones. Both refusals come
 * before the first write to positions or indices, and indices are rewritten only once remap is
 * complete. Positions A, B, A, C become A, B, C with remap 0, 1, 0, 2, so an index of 3 turns into
 * 2.
 */
#include "Runtime/Core/Utilities/VertexWeld.h"

#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"

namespace
{
// Every index of a 16-bit index buffer is below this.
const size_t kMaxWeldVertices = 0x10000;

inline uint32_t FloatBits(float f)
{
    uint32_t bits;
    memcpy(&bits, &f, sizeof(bits));
    return bits;
}

inline uint32_t HashPosition(const Vector3f& p, uint32_t bucketMask)
{
    // Unsigned arithmetic wraps by definition, so large bit patterns are fine here; the shifts
    // then fold high bits into the low ones that the mask keeps.
    uint32_t h = (FloatBits(p.x) + 11u * FloatBits(p.y) - 17u * FloatBits(p.z)) & 0x7FFFFFFFu;
    return (h ^ (h >> 12) ^ (h >> 22)) & bucketMask;
}
} // namespace

bool WeldVertices(dynamic_array<Vector3f>& positions, dynamic_array<uint16_t>& indices,
                  dynamic_array<uint16_t>& remap)
{
    const size_t n = positions.size();
    // A remap entry of 16 bits would wrap past this, and an index past the last
    // vertex would read outside the remap table.
    if (n > kMaxWeldVertices)
    {
        ErrorStringMsg("WeldVertices: %zu vertices are more than 16-bit indices can address", n);
        remap.clear();
        return false;
    }
    for (uint16_t index : indices)
        if (index >= n)
        {
            ErrorStringMsg("WeldVertices: index %u refers past the last of %zu vertices", (unsigned)index, n);
            remap.clear();
            return false;
        }

    // A power of two lets a mask pick the bucket: 5 vertices give 8 buckets and mask 7, and an
    // empty mesh still gets one bucket.
    size_t buckets = 1;
    while (buckets < n)
        buckets <<= 1;
    // One block: the bucket heads, then one chain link per kept vertex.
    int32_t* heads = static_cast<int32_t*>(ARDYN_MALLOC(kMemTempAlloc, (buckets + n) * sizeof(int32_t)));
    int32_t* links = heads + buckets;
    for (size_t b = 0; b < buckets; ++b)
        heads[b] = -1;
    remap.resize_uninitialized(n);

    const uint32_t bucketMask = (uint32_t)(buckets - 1);
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const Vector3f p = positions[i];
        const uint32_t h = HashPosition(p, bucketMask);
        int32_t match = -1;
        for (int32_t m = heads[h]; m != -1; m = links[m])
            if (positions[m].x == p.x && positions[m].y == p.y && positions[m].z == p.z)
            {
                match = m;
                break;
            }
        if (match != -1)
        {
            remap[i] = (uint16_t)match;
            continue;
        }
        remap[i] = (uint16_t)kept;
        // kept never passes i, so this overwrites only a slot that has already been read.
        positions[kept] = p;
        links[kept] = heads[h];
        heads[h] = (int32_t)kept;
        ++kept;
    }
    ARDYN_FREE(kMemTempAlloc, heads);

    // With nothing merged, remap is the identity and the loop stored each position back onto
    // itself.
    if (kept == n)
        return false;
    positions.resize_uninitialized(kept);
    for (uint16_t& index : indices)
        index = remap[index];
    return true;
}
