/*
 * Applies the over-lifetime, by-speed and wind modules to arrays of particles. Update handles a
 * range of particles for one step, while UpdateProcedural adds at once what a particle has gained
 * since birth, using integrals of the curves. Apart from forces that draw anew in each call,
 * random values come from the particle's seed plus an offset fixed in the module, so they need no
 * storage and repeat from call to call. For wind, PrepareWindZones must fill the snapshot in the
 * state before Update reads it, and ReleaseWindZones drops it afterwards.
 */
#include "Runtime/Particles/OverLifetimeModules.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/GeometryUtilities.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleSystemParticles.h"
#include "Runtime/Particles/ParticleSystemState.h"
#include "Runtime/Particles/PolynomialCurve.h"
#include "Runtime/Particles/WindZones.h"

namespace
{
// How a curve is evaluated in one call, chosen once from its state and
// whether its polynomial forms hold.
enum Form
{
    kFormScalar,
    kFormRandomPolynomial,
    kFormCurves,
    kFormPolynomial
};

bool IsRandomState(const MinMaxCurve& c)
{
    return c.minMaxState == MinMaxCurve::kStateRandomBetweenCurves ||
           c.minMaxState == MinMaxCurve::kStateRandomBetweenScalars;
}

// The form of one curve: scalar; curves when not optimized; the random
// polynomial blend; the upper polynomial.
Form SingleForm(const MinMaxCurve& c)
{
    if (c.minMaxState == MinMaxCurve::kStateScalar)
        return kFormScalar;
    if (!c.isOptimized)
        return kFormCurves;
    return IsRandomState(c) ? kFormRandomPolynomial : kFormPolynomial;
}

// The form of three axis curves together.
Form AxesForm(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z)
{
    const MinMaxCurve* axes[3] = {&x, &y, &z};
    if (std::all_of(axes, axes + 3, [](const MinMaxCurve* c) { return c->minMaxState == MinMaxCurve::kStateScalar; }))
        return kFormScalar;
    if (std::all_of(axes, axes + 3, [](const MinMaxCurve* c) { return IsRandomState(*c) && c->isOptimized; }))
        return kFormRandomPolynomial;
    // One form serves all three axes, so a single axis without polynomials sends all of them to
    // the curves.
    if (std::any_of(axes, axes + 3, [](const MinMaxCurve* c) { return !c->isOptimized; }))
        return kFormCurves;
    return kFormPolynomial;
}

// kFormCurves does not say whether a second curve is blended in, so it counts as random; a single
// curve simply ignores the draw.
bool FormDrawsRandom(Form form)
{
    return form == kFormRandomPolynomial || form == kFormCurves;
}

// The form must come from SingleForm or AxesForm for this same curve, since the polynomials are
// read here without checking isOptimized.
float Value(const MinMaxCurve& c, Form form, float t, float r)
{
    switch (form)
    {
    case kFormScalar:
        return c.scalar;
    case kFormRandomPolynomial:
        return r * c.maxPolynomial.Evaluate(t) + (1.0f - r) * c.minPolynomial.Evaluate(t);
    case kFormCurves:
    {
        // The scalar is applied here because only the polynomials have it built in.
        const float upper = c.maxCurve.Evaluate(t) * c.scalar;
        if (c.minMaxState == MinMaxCurve::kStateRandomBetweenCurves)
            return r * upper + (1.0f - r) * c.minCurve.Evaluate(t) * c.scalar;
        return upper;
    }
    default:
        return c.maxPolynomial.Evaluate(t);
    }
}

Vector3f Rotate(const Matrix4x4f& m, const Vector3f& v)
{
    return m.MultiplyVector3(v);
}

// The first and second integrals of one axis curve over normalized age: the
// two-segment forms when every axis is optimized, else the piecewise-cubic
// forms of the curves.
struct AxisIntegrals
{
    // On the curve path upper and lower are integrated in place, so one object holds either the
    // first or the second integral, not both. Once needs a Build with twice false there, and Twice
    // needs twice true on both paths.
    void Build(const MinMaxCurve& curve, bool optimized, bool twice)
    {
        useTwoSegment = optimized;
        if (optimized)
        {
            upperOnce = curve.maxPolynomial.IntegratedOnce();
            lowerOnce = curve.minPolynomial.IntegratedOnce();
            if (twice)
            {
                upperTwice = curve.maxPolynomial.IntegratedTwice();
                lowerTwice = curve.minPolynomial.IntegratedTwice();
            }
            return;
        }
        BuildPolynomialPair(curve, upper, lower);
        if (twice)
        {
            upper.IntegrateTwice();
            lower.IntegrateTwice();
        }
        else
        {
            upper.IntegrateOnce();
            lower.IntegrateOnce();
        }
    }
    // The result is for a lifetime of 1, with r weighting the upper curve. Callers multiply it by
    // the start lifetime, and the result of Twice by its square.
    float Once(float t, float r) const
    {
        if (useTwoSegment)
            return r * upperOnce.EvaluateIntegral(t) + (1.0f - r) * lowerOnce.EvaluateIntegral(t);
        return r * upper.EvaluateIntegral(t) + (1.0f - r) * lower.EvaluateIntegral(t);
    }
    float Twice(float t, float r) const
    {
        if (useTwoSegment)
            return r * upperTwice.EvaluateDoubleIntegral(t) + (1.0f - r) * lowerTwice.EvaluateDoubleIntegral(t);
        return r * upper.EvaluateDoubleIntegral(t) + (1.0f - r) * lower.EvaluateDoubleIntegral(t);
    }

