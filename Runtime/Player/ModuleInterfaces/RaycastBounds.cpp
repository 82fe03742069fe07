/*
 * Gathers the bounds of ray segments and tests a min/max box against a list of boxes, stopping at
 * the first overlap.
 */
#include "Runtime/Player/ModuleInterfaces/IRaycast.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Centre-extents overlap on all three axes, touching included.
bool BoxesOverlap(const AABB& a, const AABB& b)
{
    // One separated axis settles it: centres 5 apart with extents 2 and 2 miss, since 5 > 4.
    for (int axis = 0; axis < 3; ++axis)
    {
        if (std::fabs(a.m_Center[axis] - b.m_Center[axis]) > a.m_Extent[axis] + b.m_Extent[axis])
            return false;
    }
    return true;
}
} // namespace

void BoundsOfSegments(const IRaycast::Segment* segments, size_t count, Vector3f& outMin, Vector3f& outMax)
{
    // The inverted start lets the first segment set both corners; a count of zero leaves it as it
    // is.
    const float infinity = std::numeric_limits<float>::infinity();
    outMin = Vector3f(infinity, infinity, infinity);
    outMax = Vector3f(-infinity, -infinity, -infinity);
    for (size_t i = 0; i < count; ++i)
    {
        outMin = Min(outMin, Min(segments[i].start, segments[i].end));
        outMax = Max(outMax, Max(segments[i].start, segments[i].end));
    }
}

bool MinMaxBoxIntersectsAny(const Vector3f& min, const Vector3f& max, const AABB* boxes, int count)
{
    // The absolute values keep extents positive when corners are swapped.
    Vector3f difference = max - min;
    AABB box((min + max) * 0.5f,
             Vector3f(std::fabs(difference.x), std::fabs(difference.y), std::fabs(difference.z)) * 0.5f);
    for (int i = 0; i < count; ++i)
    {
        if (BoxesOverlap(box, boxes[i]))
            return true;
    }
    return false;
}
