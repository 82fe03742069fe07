/*
 * Turns keyed curves into piecewise cubics and integrates them in closed form, so the integral at
 * an age costs one polynomial instead of many steps. Build fills in raw coefficients; then one of
 * IntegrateOnce or IntegrateTwice rewrites them in place, and after that just the matching
 * evaluate and range methods fit the stored values. The free range functions do this on local
 * copies, or use the two-segment forms when the parameter is optimized. First-integral ranges come
 * from the derivative's roots through SolveCubic, second-integral ranges from samples.
 */
#include "Runtime/Particles/PolynomialCurve.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Particles/MinMaxCurve.h"

namespace
{
const float kCurveInfinity = std::numeric_limits<float>::infinity();

// minCurve counts in both random states, including the one named for scalars; in the other states
// it is ignored.
bool UsesTwoCurves(const MinMaxCurve& curve)
{
    return curve.minMaxState == MinMaxCurve::kStateRandomBetweenCurves ||
           curve.minMaxState == MinMaxCurve::kStateRandomBetweenScalars;
}

// Returns the number of roots written; a double root is written twice. A near-zero a falls back to
// the linear equation, which keeps the division by 2a finite. x^2 - 3x + 2 has discriminant 1 and
// gives 2, then 1.
int SolveQuadratic(float a, float b, float c, float* roots)
{
    if (std::fabs(a) < 0.00001f)
    {
        if (std::fabs(b) > 0.00001f)
        {
            roots[0] = -c / b;
            return 1;
        }
        return 0;
    }
    const float discriminant = b * b - 4.0f * a * c;
    if (discriminant < 0.0f)
        return 0;
    const float root = std::sqrt(discriminant);
    roots[0] = (root - b) / (2.0f * a);
    roots[1] = (-b - root) / (2.0f * a);
    return 2;
}

double SignedCubeRoot(double x)
{
    return x < 0.0 ? -std::cbrt(-x) : std::cbrt(x);
}

// A NaN leaves the range as it was, since both comparisons with it fail.
void Include(std::pair<float, float>& range, float v)
{
    range.first = std::min(range.first, v);
    range.second = std::max(range.second, v);
}

// The range of an integral whose segments (already integrated: value
// u (d' + u (c' + u (b' + u a'))) plus the start value) run over [start, end).
template <class ValueAt>
void WidenBySegment(std::pair<float, float>& range, const float c[4], float start, float end, ValueAt valueAt)
{
    // Derivative of the integral: 4a' u^3 + 3b' u^2 + 2c' u + d'.
    float roots[3];
    // The factors 4, 3 and 2 undo the division done by the integration. For c = {0, 0, -1, 1} the
    // derivative is 1 - 2u, its root 0.5, and the integral turns there at 0.25.
    const int count = SolveCubic(4.0f * c[0], 3.0f * c[1], 2.0f * c[2], c[3], roots);
    for (int k = 0; k < count; ++k)
    {
        // Roots count from the segment's start and belong to the unbounded cubic, so those outside
        // the segment are dropped. The start value needs no test: it is the previous segment's
        // end, or the initial 0.
        const float time = start + roots[k];
        if (time >= start && time < end)
            Include(range, valueAt(time));
    }
    Include(range, valueAt(end));
}

std::pair<float, float> TwoSegmentIntegralRange(const TwoSegmentPolynomial& form)
{
    const TwoSegmentPolynomial integral = form.IntegratedOnce();
    // The integral starts at 0 at birth, which the bounds must hold too.
    std::pair<float, float> range(0.0f, 0.0f);
    auto valueAt = [&](float t) { return integral.EvaluateIntegral(t); };
    WidenBySegment(range, integral.segments[0], 0.0f, integral.splitTime, valueAt);
    WidenBySegment(range, integral.segments[1], integral.splitTime, 1.0f, valueAt);
    return range;
}

template <class Evaluate>
std::pair<float, float> SampledRange(Evaluate evaluate)
{
    // The inverted range makes the first sample set both ends. Samples lie at 0.05, 0.10 and so on
    // up to 1.
    std::pair<float, float> range(kCurveInfinity, -kCurveInfinity);
    for (int i = 1; i <= 20; ++i)
        Include(range, evaluate(float(i) * 0.05f));
    return range;
}

std::pair<float, float> Union(const std::pair<float, float>& a, const std::pair<float, float>& b)
{
    return {std::min(a.first, b.first), std::max(a.second, b.second)};
}
} // namespace

bool PolynomialCurve::Qualifies(const AnimationCurve& curve)
{
    const int count = curve.GetKeyCount();
    if (count == 0)
        return true;
    // Keys at 0.2 and 0.8 give three segments: a flat lead-in, the cubic and a flat tail. Build
    // makes the same exact comparisons with 0 and 1, which is what keeps its index inside the
    // arrays.
    int segments = count - 1;
    if (curve.GetKey(0).time != 0.0f)
        ++segments;
    if (curve.GetKey(count - 1).time != 1.0f)
        ++segments;
    return segments <= kMaxSegments;
}