    bool useTwoSegment = false;
    TwoSegmentPolynomial upperOnce, lowerOnce, upperTwice, lowerTwice;
    PolynomialCurve upper, lower;
};

struct RandomTriple
{
    float x, y, z;
};

// The same seed gives the same triple, which makes a particle's values repeat between calls. The
// draws must stay in the order x, y, z, or existing seeds would give other motions.
RandomTriple DrawTriple(uint32_t seed)
{
    Rand rand(seed);
    RandomTriple r;
    r.x = rand.NextFloat();
    r.y = rand.NextFloat();
    r.z = rand.NextFloat();
    return r;
}

// The ranges are (low, high) per axis for a lifetime of 1, and scale is the longest lifetime or
// its square. A negative scale would make min and max change places.
DisplacementBox BoxFromRanges(const std::pair<float, float> ranges[3], float scale, bool inWorldSpace,
                              const Matrix4x4f& localToWorld)
{
    DisplacementBox box;
    box.min = Vector3f(ranges[0].first, ranges[1].first, ranges[2].first) * scale;
    box.max = Vector3f(ranges[0].second, ranges[1].second, ranges[2].second) * scale;
    if (inWorldSpace)
    {
        Matrix4x4f worldToLocal;
        InvertMatrix3x4(localToWorld, worldToLocal);
        const AABB turned =
            TransformAABBByCorners(AABB((box.min + box.max) * 0.5f, (box.max - box.min) * 0.5f), worldToLocal);
        box.min = turned.m_Center - turned.m_Extent;
        box.max = turned.m_Center + turned.m_Extent;
    }
    return box;
}

// Maps speed linearly so that range.x gives 0 and range.y gives 1, clamped at both ends. For a
// range of 2 to 10, k is 0.125 and o is -0.25, so a speed of 4 gives 0.25.
float SpeedFactor(const Vector2f& range, const Vector3f& velocity)
{
    const float k = 1.0f / (range.y - range.x);
    const float o = -range.x * k;
    const float t = Magnitude(velocity) * k + o;
    // When both ends of the range are the same non-negative speed, k is infinite and t becomes
    // NaN; the comparison is then false and the result 0.
    return t > 0.0f ? std::min(t, 1.0f) : 0.0f;
}

// Adding 1 makes 255 neutral, as 200 * 256 >> 8 is 200 again, while 0 still gives 0. A factor of
// 127 halves 200 to 100.
void Tint(ColorRGBA32& c, const ColorRGBA32& g)
{
    c.r = uint8_t((c.r * (g.r + 1)) >> 8);
    c.g = uint8_t((c.g * (g.g + 1)) >> 8);
    c.b = uint8_t((c.b * (g.b + 1)) >> 8);
    c.a = uint8_t((c.a * (g.a + 1)) >> 8);
}

// A gradient's colour at t with the particle's random byte b, the lookups
// built once per call.
struct GradientEvaluator
{
    // Only a reference is kept, so the gradient must outlive the evaluator. The constant and
    // random-colour states build no lookup, and At passes them on to MinMaxGradient::Evaluate.
    explicit GradientEvaluator(const MinMaxGradient& gradient) : m_Gradient(gradient)
    {
        if (gradient.minMaxState == MinMaxGradient::kStateGradient ||
            gradient.minMaxState == MinMaxGradient::kStateRandomBetweenGradients)
        {
            BuildGradientLookup(gradient.maxGradient, m_Max);
            if (gradient.minMaxState == MinMaxGradient::kStateRandomBetweenGradients)
                BuildGradientLookup(gradient.minGradient, m_Min);
        }
    }
    bool NeedsRandom() const { return m_Gradient.minMaxState != MinMaxGradient::kStateGradient; }
    ColorRGBA32 At(float t, int b) const
    {
        switch (m_Gradient.minMaxState)
        {
        case MinMaxGradient::kStateGradient:
            return EvaluateGradientLookup(m_Max, t);
        case MinMaxGradient::kStateRandomBetweenGradients:
            return BlendColors(EvaluateGradientLookup(m_Min, t), EvaluateGradientLookup(m_Max, t), b);
        default:
            return m_Gradient.Evaluate(t, b);
        }
    }

private:
    const MinMaxGradient& m_Gradient;
    GradientLookup m_Max;
    GradientLookup m_Min;
};

// Cutting off the fraction maps a value in [0, 1) to 0 through 255; 0.5 becomes 128.
int RandomByte(uint32_t seed, uint32_t offset)
{
    return int(RandomFromSeed(seed, offset) * 256.0f);
}
} // namespace

