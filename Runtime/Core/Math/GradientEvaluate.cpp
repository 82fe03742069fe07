#include "Runtime/Core/Math/Gradient.h"

namespace
{
// One byte moved towards another by f8/256; the arithmetic shift floors
// negative steps, so a falling channel never overshoots its target.
inline uint8_t LerpByte(uint8_t from, uint8_t to, int f8)
{
    return uint8_t(int(from) + ((int(to) - int(from)) * f8 >> 8));
}

// Finds the key interval holding t among count ascending 16-bit times and
// returns the fraction (0..256) of the way from key i-1 to key i, or -1 when
// there is no interval (fewer than two keys).
int FindInterval(const uint16_t* times, int count, uint32_t& t, int& i)
{
    if (count < 2)
        return -1;
    if (t < times[0])
        t = times[0];
    if (t > times[count - 1])
        t = times[count - 1];
    for (i = 1; i < count; ++i)
    {
        if (times[i] >= t)
        {
            uint32_t span = uint32_t(times[i]) - times[i - 1];
            if (span == 0)
                span = 1;
            uint32_t f = ((t - times[i - 1]) << 16) / span;
            return int(f >> 8);
        }
    }
    return -1;
}
}

namespace Gradient
{
void Evaluate(ColorRGBA32& out, const GradientNEW& gradient, float time)
{
    // The only float step; everything after is 16-bit fixed point so that
    // particles can evaluate per particle.
    float clamped = time > 0.0f ? time : 0.0f; // NaN fails the test and becomes 0
    uint32_t t = clamped > 1.0f ? 65535u : uint32_t(clamped * 65535.0f + 0.5f);

    ColorRGBA32 result(255, 255, 255, 255);

    uint16_t colorTimes[GradientNEW::kMaxKeys];
    uint16_t alphaTimes[GradientNEW::kMaxKeys];
    for (int k = 0; k < GradientNEW::kMaxKeys; ++k)
    {
        colorTimes[k] = gradient.GetColorTime(k);
        alphaTimes[k] = gradient.GetAlphaTime(k);
    }

    int i = 0;
    uint32_t tc = t;
    int f8 = FindInterval(colorTimes, gradient.GetNumColorKeys(), tc, i);
    if (f8 >= 0)
    {
        const ColorRGBA32& a = gradient.GetKey(i - 1);
        const ColorRGBA32& b = gradient.GetKey(i);
        result = ColorRGBA32(LerpByte(a.r, b.r, f8), LerpByte(a.g, b.g, f8), LerpByte(a.b, b.b, f8),
                             LerpByte(a.a, b.a, f8));
    }

    uint32_t ta = t;
    f8 = FindInterval(alphaTimes, gradient.GetNumAlphaKeys(), ta, i);
    if (f8 >= 0)
        result.a = LerpByte(gradient.GetKey(i - 1).a, gradient.GetKey(i).a, f8);

    out = result;
}
}
