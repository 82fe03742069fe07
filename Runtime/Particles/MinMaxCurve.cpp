/*
 * Gives a particle parameter, float or colour, its value at a normalized time and a random weight.
 * Float curves with few keys become pairs of cubics through HermiteSegment and BuildPolynomial.
 * The setters rebuild these and keep the outcome in isOptimized, by which Evaluate chooses between
 * the cubics and the curves. A direct change to a curve or the scalar therefore needs another
 * rebuild before evaluation. Colours are blended in 8-bit integer arithmetic.
 */
#include "Runtime/Particles/MinMaxCurve.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
const float kInfinity = std::numeric_limits<float>::infinity();

// Keys at exactly 0 and 1 let the curve pass QualifiesForTwoSegments, so a constant gets a
// polynomial form too.
AnimationCurve ConstantCurve(float value)
{
    AnimationCurve curve;
    curve.AddKey(Keyframe(0.0f, value));
    curve.AddKey(Keyframe(1.0f, value));
    curve.SetStoredInfinity(2, 2);
    return curve;
}

float FirstKeyValue(const AnimationCurve& curve)
{
    return curve.GetKeyCount() > 0 ? curve.GetKey(0).value : 0.0f;
}

float EvaluateCubic(const float c[4], float u)
{
    return ((c[0] * u + c[1]) * u + c[2]) * u + c[3];
}

bool QualifiesForTwoSegments(const AnimationCurve& curve)
{
    const int count = curve.GetKeyCount();
    if (count > 3)
        return false;
    if (count < 2)
        return true;
    return std::fabs(curve.GetKey(0).time) <= 0.0001f && std::fabs(curve.GetKey(count - 1).time - 1.0f) <= 0.0001f;
}

// 8-bit channel blend; the shift of a negative product rounds toward minus
// infinity.
uint8_t BlendChannel(int a, int c, int b)
{
    // Blending 0 towards 255 with b 255 gives 65025 >> 8 = 254, while 255 towards 0 gives -65025
    // >> 8 = -255 and so exactly 0.
    return uint8_t(a + (((c - a) * b) >> 8));
}
} // namespace

void TwoSegmentPolynomial::Clear()
{
    std::memset(segments, 0, sizeof(segments));
    splitTime = 1.0f;
    integralAtSplit = 0.0f;
}

// The stored cubic leaves out a factor u: the integral of each segment is u times its new cubic,
// and EvaluateIntegral multiplies the factor back in. IntegratedTwice leaves out u * u in the same
// way.
TwoSegmentPolynomial TwoSegmentPolynomial::IntegratedOnce() const
{
    TwoSegmentPolynomial out = *this;
    for (int s = 0; s < 2; ++s)
    {
        out.segments[s][0] = segments[s][0] / 4.0f;
        out.segments[s][1] = segments[s][1] / 3.0f;
        out.segments[s][2] = segments[s][2] / 2.0f;
        out.segments[s][3] = segments[s][3];
    }
    out.integralAtSplit = 0.0f;
    return out;
}

TwoSegmentPolynomial TwoSegmentPolynomial::IntegratedTwice() const
{
    TwoSegmentPolynomial out = *this;
    for (int s = 0; s < 2; ++s)
    {
        out.segments[s][0] = segments[s][0] / 20.0f;
        out.segments[s][1] = segments[s][1] / 12.0f;
        out.segments[s][2] = segments[s][2] / 6.0f;
        out.segments[s][3] = segments[s][3] / 2.0f;
    }
    // The first integral reached at the split goes on accumulating over the second segment. For a
    // constant 1 split at 0.5 it is 0.5, and the double integral at t = 1 is 0.125 + 0.125 + 0.5 *
    // 0.5 = 0.5.
    out.integralAtSplit = IntegratedOnce().EvaluateIntegral(splitTime);
    return out;
}

float TwoSegmentPolynomial::EvaluateIntegral(float t) const
{
    const float u0 = std::min(t, splitTime);
    const float u1 = std::max(0.0f, t - splitTime);
    return u0 * EvaluateCubic(segments[0], u0) + u1 * EvaluateCubic(segments[1], u1);
}

float TwoSegmentPolynomial::EvaluateDoubleIntegral(float t) const
{
    const float u0 = std::min(t, splitTime);
    const float u1 = std::max(0.0f, t - splitTime);
    return u0 * u0 * EvaluateCubic(segments[0], u0) + u1 * u1 * EvaluateCubic(segments[1], u1) + integralAtSplit * u1;
}

