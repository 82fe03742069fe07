#pragma once

#include <cstdint>

// Covers the columns x .. x + width - 1 and the rows y .. y + height - 1.
struct RectInt
{
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;

    RectInt() : x(0), y(0), width(0), height(0) {}
    RectInt(int32_t x_, int32_t y_, int32_t width_, int32_t height_) : x(x_), y(y_), width(width_), height(height_) {}
};

// 1 with the overlap in out, or 0 when the rectangles do not overlap (out is
// then not to be used).
int IntersectRects(RectInt& out, const RectInt& a, const RectInt& b);
