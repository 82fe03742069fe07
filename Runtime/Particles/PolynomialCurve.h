#pragma once

// A curve as up to eight cubic segments over normalized age, integrable in
// closed form: the modules that move or turn particles by a curve use its
// first integral (displacement or angle since birth) and second integral
// (displacement by an acceleration), and their ranges for bounds.

#include <utility>

#include "Runtime/Core/Math/AnimationCurve.h"

class MinMaxCurve;

struct PolynomialCurve
{
    enum
    {
        kMaxSegments = 8
    };

    // Coefficients of u^3, u^2, u, 1 with u the time since the segment start.
    float segments[kMaxSegments][4];
    // The first and second integral at each segment's start.
    float velocityAtStart[kMaxSegments];
    float positionAtStart[kMaxSegments];
    // Normalized time at which each segment ends; segment 0 starts at 0.
    float segmentEnd[kMaxSegments];
    int segmentCount;

    // At most eight segments: keys - 1, plus one when the first key is not
    // at 0, plus one when the last is not at 1. No key qualifies.
    static bool Qualifies(const AnimationCurve& curve);
    static bool Qualifies(const MinMaxCurve& curve);

    void Build(const AnimationCurve& curve, float scale);
    void IntegrateOnce();
    void IntegrateTwice();
    // After IntegrateOnce / IntegrateTwice. A time past the last segment
    // gives the value at its end.
    float EvaluateIntegral(float t) const;
    float EvaluateDoubleIntegral(float t) const;
    // (low, high) over t in [0, 1].
    std::pair<float, float> IntegralRange() const;
    std::pair<float, float> DoubleIntegralRange() const;

    float SegmentStart(int i) const { return i == 0 ? 0.0f : segmentEnd[i - 1]; }
};

// The upper and lower curves of a parameter (the lower is the upper unless
// the state is 2 or 3), both scaled by its scalar.
void BuildPolynomialPair(const MinMaxCurve& curve, PolynomialCurve& upper, PolynomialCurve& lower);

// The union of the upper and lower curves' ranges of the first and second
// integral over [0, 1]; from the two-segment forms when the parameter is
// optimized.
std::pair<float, float> IntegralRange(const MinMaxCurve& curve);
std::pair<float, float> DoubleIntegralRange(const MinMaxCurve& curve);

// The real roots of a x^3 + b x^2 + c x + d (one to three; none only for a
// degenerate quadratic) into roots; the count.
int SolveCubic(float a, float b, float c, float d, float roots[3]);
