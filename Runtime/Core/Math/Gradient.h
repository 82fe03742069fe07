#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Color.h"

// Key records as scripts hand them over (same layout as the managed
// GradientColorKey and GradientAlphaKey).
struct GradientColorKey
{
    ColorRGBAf color;
    float time;
};

struct GradientAlphaKey
{
    float alpha;
    float time;
};

static_assert(sizeof(GradientColorKey) == 20, "copied from managed arrays");
static_assert(sizeof(GradientAlphaKey) == 8, "copied from managed arrays");

// Compact colour gradient: up to 8 colour keys and 8 alpha keys on a 0..1
// time axis, times in 16-bit fixed point (time * 65535). Slot i holds colour
// key i in r, g, b and alpha key i in a; the two key sets are otherwise
// independent. Always 2 to 8 keys of each kind, times ascending.
class GradientNEW
{
public:
    enum { kMaxKeys = 8 };

    // Two white, opaque keys of each kind at times 0 and 1.
    GradientNEW();

    // At most 8 keys are read; channels and times are clamped to 0..1 and
    // the keys sorted by time (equal times keep their order). With fewer than
    // two keys the gradient is completed to two equal keys at 0 and 1.
    void SetColorKeys(const GradientColorKey* keys, int count);
    void SetAlphaKeys(const GradientAlphaKey* keys, int count);
    void SetKeys(const GradientColorKey* colorKeys, int colorCount, const GradientAlphaKey* alphaKeys, int alphaCount);

    const ColorRGBA32& GetKey(int slot) const { return m_Keys[slot]; }
    uint16_t GetColorTime(int slot) const { return m_ColorTimes[slot]; }
    uint16_t GetAlphaTime(int slot) const { return m_AlphaTimes[slot]; }
    int GetNumColorKeys() const { return m_NumColorKeys; }
    int GetNumAlphaKeys() const { return m_NumAlphaKeys; }

    static const char* GetTypeString() { return "GradientNEW"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kKeyNames[kMaxKeys] = { "key0", "key1", "key2", "key3", "key4", "key5", "key6", "key7" };
        static const char* const kColorTimeNames[kMaxKeys] = { "ctime0", "ctime1", "ctime2", "ctime3", "ctime4", "ctime5", "ctime6", "ctime7" };
        static const char* const kAlphaTimeNames[kMaxKeys] = { "atime0", "atime1", "atime2", "atime3", "atime4", "atime5", "atime6", "atime7" };
        for (int i = 0; i < kMaxKeys; ++i)
            transfer.Transfer(m_Keys[i], kKeyNames[i], 1);
        for (int i = 0; i < kMaxKeys; ++i)
            transfer.Transfer(m_ColorTimes[i], kColorTimeNames[i], 1);
        for (int i = 0; i < kMaxKeys; ++i)
            transfer.Transfer(m_AlphaTimes[i], kAlphaTimeNames[i], 1);
        transfer.Transfer(m_NumColorKeys, "m_NumColorKeys", 1);
        transfer.Transfer(m_NumAlphaKeys, "m_NumAlphaKeys", 1);
        transfer.Align();
        // Stored data may break the key-count rules; a written gradient
        // always keeps them, so this changes nothing there.
        RepairKeyCounts();
    }

private:
    void RepairKeyCounts();
    void CompleteColorKeys();
    void CompleteAlphaKeys();

    ColorRGBA32 m_Keys[kMaxKeys];
    uint16_t m_ColorTimes[kMaxKeys];
    uint16_t m_AlphaTimes[kMaxKeys];
    uint8_t m_NumColorKeys;
    uint8_t m_NumAlphaKeys;
};

// Precomputed form for evaluating a gradient many times: the distinct key
// times of both kinds, ascending, with the gradient's colour at each.
struct GradientLookup
{
    ColorRGBA32 colors[16];
    int32_t times[16];
    // Entry k + 1 is 2^24 / (times[k + 1] - times[k]) + 1; entry 0 is unused.
    int32_t segmentScales[16];
    int32_t count;
};

void BuildGradientLookup(const GradientNEW& gradient, GradientLookup& out);

namespace Gradient
{
// The colour at a time in 0..1 (clamped; NaN counts as 0). Integer
// arithmetic only after the one conversion of the time.
void Evaluate(ColorRGBA32& out, const GradientNEW& gradient, float time);
}