// Adds the sampled velocity to animatedVelocity and leaves velocity and position alone. The form
// and the space conversion hold for the whole call, so they are settled before the loop.
void VelocityModule::Update(const ParticleSystemReadOnlyState& ro, const ParticleSystemState& state,
                            ParticleSystemParticles& particles, size_t from, size_t to) const
{
    Matrix4x4f m;
    const bool convert = GetSpaceConversion(!ro.moveWithTransform, inWorldSpace, state.localToWorld, m);
    const Form form = AxesForm(x, y, z);
    const bool random = FormDrawsRandom(form);
    for (size_t i = from; i < to; ++i)
    {
        const float t = NormalizedAge(particles.startLifetime[i], particles.lifetime[i]);
        // The draw is skipped when the form ignores it. The offset must equal the one in
        // UpdateProcedural, or a particle would follow different random curves on the two paths.
        const RandomTriple r = random ? DrawTriple(particles.randomSeed[i] + 0xE0FBD834u) : RandomTriple{0, 0, 0};
        Vector3f v(Value(x, form, t, r.x), Value(y, form, t, r.y), Value(z, form, t, r.z));
        if (convert)
            v = Rotate(m, v);
        particles.animatedVelocity[i] += v;
    }
}

// Moves the particles by their whole displacement since birth. The position must therefore still
// be the one at birth: a second call on the same data would add the displacement again.
void VelocityModule::UpdateProcedural(const ParticleSystemReadOnlyState& ro, const ParticleSystemState& state,
                                      ParticleSystemParticles& particles, size_t from) const
{
    Matrix4x4f m;
    const bool convert = GetSpaceConversion(!ro.moveWithTransform, inWorldSpace, state.localToWorld, m);
    const bool optimized = x.isOptimized && y.isOptimized && z.isOptimized;
    AxisIntegrals integrals[3];
    integrals[0].Build(x, optimized, false);
    integrals[1].Build(y, optimized, false);
    integrals[2].Build(z, optimized, false);
    for (size_t i = from; i < particles.GetParticleCount(); ++i)
    {
        const float L = particles.startLifetime[i];
        const float t = NormalizedAge(L, particles.lifetime[i]);
        const RandomTriple r = DrawTriple(particles.randomSeed[i] + 0xE0FBD834u);
        Vector3f v(x.Evaluate(t, r.x), y.Evaluate(t, r.y), z.Evaluate(t, r.z));
        Vector3f s(integrals[0].Once(t, r.x), integrals[1].Once(t, r.y), integrals[2].Once(t, r.z));
        // The integral runs over normalized age, so it needs the lifetime as a factor: a curve
        // held at 3 with lifetime 2 gives 3 * 0.5 * 2 = 3 halfway through.
        s = s * L;
        if (convert)
            v = Rotate(m, v), s = Rotate(m, s);
        particles.position[i] += s;
        particles.animatedVelocity[i] += v;
    }
}

