/*
 * Exercises the animator's value arrays: building them from a constant, blending, layering,
 * additive deltas, mapped copies and mask logic. A constant lists the kinds, and both value arrays
 * and masks are made from it, so an index means the same value in each. Tests built on OneOfEach
 * change a few entries, run an operation and read the entries back. BlendLayerValues also clears
 * flags in its remaining mask, so the state of that mask before a call decides which base a layer
 * blends against.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Tests/Animator/MovantaTestSupport.h"

using namespace MovantaTests;

namespace
{
// One value of each kind that has an array (bool, int, float, position,
// quaternion, scale), every flag of the mask set.
struct OneOfEach
{
    // Backs the constant, the mask and the arrays from Make; the tests free none of them one by
    // one.
    memory::ChainedAllocator allocator;
    ValueArrayConstant* constant;
    ValueArrayMask* mask;

    OneOfEach()
    {
        const uint32_t kinds[] = {kBoolType, kInt32Type, kFloatType, kPositionType, kQuaternionType, kScaleType};
        constant = MakeValueArrayConstant(kinds, 6, allocator);
        // The mask takes its layout from the constant, so the constant must exist first. A new
        // mask has its flags clear, which would make the operations skip the values, hence the
        // fill.
        mask = MakeValueMask(*constant, allocator);
        FillValueMask(*mask, true);
    }
    ValueArray* Make() { return MakeValueArray(*constant, allocator); }
};

void ExpectNear(const float4& actual, const float4& expected, float tolerance = 1e-5f)
{
    // Signs count: a quaternion and its negative are the same rotation but do not match here.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "lane " << i;
}

// Quaternion in x, y, z, w order, built from half the angle: 0.7 gives about (0, 0, 0.343, 0.939).
float4 AxisAngleZ(float radians)
{
    return {0, 0, std::sin(radians / 2), std::cos(radians / 2)};
}
} // namespace

TEST(ValueArray, KindsNumberTheirValuesWithinTheirArrays)
{
    memory::ChainedAllocator allocator;
    const uint32_t kinds[] = {1, 3, 4, 9, 6, 7, 8, 0, 2, 5, 10, 1, 6};
    ValueArrayConstant* constant = MakeValueArrayConstant(kinds, 13, allocator);
    // An index counts the earlier values in the same array, not of the same kind: 9 occurs once
    // yet gets 1, because a kind listed before it shares its array. The last two entries repeat
    // kinds 1 and 6, so they get 1 as well.
    const uint32_t indices[] = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(constant->m_ValueArray[i].m_Index, indices[i]) << i;

    ValueArray* values = MakeValueArray(*constant, allocator);
    // The six counts add up to 9, so four of the 13 values lie in none of these arrays; their
    // index is 0 all the same.
    EXPECT_EQ(values->m_BoolCount, 2u);
    EXPECT_EQ(values->m_IntCount, 1u);
    EXPECT_EQ(values->m_FloatCount, 2u);
    EXPECT_EQ(values->m_PositionCount, 2u);
    EXPECT_EQ(values->m_QuaternionCount, 1u);
    EXPECT_EQ(values->m_ScaleCount, 1u);
    // A new array starts neutral, with the identity rotation and a scale of one rather than zeros.
    // Later tests rely on this for the entries they do not set.
    ExpectNear(values->m_QuaternionValues[0], {0, 0, 0, 1});
    ExpectNear(values->m_ScaleValues[0], {1, 1, 1, 1});

    ValueArrayMask* mask = MakeValueMask(*constant, allocator);
    // A mask keeps no bool flags although the constant has two bool entries: the count is zero and
    // the pointer null, so it must not be indexed.
    EXPECT_EQ(mask->m_BoolCount, 0u);
    EXPECT_TRUE(mask->m_BoolValues.IsNull());
    EXPECT_EQ(mask->m_FloatCount, 2u);
    EXPECT_EQ(mask->m_PositionCount, 2u);
    EXPECT_EQ(mask->m_IntValues[0], 0);

    // With the same ID twice the first match wins. The result is the position in the constant's
    // list, 4, not the m_Index of that value, which is 0.
    constant->m_ValueArray[4].m_ID = 77;
    constant->m_ValueArray[9].m_ID = 77;
    EXPECT_EQ(FindValueConstantIndex(constant, 77), 4);
    EXPECT_EQ(FindValueConstantIndex(constant, 78), -1);
    EXPECT_EQ(FindValueConstantIndex(nullptr, 77), -1);
}

TEST(ValueArray, BlendValuesWeighsInputsAndTheDefaults)
{
    OneOfEach fixture;
    ValueArray* defaults = fixture.Make();
    ValueArray* inputs[3] = {fixture.Make(), fixture.Make(), fixture.Make()};
    for (int k = 0; k < 3; ++k)
    {
        inputs[k]->m_IntValues[0] = 10 + k;
        inputs[k]->m_FloatValues[0] = float(k + 1);
    }
    defaults->m_FloatValues[0] = 100;
    ValueArray* output = fixture.Make();
    const ValueArray* list[3] = {inputs[0], inputs[1], inputs[2]};

    // The weights add up to 0.9, so the defaults get the missing 0.1: 0.4 + 0.8 + 0.3 + 10 = 11.5.
    // An int cannot be mixed and comes from the heaviest input; on the tie at 0.4 the first one
    // wins, giving 10.
    const float weights[3] = {0.4f, 0.4f, 0.1f};
    BlendValues(defaults, *output, list, weights, 3, *fixture.mask);
    EXPECT_EQ(output->m_IntValues[0], 10);
    EXPECT_NEAR(output->m_FloatValues[0], 0.4f * 1 + 0.4f * 2 + 0.1f * 3 + 0.1f * 100, 1e-4f);
    // Without defaults the sum is neither topped up nor normalised: 1.5 stays 1.5.
    BlendValues(nullptr, *output, list, weights, 3, *fixture.mask);
    EXPECT_NEAR(output->m_FloatValues[0], 0.4f * 1 + 0.4f * 2 + 0.1f * 3, 1e-5f);

    // Now the second and third inputs tie at 0.5 and both outweigh the first, so the int is the
    // second's 11.
    const float later[3] = {0.2f, 0.5f, 0.5f};
    BlendValues(nullptr, *output, list, later, 3, *fixture.mask);
    EXPECT_EQ(output->m_IntValues[0], 11);
}

TEST(ValueArray, BlendValuesKeepsRotationsInOneHemisphereAndNeverGivesNaN)
{
    OneOfEach fixture;
    ValueArray* a = fixture.Make();
    ValueArray* b = fixture.Make();
    const float4 q = AxisAngleZ(0.7f);
    a->m_QuaternionValues[0] = q;
    // The negated quaternion is the same rotation. A plain half-and-half sum would cancel to zero,
    // so b has to be flipped towards a before adding; the result keeps the sign of a.
    b->m_QuaternionValues[0] = {-q.x, -q.y, -q.z, -q.w};
    ValueArray* output = fixture.Make();
    const ValueArray* list[2] = {a, b};
    const float half[2] = {0.5f, 0.5f};
    BlendValues(nullptr, *output, list, half, 2, *fixture.mask);
    ExpectNear(output->m_QuaternionValues[0], q);

    // With no weight at all the rotation sum has zero length, and normalising it would divide zero
    // by zero. The identity is expected instead.
    const float none[2] = {0, 0};
    BlendValues(nullptr, *output, list, none, 2, *fixture.mask);
    ExpectNear(output->m_QuaternionValues[0], {0, 0, 0, 1});
    EXPECT_FALSE(std::isnan(output->m_ScaleValues[0].x));
}

TEST(ValueArray, OverrideLayersBlendAgainstTheBaseOrCopyAtFullWeight)
{
    OneOfEach fixture;
    ValueArray* defaults = fixture.Make();
    ValueArray* layer = fixture.Make();
    layer->m_IntValues[0] = 5;
    layer->m_FloatValues[0] = 4;
    layer->m_ScaleValues[0] = {-4, 4, 1, 1};
    layer->m_BoolValues[0] = true;
    ValueArray* output = fixture.Make();

    struct Case
    {
        float weight;
        int expectedInt;
        float expectedScaleSignX;
    };
    // Ints and the sign of a scale cannot be interpolated, so they switch to the layer only above
    // half weight: 0.5 still keeps the base, 0.51 takes the layer. Floats blend in proportion,
    // giving 2 and 2.04.
    for (const Case& c : {Case{0.5f, 0, 1.0f}, Case{0.51f, 5, -1.0f}})
    {
        // Made anew for each case because the blend clears the flags. With a used mask the second
        // case would start from the first one's 2 and give 3.02 instead of 2.04.
        ValueArrayMask* remaining = MakeValueMask(*fixture.constant, fixture.allocator);
        FillValueMask(*remaining, true);
        // The 0 after the weight selects the override blend; the subtract-and-add-back test passes
        // 1 there for the additive one.
        BlendLayerValues(*defaults, *layer, *fixture.mask, c.weight, 0, *output, *remaining);
        EXPECT_EQ(output->m_IntValues[0], c.expectedInt) << c.weight;
        EXPECT_EQ(std::signbit(output->m_ScaleValues[0].x), c.expectedScaleSignX < 0) << c.weight;
        EXPECT_NEAR(output->m_FloatValues[0], c.weight * 4, 1e-5f);
        // Every written value's remaining flag is cleared; bools stay.
        EXPECT_EQ(remaining->m_FloatValues[0], 0);
        EXPECT_EQ(remaining->m_IntValues[0], 0);
        EXPECT_FALSE(output->m_BoolValues[0]);
    }

    // Without the remaining flag the output itself is the base.
    ValueArrayMask* remaining = MakeValueMask(*fixture.constant, fixture.allocator);
    // The last loop pass wrote 2.04; a round 2 makes the base easy to tell. Halfway from 2 to 4 is
    // 3, while the default base of 0 would give 2.
    output->m_FloatValues[0] = 2;
    BlendLayerValues(*defaults, *layer, *fixture.mask, 0.5f, 0, *output, *remaining);
    EXPECT_NEAR(output->m_FloatValues[0], 3, 1e-5f);

    // A weight above one copies the layer exactly. Interpolating would overshoot, from 3 to 4.5.
    BlendLayerValues(*defaults, *layer, *fixture.mask, 1.5f, 0, *output, *remaining);
    EXPECT_EQ(output->m_FloatValues[0], 4);
    ExpectNear(output->m_ScaleValues[0], {-4, 4, 1, 1});
}

TEST(ValueArray, UnmaskedValuesAreLeftAsTheyWere)
{
    OneOfEach fixture;
    ValueArray* defaults = fixture.Make();
    ValueArray* layer = fixture.Make();
    layer->m_FloatValues[0] = 4;
    ValueArray* output = fixture.Make();
    // 9 differs from both the default 0 and the layer's 4, so a write from either would show.
    output->m_FloatValues[0] = 9;
    ValueArrayMask* layerMask = MakeValueMask(*fixture.constant, fixture.allocator);
    ValueArrayMask* remaining = MakeValueMask(*fixture.constant, fixture.allocator);
    FillValueMask(*remaining, true);
    BlendLayerValues(*defaults, *layer, *layerMask, 1, 0, *output, *remaining);
    EXPECT_EQ(output->m_FloatValues[0], 9);
    // The flag stays set, so a later layer that does cover this value would still blend against
    // the defaults.
    EXPECT_EQ(remaining->m_FloatValues[0], 1);
}

TEST(ValueArray, SubtractingAReferenceAndAddingItBackRestoresTheValues)
{
    OneOfEach fixture;
    ValueArray* reference = fixture.Make();
    reference->m_PositionValues[0] = {1, 2, 3, 0};
    reference->m_QuaternionValues[0] = AxisAngleZ(0.3f);
    ValueArray* sampled = fixture.Make();
    sampled->m_PositionValues[0] = {4, -1, 0.5f, 0};
    sampled->m_QuaternionValues[0] = AxisAngleZ(1.1f);
    ValueArray* values = fixture.Make();
    // The subtraction works in place, so it gets a copy and sampled is kept for the comparison.
    CopyValues(*sampled, *values);

    SubtractReferenceValues(*reference, *values, *fixture.mask);
    ValueArray* output = fixture.Make();
    ValueArrayMask* remaining = MakeValueMask(*fixture.constant, fixture.allocator);
    FillValueMask(*remaining, true);
    // The remaining flags are set, so the deltas are added to the reference passed as defaults and
    // not to the fresh output. For x the delta is 4 - 1 = 3, and 1 + 3 gives 4 again.
    BlendLayerValues(*reference, *values, *fixture.mask, 1, 1, *output, *remaining);
    ExpectNear(output->m_PositionValues[0], sampled->m_PositionValues[0]);
    ExpectNear(output->m_QuaternionValues[0], sampled->m_QuaternionValues[0]);
}

TEST(ValueArray, AScaleDividedByAZeroReferenceComponentKeepsIt)
{
    OneOfEach fixture;
    ValueArray* reference = fixture.Make();
    reference->m_ScaleValues[0] = {0, 2, 1, 1};
    ValueArray* values = fixture.Make();
    // Scales are divided, not subtracted: y becomes 4 / 2 = 2, while x has a zero divisor and
    // keeps its 3 instead of turning infinite.
    values->m_ScaleValues[0] = {3, 4, 1, 1};
    SubtractReferenceValues(*reference, *values, *fixture.mask);
    ExpectNear(values->m_ScaleValues[0], {3, 2, 1, 1});
}

TEST(ValueArray, AWeightedDeltaOfNothingChangesNothing)
{
    OneOfEach fixture;
    ValueArray* first = fixture.Make();
    ValueArray* second = fixture.Make();
    first->m_FloatValues[0] = 3;
    first->m_QuaternionValues[0] = AxisAngleZ(0.5f);
    first->m_ScaleValues[0] = {2, 2, 2, 1};
    ValueArray* values = fixture.Make();
    values->m_FloatValues[0] = 1;
    values->m_QuaternionValues[0] = AxisAngleZ(0.2f);

    AddWeightedDelta(*first, *second, *values, 0, *fixture.mask);
    EXPECT_EQ(values->m_FloatValues[0], 1);
    ExpectNear(values->m_QuaternionValues[0], AxisAngleZ(0.2f));
    // The delta of an array against itself is zero, so even a weight above one must leave the
    // values alone. The check after the loop needs them unchanged.
    for (float weight : {0.0f, 0.3f, 1.0f, 2.5f})
    {
        AddWeightedDelta(*first, *first, *values, weight, *fixture.mask);
        EXPECT_EQ(values->m_FloatValues[0], 1) << weight;
        ExpectNear(values->m_QuaternionValues[0], AxisAngleZ(0.2f));
    }
    AddWeightedDelta(*first, *second, *values, 0.5f, *fixture.mask);
    // The float adds its weighted difference: 1 + 0.5 * (3 - 0) = 2.5.
    EXPECT_NEAR(values->m_FloatValues[0], 2.5f, 1e-5f);
    // Half the delta's vector part over its scalar part: a half-way angle
    // close to, not exactly, half the angle.
    const float halfDelta = 2 * std::atan2(0.5f * std::sin(0.25f), std::cos(0.25f));
    // The applied angle is about 0.254 instead of 0.25, a gap the tolerance is fine enough to
    // notice.
    ExpectNear(values->m_QuaternionValues[0], AxisAngleZ(0.2f + halfDelta));
    // A scale delta is a ratio raised to the weight: (2 / 1) to the power 0.5, times the current
    // 1.
    EXPECT_NEAR(values->m_ScaleValues[0].x, std::sqrt(2.0f), 1e-5f);
}

TEST(ValueArray, MappedCopiesSkipOtherKindsAndABoolReceivesNoTrigger)
{
    memory::ChainedAllocator allocator;
    const uint32_t sourceKinds[] = {kFloatType, kTriggerType, kFloatType};
    const uint32_t targetKinds[] = {kFloatType, kBoolType, kInt32Type};
    ValueArrayConstant* sourceConstant = MakeValueArrayConstant(sourceKinds, 3, allocator);
    ValueArrayConstant* targetConstant = MakeValueArrayConstant(targetKinds, 3, allocator);
    ValueArray* source = MakeValueArray(*sourceConstant, allocator);
    source->m_FloatValues[0] = 1;
    source->m_FloatValues[1] = 2;
    // The trigger's state is stored among the bools, so only a check on the kind keeps it out of
    // the target's bool.
    source->m_BoolValues[0] = true;
    ValueArray* target = MakeValueArray(*targetConstant, allocator);

    // Entry t names the source value for target t. Target 0 takes source 2, the second float,
    // which is 2; the trigger is not copied to the bool, nor the float to the int.
    const int32_t byTarget[] = {2, 1, 0};
    CopyValuesByTargetMap(*sourceConstant, *source, *targetConstant, *target, byTarget);
    EXPECT_EQ(target->m_FloatValues[0], 2);
    EXPECT_FALSE(target->m_BoolValues[0]);
    EXPECT_EQ(target->m_IntValues[0], 0);

    // Here entry s names the target for source s, and -1 sends it nowhere. Source 0 puts 1 in the
    // float, and the last source cannot overwrite it with 2.
    const int32_t bySource[] = {0, 1, -1};
    CopyValuesBySourceMap(*sourceConstant, *source, *targetConstant, *target, bySource);
    EXPECT_EQ(target->m_FloatValues[0], 1);
    EXPECT_FALSE(target->m_BoolValues[0]);
}

TEST(ValueArray, MaskLogicCombinesFlagsOfEveryKindButBools)
{
    OneOfEach fixture;
    ValueArrayMask* a = MakeValueMask(*fixture.constant, fixture.allocator);
    ValueArrayMask* b = MakeValueMask(*fixture.constant, fixture.allocator);
    a->m_FloatValues[0] = 1;
    b->m_IntValues[0] = 1;
    // The first mask is changed and the second only read. As (float, int), a goes from (1, 0) to
    // (1, 1) by union with (0, 1), to (0, 1) by intersection and to (1, 0) by the flip.
    UniteValueMask(*a, *b);
    EXPECT_EQ(a->m_FloatValues[0], 1);
    EXPECT_EQ(a->m_IntValues[0], 1);
    IntersectValueMask(*a, *b);
    EXPECT_EQ(a->m_FloatValues[0], 0);
    EXPECT_EQ(a->m_IntValues[0], 1);
    FlipValueMask(*a);
    EXPECT_EQ(a->m_FloatValues[0], 1);
    EXPECT_EQ(a->m_IntValues[0], 0);
    // The destination comes first here, unlike CopyValues and CopyValuesMasked, which take the
    // source first.
    CopyValueMask(*a, *b);
    EXPECT_EQ(a->m_FloatValues[0], 0);
    EXPECT_EQ(a->m_IntValues[0], 1);

    ValueArray* source = fixture.Make();
    source->m_BoolValues[0] = true;
    source->m_IntValues[0] = 4;
    ValueArray* destination = fixture.Make();
    // The mask has no flag for bools, so the masked copy leaves them out even when the source
    // holds true.
    CopyValuesMasked(*source, *destination, *b);
    EXPECT_EQ(destination->m_IntValues[0], 4);
    EXPECT_FALSE(destination->m_BoolValues[0]);
}
