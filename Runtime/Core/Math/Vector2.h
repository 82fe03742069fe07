/*
 * Holds two floats with exact comparison and basic arithmetic, each operator returning a new
 * value, and passes them by name to a transfer object.
 */
#pragma once

// Two-component float vector; same layout as the managed Vector2.
struct Vector2f
{
    float x, y;

    // Vector2f v; leaves both fields indeterminate, while Vector2f{} sets them to zero.
    Vector2f() = default;
    constexpr Vector2f(float inX, float inY) : x(inX), y(inY) {}

    // i must be 0 or 1; it steps from x to the next member, so y has to stay directly behind x.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    bool operator==(const Vector2f& v) const { return x == v.x && y == v.y; }
    bool operator!=(const Vector2f& v) const { return !(*this == v); }

    Vector2f operator+(const Vector2f& v) const { return Vector2f(x + v.x, y + v.y); }
    Vector2f operator-(const Vector2f& v) const { return Vector2f(x - v.x, y - v.y); }
    Vector2f operator-() const { return Vector2f(-x, -y); }
    Vector2f operator*(float s) const { return Vector2f(x * s, y * s); }

    static const char* GetTypeString() { return "Vector2f"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Small vectors are written on one line in text forms.
        transfer.AddMetaFlag(0x200000);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
    }
};

static_assert(sizeof(Vector2f) == 8, "Vector2f is shared with managed code by copying");
