/*
 * Holds four floats with indexing and exact comparison, but no arithmetic, and passes them by name
 * to a transfer object.
 */
#pragma once

// Four-component float vector; same layout as the managed Vector4.
struct Vector4f
{
    float x, y, z, w;

    Vector4f() = default;
    constexpr Vector4f(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

    // i must be 0 to 3; it steps from x through the members in declaration order.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    bool operator==(const Vector4f& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
    bool operator!=(const Vector4f& v) const { return !(*this == v); }

    static const char* GetTypeString() { return "Vector4f"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The same flag that the two- and three-component vectors set.
        transfer.AddMetaFlag(0x200000);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }
};

static_assert(sizeof(Vector4f) == 16, "Vector4f is shared with managed code by copying");
