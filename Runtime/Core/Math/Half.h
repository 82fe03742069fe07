#pragma once

#include <cstdint>
#include <cstring>

// IEEE 754 binary16 to binary32. Every half value is exactly representable,
// so zeros, denormals, infinities and NaNs (payload included) keep value and
// sign.
inline float HalfToFloat(uint16_t half)
{
    const uint32_t sign = uint32_t(half & 0x8000u) << 16;
    uint32_t exponent = (half >> 10) & 0x1fu;
    uint32_t mantissa = half & 0x3ffu;
    uint32_t bits;
    if (exponent == 0x1fu)
        bits = sign | 0x7f800000u | (mantissa << 13);
    else if (exponent != 0)
        bits = sign | ((exponent + 112u) << 23) | (mantissa << 13);
    else if (mantissa == 0)
        bits = sign;
    else
    {
        // A denormal half is a normal float: shift the mantissa up until its
        // leading one reaches the implicit bit.
        exponent = 113;
        while ((mantissa & 0x400u) == 0)
        {
            mantissa <<= 1;
            --exponent;
        }
        bits = sign | (exponent << 23) | ((mantissa & 0x3ffu) << 13);
    }
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// IEEE 754 binary32 to binary16, rounded to the nearest half (ties to even):
// values beyond the half range become infinities, values below its smallest
// denormal zeros of their sign, NaNs stay NaNs.
inline uint16_t FloatToHalf(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    const uint32_t sign = (bits >> 16) & 0x8000u;
    const uint32_t exponent = (bits >> 23) & 0xffu;
    uint32_t mantissa = bits & 0x7fffffu;
    if (exponent == 0xffu)
        return uint16_t(sign | 0x7c00u | (mantissa != 0 ? 0x200u | (mantissa >> 13) : 0u));
    const int e = int(exponent) - 112;
    if (e >= 0x1f)
        return uint16_t(sign | 0x7c00u);
    uint32_t half;
    uint32_t rest, halfway;
    if (e <= 0)
    {
        if (e < -10)
            return uint16_t(sign);
        mantissa |= 0x800000u;
        const int shift = 14 - e;
        half = mantissa >> shift;
        rest = mantissa & ((1u << shift) - 1u);
        halfway = 1u << (shift - 1);
    }
    else
    {
        half = (uint32_t(e) << 10) | (mantissa >> 13);
        rest = mantissa & 0x1fffu;
        halfway = 0x1000u;
    }
    // A carry out of the mantissa moves to the next exponent, and past the
    // largest half to the infinity.
    if (rest > halfway || (rest == halfway && (half & 1u) != 0))
        ++half;
    return uint16_t(sign | half);
}