void HermiteSegment(const Keyframe& lhs, const Keyframe& rhs, float coefficients[4])
{
    // The lower limit keeps keys at the same time from dividing by zero. Keys (0, 0) and (1, 1)
    // with flat slopes give -2, 3, 0, 0, which is 0.5 at u = 0.5.
    const float dx = std::max(rhs.time - lhs.time, 0.0001f);
    const float dy = rhs.value - lhs.value;
    const float m1 = lhs.outSlope * dx;
    const float m2 = rhs.inSlope * dx;
    coefficients[0] = (m1 + m2 - 2.0f * dy) / (dx * dx * dx);
    coefficients[1] = (3.0f * dy - 2.0f * m1 - m2) / (dx * dx);
    coefficients[2] = lhs.outSlope;
    coefficients[3] = lhs.value;
    // A stepped segment holds the first key's value.
    if (lhs.outSlope == kInfinity || rhs.inSlope == kInfinity)
    {
        // The infinite slope has already left infinities or NaNs in the coefficients above, so all
        // four are replaced.
        coefficients[0] = coefficients[1] = coefficients[2] = 0.0f;
        coefficients[3] = lhs.value;
    }
}

MinMaxCurve::MinMaxCurve()
    : scalar(1.0f), minMaxState(kStateScalar), isOptimized(false), maxCurve(ConstantCurve(1.0f)),
      minCurve(ConstantCurve(0.0f))
{
    isOptimized = BuildOptimized();
}

// The form is cleared before the test, so a refused curve leaves one that evaluates to 0; check
// the result before using it.
bool MinMaxCurve::BuildPolynomial(const AnimationCurve& curve, float scale, TwoSegmentPolynomial& out)
{
    out.Clear();
    const bool qualifies = QualifiesForTwoSegments(curve);
    if (!qualifies)
        return false;
    const int count = curve.GetKeyCount();
    if (count == 0)
        return true;
    if (count == 1)
    {
        out.segments[0][3] = out.segments[1][3] = scale * curve.GetKey(0).value;
        return true;
    }
    HermiteSegment(curve.GetKey(0), curve.GetKey(1), out.segments[0]);
    if (count == 3)
    {
        HermiteSegment(curve.GetKey(1), curve.GetKey(2), out.segments[1]);
        out.splitTime = curve.GetKey(1).time;
    }
    else
        std::memcpy(out.segments[1], out.segments[0], sizeof(out.segments[0]));
    // The scale goes into the coefficients, so users of the polynomials must not multiply by the
    // scalar again, unlike users of the curves.
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 4; ++i)
            out.segments[s][i] *= scale;
    return true;
}

bool MinMaxCurve::BuildOptimized(float newScalar, int state)
{
    scalar = newScalar;
    const bool maxOk = BuildPolynomial(maxCurve, newScalar, maxPolynomial);
    const bool twoCurves = state == kStateRandomBetweenCurves || state == kStateRandomBetweenScalars;
    // With a single curve both forms come from maxCurve, so blending them gives the same value,
    // apart from rounding, whatever r is.
    const bool minOk = BuildPolynomial(twoCurves ? minCurve : maxCurve, newScalar, minPolynomial);
    return maxOk && minOk;
}

float MinMaxCurve::Evaluate(float t, float r) const
{
    switch (minMaxState)
    {
    case kStateRandomBetweenScalars:
        // r weights the maximum: constants 2 and 6 with r 0.25 give 0.75 * 2 + 0.25 * 6 = 3.
        return (1.0f - r) * GetMinConstant() + r * GetMaxConstant();
    case kStateScalar:
        return scalar;
    default:
        break;
    }
    if (isOptimized)
    {
        const float high = maxPolynomial.Evaluate(t);
        const float low = minPolynomial.Evaluate(t);
        return (1.0f - r) * low + r * high;
    }
    const float v = maxCurve.Evaluate(t) * scalar;
    if (minMaxState == kStateRandomBetweenCurves)
        return r * v + (1.0f - r) * minCurve.Evaluate(t) * scalar;
    return v;
}

float MinMaxCurve::GetMinConstant() const
{
    return scalar * FirstKeyValue(minCurve);
}

float MinMaxCurve::GetMaxConstant() const
{
    return scalar * FirstKeyValue(maxCurve);
}

void MinMaxCurve::SetScalar(float value)
{
    minMaxState = kStateScalar;
    isOptimized = BuildOptimized(value, minMaxState);
}

void MinMaxCurve::SetRandomConstants(float low, float high)
{
    minMaxState = kStateRandomBetweenScalars;
    maxCurve = ConstantCurve(high);
    minCurve = ConstantCurve(low);
    // The scalar returns to 1 because GetMinConstant and GetMaxConstant multiply the stored keys
    // by it.
    isOptimized = BuildOptimized(1.0f, minMaxState);
}

void MinMaxCurve::SetCurves(int state, float newScalar, const AnimationCurve& max, const AnimationCurve& min)
{
    minMaxState = int16_t(state);
    maxCurve = max;
    minCurve = min;
    isOptimized = BuildOptimized(newScalar, state);
}