DisplacementBox VelocityModule::CalculateProceduralBounds(const Matrix4x4f& localToWorld, float maxLifetime) const
{
    const std::pair<float, float> ranges[3] = {IntegralRange(x), IntegralRange(y), IntegralRange(z)};
    return BoxFromRanges(ranges, maxLifetime, inWorldSpace, localToWorld);
}

void ForceModule::Update(const ParticleSystemReadOnlyState& ro, const ParticleSystemState& state,
                         ParticleSystemParticles& particles, size_t from, size_t to, float dt)
{
    Matrix4x4f m;
    const bool convert = GetSpaceConversion(!ro.moveWithTransform, inWorldSpace, state.localToWorld, m);
    const Form form = AxesForm(x, y, z);
    const bool drawsRandom = FormDrawsRandom(form);
    for (size_t i = from; i < to; ++i)
    {
        const float t = NormalizedAge(particles.startLifetime[i], particles.lifetime[i]);
        Vector3f f;
        if (randomizePerFrame)
        {
            // The member generator advances by three draws per particle whatever the curve states,
            // so the values depend on the number and order of particles updated. Separate
            // variables fix the order x, y, z, which function arguments would not.
            const float rx = random.NextFloat(), ry = random.NextFloat(), rz = random.NextFloat();
            f = Vector3f(x.Evaluate(t, rx), y.Evaluate(t, ry), z.Evaluate(t, rz));
        }
        else
        {
            const RandomTriple r = drawsRandom ? DrawTriple(particles.randomSeed[i] + 0x12460F3Bu) : RandomTriple{0, 0, 0};
            f = Vector3f(Value(x, form, t, r.x), Value(y, form, t, r.y), Value(z, form, t, r.z));
        }
        if (convert)
            f = Rotate(m, f);
        particles.velocity[i] += f * dt;
    }
}