bool PolynomialCurve::Qualifies(const MinMaxCurve& curve)
{
    if (UsesTwoCurves(curve))
        return Qualifies(curve.maxCurve) && Qualifies(curve.minCurve);
    return Qualifies(curve.maxCurve);
}

void PolynomialCurve::Build(const AnimationCurve& curve, float scale)
{
    // Zeroing first makes the early returns below valid curves: one segment that is 0 everywhere,
    // for no keys and for too many segments alike.
    std::memset(this, 0, sizeof(*this));
    segmentCount = 1;
    // An end slightly past 1 lets a time such as 1.005 still follow the last cubic instead of
    // being clamped.
    segmentEnd[0] = 1.01f;
    const int count = curve.GetKeyCount();
    if (count == 0)
        return;
    if (count == 1)
    {
        segments[0][3] = scale * curve.GetKey(0).value;
        return;
    }
    if (!Qualifies(curve))
        return;
    int index = 0;
    // Before the first key its value is held, as a constant segment from 0 to the key's time.
    if (curve.GetKey(0).time != 0.0f)
    {
        segments[0][3] = curve.GetKey(0).value;
        segmentEnd[0] = curve.GetKey(0).time;
        index = 1;
    }
    for (int k = 0; k + 1 < count; ++k, ++index)
    {
        HermiteSegment(curve.GetKey(k), curve.GetKey(k + 1), segments[index]);
        segmentEnd[index] = curve.GetKey(k + 1).time;
    }
    if (curve.GetKey(count - 1).time != 1.0f)
    {
        segments[index][3] = curve.GetKey(count - 1).value;
        ++index;
    }
    segmentCount = index;
    segmentEnd[segmentCount - 1] = 1.01f;
    // Scaling comes last so that the flat segments and the cubics are all covered; the single-key
    // case above scales for itself.
    for (int s = 0; s < segmentCount; ++s)
        for (int i = 0; i < 4; ++i)
            segments[s][i] *= scale;
}

void PolynomialCurve::IntegrateOnce()
{
    // The running integral needs the raw coefficients, so this loop must come before the divisions
    // below. Calling the method twice would divide twice.
    velocityAtStart[0] = 0.0f;
    for (int i = 1; i < segmentCount; ++i)
    {
        const float* c = segments[i - 1];
        const float length = segmentEnd[i - 1] - SegmentStart(i - 1);
        velocityAtStart[i] =
            velocityAtStart[i - 1] + length * (c[3] + length * (c[2] / 2.0f + length * (c[1] / 3.0f + length * c[0] / 4.0f)));
    }
    for (int i = 0; i < segmentCount; ++i)
    {
        segments[i][0] /= 4.0f;
        segments[i][1] /= 3.0f;
        segments[i][2] /= 2.0f;
    }
}

void PolynomialCurve::IntegrateTwice()
{
    // Needs raw coefficients from Build, not the result of IntegrateOnce. The start velocities are
    // summed before the coefficients are divided for the second integral.
    velocityAtStart[0] = 0.0f;
    for (int i = 1; i < segmentCount; ++i)
    {
        const float* c = segments[i - 1];
        const float length = segmentEnd[i - 1] - SegmentStart(i - 1);
        velocityAtStart[i] =
            velocityAtStart[i - 1] + length * (c[3] + length * (c[2] / 2.0f + length * (c[1] / 3.0f + length * c[0] / 4.0f)));
    }
    for (int i = 0; i < segmentCount; ++i)
    {
        // u^3 integrates twice to u^5 / 20, u^2 to u^4 / 12, u to u^3 / 6 and 1 to u^2 / 2. The
        // common u^2 is factored out when evaluating, so a constant 2 is stored as 1 and gives 1
        // at u = 1.
        segments[i][0] /= 20.0f;
        segments[i][1] /= 12.0f;
        segments[i][2] /= 6.0f;
        segments[i][3] /= 2.0f;
    }
    // Unlike the velocities, the positions use the divided coefficients, so this loop has to
    // follow the divisions.
    positionAtStart[0] = 0.0f;
    for (int i = 0; i + 1 < segmentCount; ++i)
    {
        const float* c = segments[i];
        float length = segmentEnd[i] - SegmentStart(i);
        // A negative or NaN length counts as zero, and the position carries over unchanged.
        if (!(length > 0.0f))
            length = 0.0f;
        positionAtStart[i + 1] = positionAtStart[i] + length * velocityAtStart[i] +
                                 length * length * (c[3] + length * (c[2] + length * (c[1] + length * c[0])));
    }
}

float PolynomialCurve::EvaluateIntegral(float t) const
{
    int i = 0;
    // A time exactly on a boundary belongs to the earlier segment. The negated test sends a NaN to
    // the last segment, within the array.
    while (i < segmentCount - 1 && !(t <= segmentEnd[i]))
        ++i;
    // Past the last end: the value there.
    const float u = std::min(t, segmentEnd[i]) - SegmentStart(i);
    const float* c = segments[i];
    return velocityAtStart[i] + u * (c[3] + u * (c[2] + u * (c[1] + u * c[0])));
}