void WidenByCurveRange(const AnimationCurve& curve, float& low, float& high)
{
    const int count = curve.GetKeyCount();
    if (count == 0)
        return;
    auto include = [&](float v) {
        low = std::min(low, v);
        high = std::max(high, v);
    };
    include(curve.GetKey(0).value);
    for (int i = 0; i + 1 < count; ++i)
    {
        const Keyframe& lhs = curve.GetKey(i);
        const Keyframe& rhs = curve.GetKey(i + 1);
        float c[4];
        HermiteSegment(lhs, rhs, c);
        const float length = rhs.time - lhs.time;
        // Extremes where the derivative 3a u^2 + 2b u + c vanishes.
        const float a3 = 3.0f * c[0];
        const float b2 = 2.0f * c[1];
        float roots[2];
        int rootCount = 0;
        if (std::fabs(a3) < 0.00001f)
        {
            // The derivative is linear here. For u - u^2, b2 is -2 and c[2] is 1, so the root is
            // 0.5 and the extreme 0.25. If b2 is tiny too, the slope is nearly constant and the
            // ends suffice.
            if (std::fabs(b2) > 0.00001f)
                roots[rootCount++] = -c[2] / b2;
        }
        else
        {
            const float discriminant = b2 * b2 - 4.0f * a3 * c[2];
            if (discriminant >= 0.0f)
            {
                const float root = std::sqrt(discriminant);
                roots[rootCount++] = (root - b2) / (2.0f * a3);
                roots[rootCount++] = (-root - b2) / (2.0f * a3);
            }
        }
        // Roots outside the segment belong to the cubic's extension and would widen the range
        // needlessly; the end itself is added below.
        for (int k = 0; k < rootCount; ++k)
            if (roots[k] >= 0.0f && roots[k] < length)
                include(EvaluateCubic(c, roots[k]));
        include(EvaluateCubic(c, length));
    }
}

std::pair<float, float> MinMaxCurve::GetRange() const
{
    float low = kInfinity;
    float high = -kInfinity;
    WidenByCurveRange(maxCurve, low, high);
    if (minMaxState == kStateRandomBetweenCurves || minMaxState == kStateRandomBetweenScalars)
        WidenByCurveRange(minCurve, low, high);
    // A negative scalar reverses the bounds: 1 and 3 times -2 become -2 and -6, and the swap puts
    // the lower first again.
    low *= scalar;
    high *= scalar;
    if (scalar < 0.0f)
        std::swap(low, high);
    return {low, high};
}

MinMaxGradient::MinMaxGradient()
    : minColor(255, 255, 255, 255), maxColor(255, 255, 255, 255), minMaxState(kStateColor)
{
}

ColorRGBA32 BlendColors(const ColorRGBA32& a, const ColorRGBA32& c, int b)
{
    return ColorRGBA32(BlendChannel(a.r, c.r, b), BlendChannel(a.g, c.g, b), BlendChannel(a.b, c.b, b),
                       BlendChannel(a.a, c.a, b));
}

ColorRGBA32 MinMaxGradient::Evaluate(float t, int b) const
{
    switch (minMaxState)
    {
    case kStateColor:
        return maxColor;
    case kStateGradient:
    {
        ColorRGBA32 color;
        Gradient::Evaluate(color, maxGradient, t);
        return color;
    }
    case kStateRandomBetweenColors:
        return BlendColors(minColor, maxColor, b);
    default:
    {
        ColorRGBA32 a, c;
        Gradient::Evaluate(a, minGradient, t);
        Gradient::Evaluate(c, maxGradient, t);
        return BlendColors(a, c, b);
    }
    }
}

void MinMaxGradient::BuildOptimized(GradientLookup out[2]) const
{
    BuildGradientLookup(maxGradient, out[0]);
    if (minMaxState == kStateRandomBetweenGradients)
        BuildGradientLookup(minGradient, out[1]);
}

ColorRGBA32 EvaluateGradientLookup(const GradientLookup& lookup, float t)
{
    if (lookup.count < 2)
        return ColorRGBA32(255, 255, 255, 255);
    int32_t time;
    // Written as a negation so that NaN also becomes time 0 instead of reaching the integer cast.
    if (!(t > 0.0f))
        time = 0;
    else if (t > 1.0f)
        time = 65535;
    else
        time = int32_t(t * 65535.0f + 0.5f);
    // Needs the lookup times in ascending order. Before the first key and after the last, the end
    // colour is held.
    time = std::clamp(time, lookup.times[0], lookup.times[lookup.count - 1]);
    int j = 1;
    while (j < lookup.count - 1 && lookup.times[j] < time)
        ++j;
    // The product is taken in 64 bits so that it cannot overflow before the shift. f is a weight
    // in 256ths: 128 turns channels 100 and 200 into 150.
    const int32_t f = int32_t((int64_t(time - lookup.times[j - 1]) * lookup.segmentScales[j]) >> 16);
    const ColorRGBA32& a = lookup.colors[j - 1];
    const ColorRGBA32& c = lookup.colors[j];
    auto channel = [f](int x, int y) { return uint8_t(x + (((y - x) * f) >> 8)); };
    return ColorRGBA32(channel(a.r, c.r), channel(a.g, c.g), channel(a.b, c.b), channel(a.a, c.a));
}