// Adds in one step the velocity and displacement the force has produced since birth. dp is the
// force's share alone; travel from the starting velocity is not part of it.
void ForceModule::UpdateProcedural(const ParticleSystemReadOnlyState& ro, const ParticleSystemState& state,
                                   ParticleSystemParticles& particles, size_t from) const
{
    Matrix4x4f m;
    const bool convert = GetSpaceConversion(!ro.moveWithTransform, inWorldSpace, state.localToWorld, m);
    const bool optimized = x.isOptimized && y.isOptimized && z.isOptimized;
    // Two sets are built because, on the curve path, one object cannot answer both Once and Twice.
    AxisIntegrals once[3], twice[3];
    const MinMaxCurve* axes[3] = {&x, &y, &z};
    for (int a = 0; a < 3; ++a)
    {
        once[a].Build(*axes[a], optimized, false);
        twice[a].Build(*axes[a], optimized, true);
    }
    for (size_t i = from; i < particles.GetParticleCount(); ++i)
    {
        const float L = particles.startLifetime[i];
        const float t = NormalizedAge(L, particles.lifetime[i]);
        const RandomTriple r = DrawTriple(particles.randomSeed[i] + 0x12460F3Bu);
        Vector3f dv(once[0].Once(t, r.x), once[1].Once(t, r.y), once[2].Once(t, r.z));
        Vector3f dp(twice[0].Twice(t, r.x), twice[1].Twice(t, r.y), twice[2].Twice(t, r.z));
        dv = dv * L;
        // Integrating twice over normalized age brings in the lifetime twice. A constant force of
        // 2 over a whole lifetime of 3 gives dv = 2 * 3 = 6 and dp = 1 * 9 = 9.
        dp = dp * (L * L);
        if (convert)
            dv = Rotate(m, dv), dp = Rotate(m, dp);
        particles.position[i] += dp;
        particles.velocity[i] += dv;
    }
}

DisplacementBox ForceModule::CalculateProceduralBounds(const Matrix4x4f& localToWorld, float maxLifetime) const
{
    // The ranges are scaled by the squared lifetime to match L * L in UpdateProcedural.
    const std::pair<float, float> ranges[3] = {DoubleIntegralRange(x), DoubleIntegralRange(y), DoubleIntegralRange(z)};
    return BoxFromRanges(ranges, maxLifetime * maxLifetime, inWorldSpace, localToWorld);
}

void ClampVelocityModule::Update(const ParticleSystemReadOnlyState& ro, const ParticleSystemState& state,
                                 ParticleSystemParticles& particles, size_t from, size_t to) const
{
    // Removes the share dampen of the excess over the limit: speed 10, limit 4 and dampen 0.25
    // give 7.5 + 1 = 8.5. The share does not depend on the step length, so more calls bring the
    // speed closer to the limit.
    auto damp = [this](float s, float limit) { return s > limit ? (1.0f - dampen) * s + dampen * limit : s; };
    if (!separateAxis)
    {
        const Form form = SingleForm(magnitude);
        const bool random = FormDrawsRandom(form);
        for (size_t i = from; i < to; ++i)
        {
            // The limit applies to the sum of both velocities, but only velocity is written, so
            // animatedVelocity is taken off again at the end.
            const Vector3f v = particles.velocity[i] + particles.animatedVelocity[i];
            float speed = Magnitude(v);
            // A speed near 0 gives no usable direction and would mean dividing by almost nothing;
            // the zero vector makes the total velocity 0.
            const Vector3f dir = speed > 1e-5f ? v / speed : Vector3f(0.0f, 0.0f, 0.0f);
            const float t = NormalizedAge(particles.startLifetime[i], particles.lifetime[i]);
            const float r = random ? Rand(particles.randomSeed[i] + 0x13371337u).NextFloat() : 0.0f;
            speed = damp(speed, Value(magnitude, form, t, r));
            particles.velocity[i] = dir * speed - particles.animatedVelocity[i];
        }
        return;
    }
    Matrix4x4f m1, m2;
    // Limits per axis depend on how the axes are oriented, so v is turned by m1 before damping and
    // the result by m2 afterwards.
    const bool convert = GetSpaceConversions(!ro.moveWithTransform, inWorldSpace, state.localToWorld, m1, m2);
    for (size_t i = from; i < to; ++i)
    {
        Vector3f v = particles.velocity[i] + particles.animatedVelocity[i];
        if (convert)
            v = Rotate(m1, v);
        const float t = NormalizedAge(particles.startLifetime[i], particles.lifetime[i]);
        const RandomTriple r = DrawTriple(particles.randomSeed[i] + 0x13371337u);
        const float limits[3] = {x.Evaluate(t, r.x), y.Evaluate(t, r.y), z.Evaluate(t, r.z)};
        for (int a = 0; a < 3; ++a)
        {
            // Damping works on the absolute value, so one limit serves both directions; the sign
            // is put back next.
            const float s = damp(std::fabs(v[a]), limits[a]);
            v[a] = v[a] < 0.0f ? -s : s;
        }
        Vector3f w = v - particles.animatedVelocity[i];
        if (convert)
            w = Rotate(m2, w);
        particles.velocity[i] = w;
    }
}

