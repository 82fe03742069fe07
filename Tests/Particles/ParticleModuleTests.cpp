/*
 * Runs the particle modules one at a time on small hand-built particle stores and compares the
 * arrays they write with values worked out by hand. Store fills a store whose age, velocity and
 * seeds are known, Constant, Curve and StraightFall build the curves, and a module's Update or
 * UpdateProcedural then changes the store or a separate colour, size or index array. Modules add
 * to or scale what they find, so a test takes a new store or resets the array when it needs a
 * clean start. The last test leaves single modules behind and plays a whole system twice, stepped
 * and analytic, to see that both paths agree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Particles/OverLifetimeModules.h"
#include "Runtime/Particles/ParticleSystemParticles.h"
#include "Runtime/Particles/ParticleSystemState.h"
#include "Tests/Particles/ParticleSimulationSupport.h"

using namespace ParticleTests;

namespace
{
// n particles of lifetime 2 at normalized age `age`, moving at velocity.
ParticleSystemParticles Store(size_t n, float age = 0.0f, const Vector3f& velocity = Vector3f(0, 0, 0))
{
    ParticleSystemParticles p;
    p.Resize(n);
    for (size_t i = 0; i < n; ++i)
    {
        p.position[i] = Vector3f(0, 0, 0);
        p.velocity[i] = velocity;
        // Starts at zero so that a test reads a module's own contribution straight from this
        // field.
        p.animatedVelocity[i] = Vector3f(0, 0, 0);
        p.startLifetime[i] = 2.0f;
        // lifetime counts down: age 0.25 leaves 2 * 0.75 = 1.5, so half a second has been lived.
        p.lifetime[i] = 2.0f * (1.0f - age);
        // Seeds run 1000, 1077, 1154 and so on. They differ within a store, but two stores of the
        // same size hold the same seeds, so random draws can be compared between them.
        p.randomSeed[i] = uint32_t(1000 + i * 77);
        p.size[i] = 1.0f;
        p.color[i] = ColorRGBA32(255, 255, 255, 255);
    }
    return p;
}

// The two state blocks that the velocity, force and speed limit modules take. Most tests leave
// them as constructed; the test of spaces sets localToWorld and moveWithTransform.
struct Spaces
{
    ParticleSystemReadOnlyState ro;
    ParticleSystemState state;
};

MinMaxCurve Constant(float value)
{
    MinMaxCurve c;
    c.SetScalar(value);
    return c;
}

// 1 falling straight to 0: both keys slope -1.
MinMaxCurve StraightFall()
{
    // A cubic segment is a straight line when both end slopes equal its chord, here (0 - 1) / (1 -
    // 0) = -1. At 0.75 it therefore gives 0.25, where flat tangents would ease.
    Keyframe first(0.0f, 1.0f), last(1.0f, 0.0f);
    first.inSlope = first.outSlope = last.inSlope = last.outSlope = -1.0f;
    AnimationCurve curve;
    curve.AddKey(first);
    curve.AddKey(last);
    MinMaxCurve c;
    c.SetCurves(MinMaxCurve::kStateCurve, 1.0f, curve, AnimationCurve());
    return c;
}

MinMaxCurve Curve(std::initializer_list<std::pair<float, float>> points, int state = MinMaxCurve::kStateCurve,
                  AnimationCurve lower = AnimationCurve())
{
    // points is the upper curve. lower only matters in a state that uses two curves, so the
    // default is an empty one.
    MinMaxCurve c;
    c.SetCurves(state, 1.0f, Points(points), lower);
    return c;
}
} // namespace

TEST(ParticleModules, VelocityAddsItsCurveToTheAnimatedVelocity)
{
    Spaces s;
    VelocityModule velocity;
    velocity.x = Constant(2.0f);
    velocity.y = Constant(0.0f);
    velocity.z = Constant(0.0f);
    ParticleSystemParticles p = Store(1);
    velocity.Update(s.ro, s.state, p, 0, 1);
    EXPECT_EQ(Vector3f(2, 0, 0), p.animatedVelocity[0]);

    // x random between two curves, y and z constant: the upper polynomial.
    velocity.x = Curve({{0, 1}, {1, 1}}, MinMaxCurve::kStateRandomBetweenCurves, Points({{0, -1}, {1, -1}}));
    // The check below is about the polynomial path, so the test stops here if the curve did not
    // qualify for it.
    ASSERT_TRUE(velocity.x.isOptimized);
    p = Store(20, 0.5f);
    velocity.Update(s.ro, s.state, p, 0, 20);
    // The curves are flat at 1 and -1, so age plays no part. A blend by a random factor would
    // scatter x between them; 1 for all twenty particles means that the upper curve alone was
    // used.
    for (size_t i = 0; i < 20; ++i)
        ASSERT_NEAR(1.0f, p.animatedVelocity[i].x, 1e-5f);
    // With y a curve that does not qualify (four keys, not optimized) x blends by rx.
    AnimationCurve wiggly = Points({{0, 0}, {0.3f, 1}, {0.6f, 0}, {1, 1}});
    velocity.y.SetCurves(MinMaxCurve::kStateCurve, 1.0f, wiggly, AnimationCurve());
    // Cleared after SetCurves so that the flag is false whatever the setter decided. x keeps its
    // curves, so the change in its result comes from y alone.
    velocity.y.isOptimized = false;
    p = Store(20, 0.5f);
    velocity.Update(s.ro, s.state, p, 0, 20);
    // Counts the particles whose x is more than 0.001 away from both 1 and -1. A random blend of
    // the two lands strictly between them almost every time, and the bound of 15 out of 20 leaves
    // room for a few draws near an end.
    int blended = 0;
    for (size_t i = 0; i < 20; ++i)
        blended += std::fabs(std::fabs(p.animatedVelocity[i].x) - 1.0f) > 1e-3f ? 1 : 0;
    EXPECT_GT(blended, 15);
}

TEST(ParticleModules, TheAnalyticVelocityOfANewParticleIsTheCurveAtZero)
{
    Spaces s;
    VelocityModule velocity;
    velocity.x = Curve({{0, 3}, {1, 7}});
    velocity.y = Constant(0.0f);
    velocity.z = Constant(0.0f);
    ParticleSystemParticles p = Store(1, 0.0f);
    // At age 0 no time has passed, so the integrated position stays at the origin while the
    // velocity is already the curve's first value, 3 and not 7.
    velocity.UpdateProcedural(s.ro, s.state, p, 0);
    EXPECT_EQ(Vector3f(0, 0, 0), p.position[0]);
    EXPECT_NEAR(3.0f, p.animatedVelocity[0].x, 1e-5f);
}

TEST(ParticleModules, VelocityCurvesInAnotherSpaceAreTurned)
{
    Spaces s;
    // sin 45° = cos 45° = 0.7071, which makes this a turn of 90° about y. The offset of 5 must not
    // show in any result, because a velocity is a direction and only the rotation applies to it.
    s.state.localToWorld.SetTR(Vector3f(5, 0, 0), Quaternionf(0.0f, 0.7071068f, 0.0f, 0.7071068f));
    VelocityModule velocity;
    velocity.x = Constant(1.0f);
    velocity.y = Constant(0.0f);
    velocity.z = Constant(0.0f);
    // The velocity is turned only when the two flags differ. World curves in a local system take
    // the inverse rotation, x to z; local curves in a world system take the rotation itself, x to
    // -z.
    struct Case
    {
        bool systemInWorld, curvesInWorld;
        Vector3f expected;
    };
    // The turn is a quarter about y: world x is local z.
    for (const Case& c : {Case{false, true, Vector3f(0, 0, 1)}, Case{false, false, Vector3f(1, 0, 0)},
                          Case{true, true, Vector3f(1, 0, 0)}, Case{true, false, Vector3f(0, 0, -1)}})
    {
        // moveWithTransform means simulation in local space, hence the negation.
        s.ro.moveWithTransform = !c.systemInWorld;
        velocity.inWorldSpace = c.curvesInWorld;
        // A new store for each case, since Update adds to animatedVelocity and the cases would
        // otherwise pile up.
        ParticleSystemParticles p = Store(1);
        velocity.Update(s.ro, s.state, p, 0, 1);
        EXPECT_NEAR(c.expected.x, p.animatedVelocity[0].x, 1e-5f);
        EXPECT_NEAR(c.expected.z, p.animatedVelocity[0].z, 1e-5f);
    }
}

TEST(ParticleModules, ForceAcceleratesAndIntegratesAnalytically)
{
    Spaces s;
    ForceModule force;
    force.x = Constant(0.0f);
    force.y = Constant(-10.0f);
    force.z = Constant(0.0f);
    ParticleSystemParticles p = Store(1);
    // Force changes velocity, which persists between steps, so the steps accumulate: -10 * 0.1 =
    // -1 per step gives -1, -2, -3.
    for (int step = 1; step <= 3; ++step)
    {
        force.Update(s.ro, s.state, p, 0, 1, 0.1f);
        EXPECT_NEAR(-1.0f * float(step), p.velocity[0].y, 1e-5f);
    }
    force.x = Constant(4.0f);
    force.y = Constant(0.0f);
    p = Store(1, 0.25f);
    force.UpdateProcedural(s.ro, s.state, p, 0);
    // Lifetime 2 at t 0.25: half a second under 4.
    EXPECT_NEAR(2.0f, p.velocity[0].x, 1e-4f);
    EXPECT_NEAR(0.5f, p.position[0].x, 1e-4f);
    // At age 0.5 one second has passed: velocity 4 * 1 = 4 and position 4 * 1 / 2 = 2. Twice the
    // time gives twice the velocity but four times the distance of the case before.
    p = Store(1, 0.5f);
    force.UpdateProcedural(s.ro, s.state, p, 0);
    EXPECT_NEAR(4.0f, p.velocity[0].x, 1e-4f);
    EXPECT_NEAR(2.0f, p.position[0].x, 1e-4f);
}

TEST(ParticleModules, ForceDrawsNewRandomValuesEveryStepOnlyWhenAsked)
{
    Spaces s;
    for (bool perFrame : {false, true})
    {
        SCOPED_TRACE(perFrame);
        ForceModule force;
        force.x.SetRandomConstants(-1.0f, 1.0f);
        force.y.SetRandomConstants(-1.0f, 1.0f);
        force.z.SetRandomConstants(-1.0f, 1.0f);
        force.randomizePerFrame = perFrame;
        ParticleSystemParticles p = Store(1);
        // Velocity gained in each of three equal steps. With a step length of 1 the gain is the
        // drawn force itself.
        std::vector<float> changes;
        for (int step = 0; step < 3; ++step)
        {
            const float before = p.velocity[0].x;
            force.Update(s.ro, s.state, p, 0, 1, 1.0f);
            changes.push_back(p.velocity[0].x - before);
        }
        // Without randomizePerFrame the particle keeps one draw and the three gains are equal;
        // with it, at least one of them must differ. Comparing with !perFrame covers both cases in
        // one line.
        EXPECT_EQ(!perFrame, changes[0] == changes[1] && changes[1] == changes[2]);
        // A fresh module draws the same sequence.
        ForceModule again;
        // Only the settings are copied, so whatever the first module advanced while it drew is
        // left behind. q has the same seed, 1000, and starts at rest, so its velocity after one
        // step is the first gain.
        again.x = force.x, again.y = force.y, again.z = force.z;
        again.randomizePerFrame = perFrame;
        ParticleSystemParticles q = Store(1);
        again.Update(s.ro, s.state, q, 0, 1, 1.0f);
        EXPECT_FLOAT_EQ(changes[0], q.velocity[0].x);
    }
}

TEST(ParticleModules, TheSpeedLimitDampsTowardsItsLimit)
{
    Spaces s;
    // One row is one module set-up. after lists the velocity expected after each successive Update
    // on the same particle, so a row with two entries also checks that damping carries on from the
    // previous result.
    struct Case
    {
        const char* name;
        bool separate;
        float limit;
        Vector3f axes;
        float dampen;
        Vector3f velocity;
        std::vector<Vector3f> after;
    };
    // dampen is the share of the excess removed per update: 10 over a limit of 5 loses half of 5
    // to give 7.5, then half of 2.5 to give 6.25. With separate axes the sign is kept, -3 to -1,
    // and the limits of 100 do not bite. The last row's speed is below the tolerance; it is there
    // for the tiny length, where a division could give a wild or undefined value.
    const Case cases[] = {
        {"speed, dampen 1", false, 5, {}, 1.0f, {10, 0, 0}, {{5, 0, 0}}},
        {"speed, dampen 0.5", false, 5, {}, 0.5f, {0, 10, 0}, {{0, 7.5f, 0}, {0, 6.25f, 0}}},
        {"axes, dampen 1", true, 0, {1, 100, 100}, 1.0f, {-3, 0, 0}, {{-1, 0, 0}}},
        {"speed nearly still", false, 5, {}, 1.0f, {0, 0, 1e-6f}, {{0, 0, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ClampVelocityModule limit;
        limit.separateAxis = c.separate;
        limit.magnitude = Constant(c.limit);
        limit.x = Constant(c.axes.x), limit.y = Constant(c.axes.y), limit.z = Constant(c.axes.z);
        limit.dampen = c.dampen;
        ParticleSystemParticles p = Store(1, 0.0f, c.velocity);
        for (const Vector3f& expected : c.after)
        {
            limit.Update(s.ro, s.state, p, 0, 1);
            // Compares the sum of the two velocities, so the check holds whichever of them the
            // module lowers.
            const Vector3f total = p.velocity[0] + p.animatedVelocity[0];
            EXPECT_NEAR(expected.x, total.x, 1e-5f);
            EXPECT_NEAR(expected.y, total.y, 1e-5f);
            EXPECT_NEAR(expected.z, total.z, 1e-5f);
        }
    }
}

TEST(ParticleModules, ColourModulesTintByAgeAndSpeed)
{
    ParticleSystemParticles p = Store(1, 0.5f);
    ColorModule colour;
    colour.gradient.minMaxState = MinMaxGradient::kStateColor;
    colour.gradient.maxColor = ColorRGBA32(255, 255, 255, 128);
    ColorRGBA32 tinted[1] = {ColorRGBA32(200, 100, 50, 255)};
    colour.Update(p, tinted, 0, 1);
    // The product of two channels is a * (b + 1) >> 8. A module value of 255 multiplies by 256 and
    // leaves 200, 100 and 50 unchanged; the alpha is 255 * 129 >> 8 = 128.
    EXPECT_EQ(ColorRGBA32(200, 100, 50, 128), tinted[0]);

    // Opaque black to opaque white, one gradient, at half the life.
    const GradientColorKey keys[2] = {{ColorRGBAf(0, 0, 0, 1), 0.0f}, {ColorRGBAf(1, 1, 1, 1), 1.0f}};
    const GradientAlphaKey alphas[2] = {{1.0f, 0.0f}, {1.0f, 1.0f}};
    colour.gradient.maxGradient.SetKeys(keys, 2, alphas, 2);
    colour.gradient.minMaxState = MinMaxGradient::kStateGradient;
    tinted[0] = ColorRGBA32(255, 255, 255, 255);
    colour.Update(p, tinted, 0, 1);
    // (255 × 128) >> 8 of the module colour 127.
    EXPECT_EQ(ColorRGBA32(127, 127, 127, 255), tinted[0]);

    ColorBySpeedModule bySpeed;
    // Speed is mapped from 2..6 to 0..1 and clamped: 1 falls below and reads black, 4 gives (4 -
    // 2) / (6 - 2) = 0.5, and 10 lies above and reads white.
    bySpeed.range = Vector2f(2, 6);
    bySpeed.gradient.maxGradient.SetKeys(keys, 2, alphas, 2);
    bySpeed.gradient.minMaxState = MinMaxGradient::kStateGradient;
    struct Case
    {
        float speed;
        uint8_t grey;
    };
    for (const Case& c : {Case{1, 0}, Case{4, 127}, Case{10, 255}})
    {
        ParticleSystemParticles moving = Store(1, 0.0f, Vector3f(c.speed, 0, 0));
        ColorRGBA32 out[1] = {ColorRGBA32(255, 255, 255, 255)};
        bySpeed.Update(moving, out, 0, 1);
        EXPECT_NEAR(int(c.grey), int(out[0].r), 1) << c.speed;
    }

    // Two colours: a stable colour per particle.
    ColorModule twoColours;
    twoColours.gradient.minMaxState = MinMaxGradient::kStateRandomBetweenColors;
    twoColours.gradient.minColor = ColorRGBA32(0, 0, 0, 255);
    ParticleSystemParticles many = Store(10, 0.2f);
    ColorRGBA32 first[10], second[10];
    for (int i = 0; i < 10; ++i)
        first[i] = second[i] = ColorRGBA32(255, 255, 255, 255);
    twoColours.Update(many, first, 0, 10);
    // Moves the particles from age 0.2 to 0.75 between the two updates. The colours must not
    // change, so the choice has to come from the seed and not from the age.
    for (size_t i = 0; i < 10; ++i)
        many.lifetime[i] = 0.5f;
    twoColours.Update(many, second, 0, 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(first[i], second[i]);
    // Guards against passing with one shared colour: seeds 1000 and 1077 must give different ones.
    EXPECT_NE(first[0], first[1]);
}

TEST(ParticleModules, SizeModulesScaleTheDrawnSize)
{
    struct Case
    {
        const char* name;
        MinMaxCurve curve;
        float age;
        float expected;
    };
    // A negative factor ends as size 0, not as a mirrored particle. The last two rows share end
    // points and age but differ in tangents; 0.25 and 0.15625 lie far enough apart for the
    // tolerance of 0.02 to tell them apart.
    const Case cases[] = {
        {"constant 2", Constant(2.0f), 0.3f, 2.0f},
        {"constant -1", Constant(-1.0f), 0.3f, 0.0f},
        {"1 to 0 straight, three quarters", StraightFall(), 0.75f, 0.25f},
        // Keys with flat tangents ease: 1 - (3t^2 - 2t^3) at t = 0.75.
        {"1 to 0 at three quarters", Curve({{0, 1}, {1, 0}}), 0.75f, 0.15625f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SizeModule size;
        size.curve = c.curve;
        ParticleSystemParticles p = Store(1, c.age);
        // A size of 1 going in makes the result equal to the factor.
        float sizes[1] = {1.0f};
        size.Update(p, sizes, 0, 1);
        EXPECT_NEAR(c.expected, sizes[0], 0.02f);
    }
    SizeBySpeedModule bySpeed;
    bySpeed.curve = Curve({{0, 0}, {1, 1}});
    bySpeed.range = Vector2f(0, 10);
    // Speed 20 is beyond the range of 0 to 10, so it reads the curve at its end, 1, and the size
    // of 3 stays 3. Reading past the end is what this case rules out.
    ParticleSystemParticles fast = Store(1, 0.0f, Vector3f(20, 0, 0));
    float sizes[1] = {3.0f};
    bySpeed.Update(fast, sizes, 0, 1);
    EXPECT_NEAR(3.0f, sizes[0], 1e-4f);
}

TEST(ParticleModules, RotationModulesTurnStoresThatKeepRotationalSpeed)
{
    RotationModule rotation;
    rotation.curve = Constant(3.14159f);
    ParticleSystemParticles p = Store(1);
    // Runs before the store has been asked to keep rotational speed, so the module has no array to
    // write and must leave the store alone.
    rotation.Update(p, 0, 1);
    p.RequireRotationalSpeed();
    rotation.Update(p, 0, 1);
    // The expected value is that of a single call, so the earlier one left nothing behind.
    EXPECT_NEAR(3.14159f * 0.5f, p.rotationalSpeed[0] * 0.5f, 1e-5f);

    rotation.curve = Constant(2.0f);
    ParticleSystemParticles q = Store(1, 0.25f);
    // The analytic path writes the angle itself: 2 per second over the half second lived at age
    // 0.25 gives 1.
    rotation.UpdateProcedural(q, 0);
    EXPECT_NEAR(1.0f, q.rotation[0], 1e-4f);

    RotationBySpeedModule bySpeed;
    bySpeed.curve = Curve({{0, 0}, {1, 2}});
    bySpeed.range = Vector2f(0, 10);
    // Speed 5 in a range of 0 to 10 reads the curve at 0.5. An eased curve from 0 to 2 is
    // symmetric about its middle, so the value there is 1.
    ParticleSystemParticles moving = Store(1, 0.0f, Vector3f(0, 5, 0));
    bySpeed.Update(moving, 0, 1);
    moving.RequireRotationalSpeed();
    bySpeed.Update(moving, 0, 1);
    EXPECT_NEAR(1.0f, moving.rotationalSpeed[0], 0.02f);
}

TEST(ParticleModules, TheSheetModuleChoosesFramesOverTheWholeSheetOrARow)
{
    // index is what the module writes, a fraction of the whole sheet; expectedFrame is that
    // fraction times the number of tiles.
    struct Case
    {
        const char* name;
        int tilesX, tilesY, animationType, rowIndex;
        bool randomRow;
        MinMaxCurve frame;
        float age;
        float index;
        int expectedFrame;
    };
    // Over the whole sheet 0.5 * 16 is frame 8. On row 1 of two rows the index is (1 + 0.5) / 2 =
    // 0.75, and 0.75 * 8 is frame 6, two tiles into the row that begins at frame 4. A curve value
    // of exactly 1 wraps round to frame 0.
    const Case cases[] = {
        {"4 x 4, constant 0.5", 4, 4, 0, 0, false, Constant(0.5f), 0.3f, 0.5f, 8},
        {"row 1 of 4 x 2, 0.5", 4, 2, 1, 1, false, Constant(0.5f), 0.3f, 0.75f, 6},
        {"1 at the end of life", 4, 4, 0, 0, false, Curve({{0, 0}, {1, 1}}), 1.0f, 0.0f, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UVModule sheet;
        sheet.tilesX = c.tilesX, sheet.tilesY = c.tilesY;
        sheet.animationType = c.animationType;
        sheet.rowIndex = c.rowIndex;
        sheet.randomRow = c.randomRow;
        sheet.frameOverTime = c.frame;
        ParticleSystemParticles p = Store(1, c.age);
        // No expected index is negative, so a module that wrote nothing would fail.
        float index[1] = {-1.0f};
        sheet.Update(p, index, 0, 1);
        EXPECT_NEAR(c.index, index[0], 1e-5f);
        EXPECT_EQ(c.expectedFrame, int(index[0] * float(c.tilesX * c.tilesY)));
    }
    // A random row stays on one row of the sheet.
    UVModule rows;
    rows.tilesX = 4, rows.tilesY = 4, rows.animationType = 1, rows.randomRow = true;
    rows.frameOverTime = Curve({{0, 0}, {1, 1}});
    ParticleSystemParticles p = Store(1, 0.0f);
    std::vector<int> seen;
    for (float age : {0.0f, 0.3f, 0.6f, 0.9f})
    {
        // Ages the same particle in place. Its seed does not change, and the row is drawn from
        // that.
        p.lifetime[0] = 2.0f * (1.0f - age);
        float index[1];
        rows.Update(p, index, 0, 1);
        // Sixteen tiles in rows of four: index * 16 is the frame, and dividing it by 4 as an
        // integer gives the row.
        seen.push_back(int(index[0] * 16.0f) / 4);
    }
    EXPECT_EQ(seen[0], seen[3]);
}

TEST(ParticleModules, AStartLifetimeOfZeroCountsAsTheEndOfLife)
{
    // The arguments are the start lifetime and what is left of it. Zero over zero has no value, so
    // this input needs its own answer, and 1 makes such a particle count as finished.
    EXPECT_EQ(1.0f, NormalizedAge(0.0f, 0.0f));
    EXPECT_EQ(0.5f, NormalizedAge(2.0f, 1.0f));
}

TEST_F(ParticleSimulation, TheAnalyticPathFollowsVelocityAndRotationCurves)
{
    // Builds and plays one system for 0.3 s. Both calls pass the same arguments to System and the
    // same settings, so the runs differ only in the path that procedural selects.
    auto play = [&](bool procedural) {
        ParticleSystem& system = System(9);
        system.GetEmissionModule().rate.SetScalar(50.0f);
        system.GetInitialModule().startLifetime.SetScalar(2.0f);
        system.GetShapeModule().enabled = false;
        VelocityModule& velocity = system.GetVelocityModule();
        velocity.enabled = true;
        velocity.x = Constant(1.5f), velocity.y = Constant(0.0f), velocity.z = Constant(-0.5f);
        system.GetRotationModule().enabled = true;
        system.GetRotationModule().curve = Constant(2.0f);
        // Computed after the modules are set up, because the answer depends on their settings.
        system.GetState().supportsProcedural = system.ComputeProceduralSupport();
        system.GetState().proceduralBlocked = false;
        system.PrepareForUpdate(0.3f, false);
        system.Update(system.GetParticles(), 0.3f, false, procedural, 0);
        return &system;
    };
    ParticleSystem& stepped = *play(false);
    ParticleSystem& analytic = *play(true);
    // If the analytic path were not available, the comparison below would say nothing about it.
    ASSERT_TRUE(analytic.CanUseProcedural());
    const ParticleSystemParticles& a = stepped.GetParticles();
    const ParticleSystemParticles& b = analytic.GetParticles();
    ASSERT_EQ(a.GetParticleCount(), b.GetParticleCount());
    // 50 per second for 0.3 s is about 15 particles, so the loop below cannot pass by having
    // nothing to compare.
    ASSERT_GT(a.GetParticleCount(), 10u);
    // Both stores hold the same particles, possibly in another order.
    for (size_t i = 0; i < a.GetParticleCount(); ++i)
    {
        // Finds the partner by seed. Without a match j stops at the count, and the assertion ends
        // the test before j is used as an index.
        size_t j = 0;
        while (j < b.GetParticleCount() && b.randomSeed[j] != a.randomSeed[i])
            ++j;
        ASSERT_LT(j, b.GetParticleCount());
        EXPECT_NEAR(a.position[i].x, b.position[j].x, 1e-4f);
        EXPECT_NEAR(a.position[i].z, b.position[j].z, 1e-4f);
        EXPECT_NEAR(a.rotation[i], b.rotation[j], 1e-4f);
    }
}
