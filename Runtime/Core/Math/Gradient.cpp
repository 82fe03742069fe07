/*
 * Fills and repairs a compact gradient and flattens it into a lookup table. The setters convert
 * float keys to bytes and 16-bit times, then sort each kind by its own times, moving only the
 * channels that kind owns in the shared slots. A kind left with fewer than two keys is completed
 * to a constant pair, which the repair after a transfer does too. The table builder relies on
 * those counts: it merges both time lists and samples the gradient at each distinct time.
 */
#include "Runtime/Core/Math/Gradient.h"

#include <utility>

#include "Runtime/Core/Log.h"

namespace
{
// Also maps NaN to 0.
inline float Clamp01(float v)
{
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

inline uint8_t ToByte(float v)
{
    // Adding 0.5 makes the truncating cast round to nearest: 0.5 becomes 127.5 + 0.5 = 128.
    // Clamping first keeps the result within a byte.
    return uint8_t(Clamp01(v) * 255.0f + 0.5f);
}

inline uint16_t ToFixedTime(float t)
{
    return uint16_t(Clamp01(t) * 65535.0f + 0.5f);
}

// Stepping sort: stable, and cheap for the handful of keys there are.
template<class Swap>
void SortByTime(uint16_t* times, int count, Swap swapSlots)
{
    int i = 0;
    while (i + 1 < count)
    {
        // The strict comparison leaves equal times in place; swapping them would also loop
        // forever.
        if (times[i] > times[i + 1])
        {
            std::swap(times[i], times[i + 1]);
            swapSlots(i, i + 1);
            // The smaller time just moved down may still be below its new predecessor, so step
            // back and compare again.
            i = i == 0 ? i + 1 : i - 1;
        }
        else
            ++i;
    }
}
}

GradientNEW::GradientNEW()
{
    for (int i = 0; i < kMaxKeys; ++i)
    {
        m_Keys[i] = i < 2 ? ColorRGBA32(255, 255, 255, 255) : ColorRGBA32(0, 0, 0, 0);
        m_ColorTimes[i] = 0;
        m_AlphaTimes[i] = 0;
    }
    m_ColorTimes[1] = 65535;
    m_AlphaTimes[1] = 65535;
    m_NumColorKeys = 2;
    m_NumAlphaKeys = 2;
}

// Spreads slot 0's colour over the whole axis. With no keys given, that is whatever colour slot 0
// already held. Alpha is left alone because it belongs to the alpha keys.
void GradientNEW::CompleteColorKeys()
{
    m_NumColorKeys = 2;
    m_Keys[1].r = m_Keys[0].r;
    m_Keys[1].g = m_Keys[0].g;
    m_Keys[1].b = m_Keys[0].b;
    m_ColorTimes[0] = 0;
    m_ColorTimes[1] = 65535;
}

void GradientNEW::CompleteAlphaKeys()
{
    m_NumAlphaKeys = 2;
    m_Keys[1].a = m_Keys[0].a;
    m_AlphaTimes[0] = 0;
    m_AlphaTimes[1] = 65535;
}

void GradientNEW::SetColorKeys(const GradientColorKey* keys, int count)
{
    int n = count < 0 ? 0 : (count > kMaxKeys ? kMaxKeys : count);
    for (int i = 0; i < n; ++i)
    {
        m_Keys[i].r = ToByte(keys[i].color.r);
        m_Keys[i].g = ToByte(keys[i].color.g);
        m_Keys[i].b = ToByte(keys[i].color.b);
        m_ColorTimes[i] = ToFixedTime(keys[i].time);
    }
    m_NumColorKeys = uint8_t(n);
    if (n >= 2)
    {
        // Swaps r, g and b but not a, since whole-slot swaps would detach alpha keys from their
        // times.
        SortByTime(m_ColorTimes, n, [this](int a, int b) {
            std::swap(m_Keys[a].r, m_Keys[b].r);
            std::swap(m_Keys[a].g, m_Keys[b].g);
            std::swap(m_Keys[a].b, m_Keys[b].b);
        });
    }
    else
        CompleteColorKeys();
}

void GradientNEW::SetAlphaKeys(const GradientAlphaKey* keys, int count)
{
    int n = count < 0 ? 0 : (count > kMaxKeys ? kMaxKeys : count);
    for (int i = 0; i < n; ++i)
    {
        m_Keys[i].a = ToByte(keys[i].alpha);
        m_AlphaTimes[i] = ToFixedTime(keys[i].time);
    }
    m_NumAlphaKeys = uint8_t(n);
    if (n >= 2)
        SortByTime(m_AlphaTimes, n, [this](int a, int b) { std::swap(m_Keys[a].a, m_Keys[b].a); });
    else
        CompleteAlphaKeys();
}

void GradientNEW::SetKeys(const GradientColorKey* colorKeys, int colorCount, const GradientAlphaKey* alphaKeys, int alphaCount)
{
    SetColorKeys(colorKeys, colorCount);
    SetAlphaKeys(alphaKeys, alphaCount);
}

void GradientNEW::RepairKeyCounts()
{
    if (m_NumColorKeys < 2)
        CompleteColorKeys();
    if (m_NumAlphaKeys < 2)
        CompleteAlphaKeys();
    // Only 8 slots exist: a larger stored count would make every reader of
    // the keys run past them.
    if (m_NumColorKeys > kMaxKeys)
    {
        ErrorStringMsg("Gradient has %d color keys, only %d are used", int(m_NumColorKeys), int(kMaxKeys));
        m_NumColorKeys = kMaxKeys;
    }
    if (m_NumAlphaKeys > kMaxKeys)
    {
        ErrorStringMsg("Gradient has %d alpha keys, only %d are used", int(m_NumAlphaKeys), int(kMaxKeys));
        m_NumAlphaKeys = kMaxKeys;
    }
}

void BuildGradientLookup(const GradientNEW& gradient, GradientLookup& out)
{
    int32_t times[2 * GradientNEW::kMaxKeys];
    int n = 0;
    for (int i = 0; i < gradient.GetNumColorKeys(); ++i)
        times[n++] = gradient.GetColorTime(i);
    for (int i = 0; i < gradient.GetNumAlphaKeys(); ++i)
        times[n++] = gradient.GetAlphaTime(i);

    for (int i = 0; i < n - 1; ++i)
    {
        int j = i + 1;
        while (j < n)
        {
            // The last entry fills the hole and j stays put, so the moved entry is compared too.
            // Default keys give 0, 65535, 0, 65535, which shrinks to 0, 65535. This can break the
            // order, hence the sort afterwards.
            if (times[j] == times[i])
                times[j] = times[--n];
            else
                ++j;
        }
    }

    int i = 0;
    while (i + 1 < n)
    {
        if (times[i] > times[i + 1])
        {
            std::swap(times[i], times[i + 1]);
            i = i == 0 ? i + 1 : i - 1;
        }
        else
            ++i;
    }

    for (int k = 0; k < n; ++k)
    {
        out.times[k] = times[k];
        // Evaluate rounds this quotient back to the same 16-bit time, so the sample falls exactly
        // on the key time.
        Gradient::Evaluate(out.colors[k], gradient, float(times[k]) / 65535.0f);
    }
    out.count = n;
    for (int k = 0; k + 1 < n; ++k)
    {
        uint32_t d = uint32_t(times[k + 1] - times[k]);
        if (d == 0)
            d = 1;
        // A reciprocal in 2^24 fixed point. The full axis, d = 65535, gives 256 + 1 = 257.
        out.segmentScales[k + 1] = int32_t(16777216u / d + 1u);
    }
}