// Multiplies into the colours already in the array, so the caller must have set them for the
// range, and the tints of several modules combine.
void ColorModule::Update(const ParticleSystemParticles& particles, ColorRGBA32* colors, size_t from, size_t to) const
{
    const GradientEvaluator evaluator(gradient);
    for (size_t i = from; i < to; ++i)
    {
        const float t = NormalizedAge(particles.startLifetime[i], particles.lifetime[i]);
        const int b = evaluator.NeedsRandom() ? RandomByte(particles.randomSeed[i], 0x591BC05Cu) : 0;
        Tint(colors[i], evaluator.At(t, b));
    }
}

void ColorBySpeedModule::Update(const ParticleSystemParticles& particles, ColorRGBA32* colors, size_t from,
                                size_t to) const
{
    const GradientEvaluator evaluator(gradient);
    for (size_t i = from; i < to; ++i)
    {
        // The speed is that of both velocities together, so it includes whatever has been added to
        // animatedVelocity before this call.
        const float t = SpeedFactor(range, particles.velocity[i] + particles.animatedVelocity[i]);
        const int b = evaluator.NeedsRandom() ? RandomByte(particles.randomSeed[i], 0x40EB95E4u) : 0;
        Tint(colors[i], evaluator.At(t, b));
    }
}

void SizeModule::Update(const ParticleSystemParticles& particles, float* sizes, size_t from, size_t to) const
{
    const Form form = SingleForm(curve);
    const bool random = FormDrawsRandom(form);
    for (size_t i = from; i < to; ++i)
    {
        const float t = NormalizedAge(particles.startLifetime[i], particles.lifetime[i]);
        const float r = random ? RandomFromSeed(particles.randomSeed[i], 0x8D2C8431u) : 0.0f;
        // The factor is held at 0 or above, so a curve that dips below 0 gives size 0 instead of
        // flipping the sign.
        sizes[i] *= std::max(Value(curve, form, t, r), 0.0f);
    }
}

void SizeBySpeedModule::Update(const ParticleSystemParticles& particles, float* sizes, size_t from, size_t to) const
{
    const Form form = SingleForm(curve);
    const bool random = FormDrawsRandom(form);
    for (size_t i = from; i < to; ++i)
    {
        const float t = SpeedFactor(range, particles.velocity[i] + particles.animatedVelocity[i]);
        // The offset differs from SizeModule's, which keeps the two random weights of a particle
        // separate.
        const float r = random ? RandomFromSeed(particles.randomSeed[i], 0xF3857F6Fu) : 0.0f;
        sizes[i] *= std::max(Value(curve, form, t, r), 0.0f);
    }
}

void RotationModule::Update(ParticleSystemParticles& particles, size_t from, size_t to) const
{
    if (!particles.UsesRotationalSpeed())
        return;
    const Form form = SingleForm(curve);
    const bool random = FormDrawsRandom(form);
    for (size_t i = from; i < to; ++i)
    {
        const float t = NormalizedAge(particles.startLifetime[i], particles.lifetime[i]);
        const float r = random ? RandomFromSeed(particles.randomSeed[i], 0x6AED7E2Eu) : 0.0f;
        particles.rotationalSpeed[i] += Value(curve, form, t, r);
    }
}

