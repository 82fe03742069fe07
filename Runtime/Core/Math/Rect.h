/*
 * Stores a rectangle as a corner and a size, compares it exactly, and hands its four floats to a
 * transfer object field by field.
 */
#pragma once

// Rectangle with (x, y) its minimum corner; same layout as the managed Rect.
struct Rectf
{
    float x, y, width, height;

    Rectf() = default;
    constexpr Rectf(float inX, float inY, float inWidth, float inHeight) : x(inX), y(inY), width(inWidth), height(inHeight) {}

    bool operator==(const Rectf& r) const { return x == r.x && y == r.y && width == r.width && height == r.height; }
    bool operator!=(const Rectf& r) const { return !(*this == r); }

    static const char* GetTypeString() { return "Rectf"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(width, "width");
        transfer.Transfer(height, "height");
    }
};

// Four floats of 4 bytes make 16; an added member or a virtual function stops the build here.
static_assert(sizeof(Rectf) == 16, "Rectf is shared with managed code by copying");
