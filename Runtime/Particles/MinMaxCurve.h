#pragma once

// The animatable parameters of particle modules: a float (MinMaxCurve) or a
// colour (MinMaxGradient) that is a constant, a curve over normalized time,
// or a random blend of two curves or two constants. Curves of up to three
// keys spanning 0 to 1 also get a two-segment polynomial form that evaluates
// without a key search.

#include <cstdint>
#include <utility>

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Gradient.h"

// Two cubics, the first for u = t up to the split time, the second for
// u = t - split after it; coefficients of u^3, u^2, u, 1. Integrated forms
// keep the first integral of segment 0 at the split in integralAtSplit.
struct TwoSegmentPolynomial
{
    float segments[2][4];
    float splitTime;
    float integralAtSplit;

    void Clear();
    float Evaluate(float t) const
    {
        const int s = t <= splitTime ? 0 : 1;
        const float u = s == 0 ? t : t - splitTime;
        const float* c = segments[s];
        return ((c[0] * u + c[1]) * u + c[2]) * u + c[3];
    }
    // This form's first integral (coefficients a/4, b/3, c/2, d) and second
    // integral (a/20, b/12, c/6, d/2, with the first integral at the split).
    TwoSegmentPolynomial IntegratedOnce() const;
    TwoSegmentPolynomial IntegratedTwice() const;
    // On an IntegratedOnce form: the integral from 0 to t.
    float EvaluateIntegral(float t) const;
    // On an IntegratedTwice form: the double integral from 0 to t.
    float EvaluateDoubleIntegral(float t) const;
};

// The Hermite cubic between two keys in the local time from the first key
// (a key distance below 0.0001 counts as 0.0001); coefficients of u^3, u^2,
// u, 1.
void HermiteSegment(const Keyframe& lhs, const Keyframe& rhs, float coefficients[4]);

class MinMaxCurve
{
public:
    enum State : int16_t
    {
        kStateScalar = 0,
        kStateCurve = 1,
        kStateRandomBetweenCurves = 2,
        kStateRandomBetweenScalars = 3
    };

    MinMaxCurve();

    // t the normalized time in [0, 1], r the particle's random value in [0, 1).
    float Evaluate(float t, float r) const;
    // Rebuilds both polynomial forms with the scalar; true when both curves
    // qualify. Does not change isOptimized.
    bool BuildOptimized(float newScalar, int state);
    bool BuildOptimized() { return BuildOptimized(scalar, minMaxState); }
    // A conservative (low, high) of every value the parameter can give.
    std::pair<float, float> GetRange() const;

    // The two constants of state 3.
    float GetMinConstant() const;
    float GetMaxConstant() const;

    // Sets a constant (state 0) or a random pair of constants (state 3),
    // rebuilding the polynomial forms.
    void SetScalar(float value);
    void SetRandomConstants(float low, float high);
    // Replaces the curves (and the state), rebuilding the forms and the flag.
    void SetCurves(int state, float newScalar, const AnimationCurve& max, const AnimationCurve& min);

    static const char* GetTypeString() { return "MinMaxCurve"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // The upper value as a polynomial of the curve and its qualification.
    static bool BuildPolynomial(const AnimationCurve& curve, float scale, TwoSegmentPolynomial& out);

    TwoSegmentPolynomial maxPolynomial;
    TwoSegmentPolynomial minPolynomial;
    float scalar;
    int16_t minMaxState;
    bool isOptimized;
    AnimationCurve maxCurve;
    AnimationCurve minCurve;
};

template <class TransferFunction> void MinMaxCurve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(scalar, "scalar");
    transfer.Transfer(maxCurve, "maxCurve");
    transfer.Transfer(minCurve, "minCurve");
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.Align();
    if constexpr (TransferFunction::IsReading())
        isOptimized = BuildOptimized();
}

// The value range of one curve's keys and segments (unchanged range without
// keys).
void WidenByCurveRange(const AnimationCurve& curve, float& low, float& high);

class MinMaxGradient
{
public:
    enum State : int16_t
    {
        kStateColor = 0,
        kStateGradient = 1,
        kStateRandomBetweenColors = 2,
        kStateRandomBetweenGradients = 3
    };

    MinMaxGradient();

    // b a random byte, 0 to 255.
    ColorRGBA32 Evaluate(float t, int b) const;
    // The lookup of maxGradient into out[0] and, in state 3 only, that of
    // minGradient into out[1].
    void BuildOptimized(GradientLookup out[2]) const;

    static const char* GetTypeString() { return "MinMaxGradient"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(maxGradient, "maxGradient");
        transfer.Transfer(minGradient, "minGradient");
        transfer.Transfer(minColor, "minColor");
        transfer.Transfer(maxColor, "maxColor");
        transfer.Transfer(minMaxState, "minMaxState");
        transfer.Align();
    }

    GradientNEW maxGradient;
    GradientNEW minGradient;
    ColorRGBA32 minColor;
    ColorRGBA32 maxColor;
    int16_t minMaxState;
};

// Each channel a + ((c - a) * b) / 256, rounding toward minus infinity.
ColorRGBA32 BlendColors(const ColorRGBA32& a, const ColorRGBA32& c, int b);
// The colour of a lookup at t (clamped to [0, 1]).
ColorRGBA32 EvaluateGradientLookup(const GradientLookup& lookup, float t);