// Adds the whole turn since birth straight to rotation, without going through rotationalSpeed, so
// the check made in Update is not needed. Calling it twice on the same data would add the turn
// twice.
void RotationModule::UpdateProcedural(ParticleSystemParticles& particles, size_t from) const
{
    AxisIntegrals integral;
    integral.Build(curve, curve.isOptimized, false);
    for (size_t i = from; i < particles.GetParticleCount(); ++i)
    {
        const float L = particles.startLifetime[i];
        const float t = NormalizedAge(L, particles.lifetime[i]);
        const float r = RandomFromSeed(particles.randomSeed[i], 0x6AED7E2Eu);
        particles.rotation[i] += L * integral.Once(t, r);
    }
}

void RotationBySpeedModule::Update(ParticleSystemParticles& particles, size_t from, size_t to) const
{
    if (!particles.UsesRotationalSpeed())
        return;
    const Form form = SingleForm(curve);
    const bool random = FormDrawsRandom(form);
    for (size_t i = from; i < to; ++i)
    {
        const float t = SpeedFactor(range, particles.velocity[i] + particles.animatedVelocity[i]);
        const float r = random ? RandomFromSeed(particles.randomSeed[i], 0xDEC4AEA1u) : 0.0f;
        // Adds to the speed rather than replacing it, so that RotationModule and this module can
        // both contribute.
        particles.rotationalSpeed[i] += Value(curve, form, t, r);
    }
}

void UVModule::Update(const ParticleSystemParticles& particles, float* sheet, size_t from, size_t to) const
{
    if (animationType == 0)
    {
        const Form form = SingleForm(frameOverTime);
        for (size_t i = from; i < to; ++i)
        {
            const float t = NormalizedAge(particles.startLifetime[i], particles.lifetime[i]);
            const float r = RandomFromSeed(particles.randomSeed[i], 0x13740583u);
            const float v = form == kFormScalar ? frameOverTime.Evaluate(t, r) : Value(frameOverTime, form, t, r);
            const float x = cycles * v;
            // Keeps the fractional part, so the animation starts over after each cycle: 3 cycles
            // at 0.5 give 1.5 and thus 0.5. Negative values wrap as well, -0.25 becoming 0.75.
            sheet[i] = x - std::floor(x);
        }
        return;
    }
    // The height of one row in sheet-index units; the tile count in 64 bits
    // so that no product of the stored tiles overflows.
    const float h = float(double(tilesX) * (1.0 / (double(tilesX) * double(tilesY))));
    // The factor tilesY cancels the division in h: with 4 rows and rowIndex 2 this is floor(4 *
    // 0.5) = 2.
    const float fixedRow = std::floor(float(tilesY) * (h * float(rowIndex)));
    for (size_t i = from; i < to; ++i)
    {
        const float t = NormalizedAge(particles.startLifetime[i], particles.lifetime[i]);
        const float r = RandomFromSeed(particles.randomSeed[i], 0x13740583u);
        const float x = cycles * frameOverTime.Evaluate(t, r);
        const float e = x - std::floor(x);
        // A random row has its own seed offset, so it stays the same while the particle ages and
        // is drawn separately from r.
        const float row = randomRow ? std::floor(float(tilesY) * RandomFromSeed(particles.randomSeed[i], 0xAF502044u))
                                    : fixedRow;
        // Blends from the start of the row to the start of the next: h 0.25, row 2 and e 0.5 give
        // 0.5 * 0.5 + 0.5 * 0.75 = 0.625.
        sheet[i] = h * row * (1.0f - e) + e * (h + h * row);
    }
}