float PolynomialCurve::EvaluateDoubleIntegral(float t) const
{
    int i = 0;
    while (i < segmentCount - 1 && !(t <= segmentEnd[i]))
        ++i;
    const float u = std::min(t, segmentEnd[i]) - SegmentStart(i);
    const float* c = segments[i];
    return positionAtStart[i] + u * velocityAtStart[i] + u * u * (c[3] + u * (c[2] + u * (c[1] + u * c[0])));
}

std::pair<float, float> PolynomialCurve::IntegralRange() const
{
    // The integral starts at 0 at birth, which the bounds must hold too.
    std::pair<float, float> range(0.0f, 0.0f);
    for (int i = 0; i < segmentCount; ++i)
        WidenBySegment(range, segments[i], SegmentStart(i), segmentEnd[i],
                       [this](float t) { return EvaluateIntegral(t); });
    return range;
}

std::pair<float, float> PolynomialCurve::DoubleIntegralRange() const
{
    return SampledRange([this](float t) { return EvaluateDoubleIntegral(t); });
}

void BuildPolynomialPair(const MinMaxCurve& curve, PolynomialCurve& upper, PolynomialCurve& lower)
{
    // A curve that does not qualify comes out as zero from Build, without any signal to the
    // caller.
    upper.Build(curve.maxCurve, curve.scalar);
    lower.Build(UsesTwoCurves(curve) ? curve.minCurve : curve.maxCurve, curve.scalar);
}

std::pair<float, float> IntegralRange(const MinMaxCurve& curve)
{
    if (curve.isOptimized)
        return Union(TwoSegmentIntegralRange(curve.maxPolynomial), TwoSegmentIntegralRange(curve.minPolynomial));
    PolynomialCurve upper, lower;
    BuildPolynomialPair(curve, upper, lower);
    upper.IntegrateOnce();
    lower.IntegrateOnce();
    return Union(upper.IntegralRange(), lower.IntegralRange());
}

std::pair<float, float> DoubleIntegralRange(const MinMaxCurve& curve)
{
    if (curve.isOptimized)
    {
        const TwoSegmentPolynomial upper = curve.maxPolynomial.IntegratedTwice();
        const TwoSegmentPolynomial lower = curve.minPolynomial.IntegratedTwice();
        return Union(SampledRange([&](float t) { return upper.EvaluateDoubleIntegral(t); }),
                     SampledRange([&](float t) { return lower.EvaluateDoubleIntegral(t); }));
    }
    PolynomialCurve upper, lower;
    BuildPolynomialPair(curve, upper, lower);
    upper.IntegrateTwice();
    lower.IntegrateTwice();
    return Union(upper.DoubleIntegralRange(), lower.DoubleIntegralRange());
}

// Finds one real root directly, then divides it out and solves the remaining quadratic. The work
// is done in double because the terms below can nearly cancel.
int SolveCubic(float a, float b, float c, float d, float roots[3])
{
    if (std::fabs(a) < 0.0001f)
    {
        // A quadratic; the leading-coefficient threshold of this step.
        if (std::fabs(b) < 0.00001f)
        {
            if (std::fabs(c) > 0.00001f)
            {
                roots[0] = -d / c;
                return 1;
            }
            return 0;
        }
        const double discriminant = double(c) * c - 4.0 * b * d;
        if (discriminant < 0.0)
            return 0;
        const double root = std::sqrt(discriminant);
        roots[0] = float((root - c) / (2.0 * b));
        roots[1] = float((-c - root) / (2.0 * b));
        return 2;
    }
    // Substituting x = y - f removes the square term and leaves y^3 + 3g y + 2q = 0. The sign of
    // g^3 + q^2 then tells one real root from three.
    const double e = double(c) / a;
    const double f = double(b) / (3.0 * a);
    const double g = e / 3.0 - f * f;
    const double q = double(d) / (2.0 * a) + f * f * f - e * f / 2.0;
    const double discriminant = g * g * g + q * q;
    double root;
    if (discriminant >= 0.0)
    {
        const double s = SignedCubeRoot(std::sqrt(discriminant) - q);
        root = s == 0.0 ? -f : s - f - g / s;
    }
    else
    {
        // Here g is below 0, so h is positive and ch - g / ch equals 2 sqrt(-g), the amplitude of
        // the trigonometric solution. The clamp keeps rounding from pushing acos out of its
        // domain. For x^3 - 6x^2 + 11x - 6, f = -2, g = -1/3 and q = 0 give 1 + 2 = 3.
        const double h = std::sqrt(-g * g * g);
        const double ch = SignedCubeRoot(h);
        root = (ch - g / ch) * std::cos(std::acos(std::clamp(-q / h, -1.0, 1.0)) / 3.0) - f;
    }
    roots[0] = float(root);
    const float r = roots[0];
    // Synthetic division by (x - r) gives these coefficients; with r = 3 in the example above they
    // are 1, -3 and 2, whose roots are 2 and 1.
    return 1 + SolveQuadratic(a, a * r + b, a * r * r + b * r + c, roots + 1);
}
