#include "Runtime/Core/Image/RectInt.h"

#include <algorithm>

int IntersectRects(RectInt& out, const RectInt& a, const RectInt& b)
{
    // Edges in 64 bits: a rectangle near the end of the int32 range must not
    // wrap around to the other side.
    const int64_t aRight = (int64_t)a.x + a.width - 1, aTop = (int64_t)a.y + a.height - 1;
    const int64_t bRight = (int64_t)b.x + b.width - 1, bTop = (int64_t)b.y + b.height - 1;
    if (aRight < b.x || aTop < b.y || a.x > bRight || a.y > bTop)
        return 0;
    out.x = std::max(a.x, b.x);
    out.y = std::max(a.y, b.y);
    const int64_t right = std::min(aRight, bRight);
    const int64_t top = std::min(aTop, bTop);
    if (out.x > right || out.y > top)
        return 0;
    out.width = (int32_t)(right - out.x + 1);
    out.height = (int32_t)(top - out.y + 1);
    return 1;
}