// Copies each zone into a record of ten floats, so that Update needs neither the zones nor their
// transforms.
void ExternalForcesModule::PrepareWindZones(ParticleSystemState& state)
{
    const int count = WindZones::Count();
    state.windZoneCount = count;
    // The storage starts uninitialized, so each of the ten slots is written below, even the last.
    // The walk over the list must visit exactly count zones, or the records would not match the
    // buffer.
    state.windZoneSnapshots.resize_uninitialized(size_t(count) * 10);
    const float time = WindZones::PulseTime();
    float* record = state.windZoneSnapshots.data();
    for (const WindZone* zone = WindZones::First(); zone != WindZones::End(); zone = WindZones::Next(*zone), record += 10)
    {
        Transform* transform = zone->gameObject != nullptr ? zone->gameObject->GetTransform() : nullptr;
        const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
        Vector3f axis(0, 0, 1);
        if (transform != nullptr)
        {
            const Matrix4x4f localToWorld = transform->GetLocalToWorldMatrix();
            axis = Vector3f(localToWorld.Get(0, 2), localToWorld.Get(1, 2), localToWorld.Get(2, 2));
        }
        const float phase = time * 3.1415927f * zone->windPulseFrequency;
        record[0] = position.x, record[1] = position.y, record[2] = position.z;
        record[3] = axis.x, record[4] = axis.y, record[5] = axis.z;
        // Update compares this with exactly 0 and 1, which a float holds without rounding.
        record[6] = zone->mode == WindZone::kDirectional ? 0.0f : 1.0f;
        record[7] = zone->radius;
        record[8] = zone->windMain * WindZones::Pulse(zone->windPulseMagnitude, phase);
        record[9] = 0.0f;
    }
}

// Swapping hands the buffer to the local array, which gives it up on leaving the function. The
// zero count makes a later Update return at once.
void ExternalForcesModule::ReleaseWindZones(ParticleSystemState& state)
{
    dynamic_array<float> none(kMemTempAlloc);
    state.windZoneSnapshots.swap(none);
    state.windZoneCount = 0;
}

void ExternalForcesModule::Update(const ParticleSystemReadOnlyState& ro, const ParticleSystemState& state,
                                  ParticleSystemParticles& particles, size_t from, size_t to, float dt) const
{
    if (state.windZoneCount <= 0)
        return;
    // The records are in world space. Particles that move with the transform are simulated in its
    // local space, so the zones are converted to that.
    Matrix4x4f toSimulation;
    toSimulation.SetIdentity();
    if (ro.moveWithTransform)
        toSimulation = state.worldToLocal;
    const AABB bounds((state.boundsMin + state.boundsMax) * 0.5f, (state.boundsMax - state.boundsMin) * 0.5f);
    const float* record = state.windZoneSnapshots.data();
    Vector3f* velocity = particles.velocity.data();
    const Vector3f* position = particles.position.data();
    for (int z = 0; z < state.windZoneCount; ++z, record += 10)
    {
        // The multiplier is applied here rather than in the snapshot, whose strength already
        // includes the pulse.
        const float s = record[8] * multiplier;
        if (record[6] == 0.0f)
        {
            const Vector3f push = toSimulation.MultiplyVector3(Vector3f(record[3], record[4], record[5])) * (s * dt);
            for (size_t i = from; i < to; ++i)
                velocity[i] += push;
        }
        else if (record[6] == 1.0f)
        {
            // A position needs the translation as well, hence MultiplyPoint3 here and
            // MultiplyVector3 for the directional axis.
            const Vector3f centre = toSimulation.MultiplyPoint3(Vector3f(record[0], record[1], record[2]));
            const float radius = record[7];
            // The sphere must reach the bounds (a radius of 0 never does).
            if (!(SqrDistancePointAABB(centre, bounds) < radius * radius))
                continue;
            for (size_t i = from; i < to; ++i)
            {
                const Vector3f e = centre - position[i];
                const float dist = Magnitude(e);
                // At the centre there is no direction, and the division by dist below would break
                // down.
                if (dist <= 1e-5f)
                    continue;
                // The strength falls off as 1 - a * a: 0.75 of it remains at half the radius and
                // none from the radius outwards. The radius cannot be 0 here, as the bounds test
                // has skipped that case. Dividing by dist reduces e to unit length.
                const float a = std::min(std::max(dist / radius, 0.0f), 1.0f);
                velocity[i] += e * ((1.0f - a * a) * s * dt / dist);
            }
        }
    }
}
