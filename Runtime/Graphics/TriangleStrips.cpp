/*
 * Turns triangle lists into strips through Stripifier, and strips back into lists through
 * templates shared by the 16-bit and 32-bit entry points. CountTriangles and Convert walk a strip
 * with the same degenerate test, so a buffer sized by the first is filled exactly by the second.
 * Append relies on that agreement to grow an array once and write straight into it.
 */
#include "Runtime/Graphics/TriangleStrips.h"

#include <cstring>

#include "Runtime/Graphics/Stripifier.h"

namespace
{
template <class Index>
int CountTriangles(const Index* strip, int count)
{
    int triangles = 0;
    // The bound i + 2 < count gives no triangles for a strip shorter than three indices.
    for (int i = 0; i + 2 < count; ++i)
    {
        const Index a = strip[i], b = strip[i + 1], c = strip[i + 2];
        if (a != b && a != c && b != c)
            ++triangles;
    }
    return triangles;
}

// The winding follows the position i in the strip, not the number of triangles written, so skipped
// triangles still flip it. The strip 0 1 2 2 3 4 gives (0,1,2), skips two, then at i = 3 swaps
// (2,3,4) into (3,2,4).
template <class Index, class Out>
Out* Convert(const Index* strip, int count, Out* output)
{
    for (int i = 0; i + 2 < count; ++i)
    {
        const Index a = strip[i], b = strip[i + 1], c = strip[i + 2];
        if (a == b || a == c || b == c)
            continue;
        // Odd triangles of a strip run the other way round.
        if ((i & 1) == 0)
            *output++ = Out(a), *output++ = Out(b);
        else
            *output++ = Out(b), *output++ = Out(a);
        *output++ = Out(c);
    }
    return output;
}

template <class Index>
void Append(const Index* strip, int count, dynamic_array<uint32_t>& triangles)
{
    const size_t start = triangles.size();
    // This may move the array's storage, so the strip must not lie inside it, and data() is read
    // only afterwards.
    triangles.resize_uninitialized(start + 3 * size_t(CountTriangles(strip, count)));
    Convert(strip, count, triangles.data() + start);
}
} // namespace

bool Stripify(const uint32_t* indices, uint32_t count, dynamic_array<uint32_t>& output)
{
    output.clear();
    if (count < 3 || indices == nullptr)
        return false;
    // The division drops one or two left-over indices.
    Stripifier stripifier;
    if (!stripifier.Init(count / 3, nullptr, indices))
        return false;
    uint32_t stripCount = 0;
    const uint32_t* lengths = nullptr;
    const uint32_t* strip = nullptr;
    if (!stripifier.Compute(stripCount, lengths, strip) || stripCount != 1)
        return false;

    // The strip is copied while the stripifier that handed it out is still alive.
    dynamic_array<uint32_t> result(kMemTempAllocId);
    result.reserve(lengths[0]);
    result.assign(strip, strip + lengths[0]);
    output = std::move(result);
    return true;
}

int CountStripTriangles(const uint16_t* strip, int count)
{
    return CountTriangles(strip, count);
}

int CountStripTriangles32(const uint32_t* strip, int count)
{
    return CountTriangles(strip, count);
}

uint16_t* ConvertStripToTriangles(const uint16_t* strip, int count, uint16_t* output)
{
    return Convert(strip, count, output);
}

uint32_t* ConvertStripToTriangles16To32(const uint16_t* strip, int count, uint32_t* output)
{
    return Convert(strip, count, output);
}

uint32_t* ConvertStripToTriangles32(const uint32_t* strip, int count, uint32_t* output)
{
    return Convert(strip, count, output);
}

void AppendStripAsTriangles(const uint16_t* strip, int count, dynamic_array<uint32_t>& triangles)
{
    Append(strip, count, triangles);
}

void AppendStripAsTriangles32(const uint32_t* strip, int count, dynamic_array<uint32_t>& triangles)
{
    Append(strip, count, triangles);
}
