/*
 * Copies, averages and layers root-motion records, one selected group of transforms at a time. The
 * operations that take a mask build a Selection from their flags, and ForSelected hands the chosen
 * transform pairs to a small lambda that holds the arithmetic. The gravity weight is a plain float
 * outside that walk, so it is handled separately under the same delta flag. A group that is not
 * selected keeps its old contents, except in MotionOutputBlend, which clears the destination
 * first.
 */
#include "Runtime/Animator/movanta/MotionOutput.h"

#include <cmath>

#include "Runtime/Animator/movanta/xform.h"

namespace movanta
{
namespace animation
{
namespace
{
using namespace math;

// Fixes the choice of parts once per call, so the transforms and the gravity weight follow the
// same delta flag. A humanoid with the root bit set but no root motion gets the delta without the
// motion frames.
struct Selection
{
    bool delta;
    bool motion;
    bool previous;

    Selection(bool rootMotion, bool humanoid, const human::HumanPoseMask& mask)
        : delta(rootMotion || (humanoid && mask.Test(human::kMaskRootIndex))),
          motion(rootMotion),
          previous(humanoid && human::HumanPoseMaskHasBothLegs(mask))
    {
    }
};

// Runs function(destination xform, source xform) over the selected parts,
// in the order delta, motion, previous.
template <class Function>
void ForSelected(const Selection& selection, MotionOutput& destination, const MotionOutput& source,
                 Function&& function)
{
    if (selection.delta)
        function(destination.m_DX, source.m_DX);
    if (selection.motion)
    {
        function(destination.m_MotionX, source.m_MotionX);
        function(destination.m_MotionStartX, source.m_MotionStartX);
        function(destination.m_MotionStopX, source.m_MotionStopX);
    }
    if (selection.previous)
    {
        function(destination.m_PrevRootX, source.m_PrevRootX);
        function(destination.m_PrevLeftFootX, source.m_PrevLeftFootX);
        function(destination.m_PrevRightFootX, source.m_PrevRightFootX);
    }
}

float SignOf(float x)
{
    return std::signbit(x) ? -1.0f : 1.0f;
}
} // namespace

void MotionOutputReset(MotionOutput& motion)
{
    motion = MotionOutput();
}

void MotionOutputCopy(MotionOutput& destination, const MotionOutput& source, bool rootMotion, bool humanoid,
                      const human::HumanPoseMask& mask)
{
    const Selection selection(rootMotion, humanoid, mask);
    ForSelected(selection, destination, source, [](xform& d, const xform& s) { d = s; });
    if (selection.delta)
        destination.m_GravityWeight = source.m_GravityWeight;
}

void MotionOutputBlend(MotionOutput& destination, const MotionOutput* const* motions, const float* weights,
                       uint32_t count, bool rootMotion, bool humanoid, const human::HumanPoseMask& mask)
{
    const Selection selection(rootMotion, humanoid, mask);
    // The default xform holds the identity rotation, which would count as one more motion in the
    // sums, so they start from a zero quaternion. Unselected parts and m_TargetX stay at this
    // value. The destination must not be one of the motions, because it is cleared before they are
    // read.
    xform cleared;
    cleared.q = float4(0, 0, 0, 0);
    for (xform* x : {&destination.m_DX, &destination.m_MotionX, &destination.m_MotionStartX,
                     &destination.m_MotionStopX, &destination.m_PrevRootX, &destination.m_PrevLeftFootX,
                     &destination.m_PrevRightFootX, &destination.m_TargetX})
        *x = cleared;
    destination.m_GravityWeight = 0;
    float sum = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const float w = weights[i];
        sum += w;
        ForSelected(selection, destination, *motions[i], [w](xform& d, const xform& s) {
            d.t = d.t + s.t * w;
            // q and -q are the same rotation; flipping to the side of the running sum keeps two
            // similar rotations from cancelling out.
            const float4 q = Dot4(d.q, s.q) < 0.0f ? s.q * -1.0f : s.q;
            d.q = d.q + q * w;
        });
        if (selection.delta)
            destination.m_GravityWeight += w * motions[i]->m_GravityWeight;
    }
    // The identity takes up whatever weight the motions leave below 1.
    const float rest = std::fmin(std::fmax(1.0f - sum, 0.0f), 1.0f);
    ForSelected(selection, destination, destination,
                [rest](xform& d, const xform&) { d.q = Normalize(d.q + float4(0, 0, 0, rest)); });
    // Gravity becomes a true average while translations stay scaled by the weights: gravity 1 and
    // 0, both at weight 0.25, give 0.25 / 0.5 = 0.5.
    if (selection.delta && sum > 0.0f)
        destination.m_GravityWeight /= sum;
}

void MotionOutputAddBlend(MotionOutput& destination, const MotionOutput& source, float weight, bool rootMotion,
                          bool humanoid, const human::HumanPoseMask& mask)
{
    const Selection selection(rootMotion, humanoid, mask);
    const float w = weight;
    ForSelected(selection, destination, source, [w](xform& d, const xform& s) {
        // Scaling only the vector part fades the rotation towards the identity: 90 degrees at
        // weight 0.5 becomes about 53 degrees, not 45.
        const float4 q = Normalize(float4(w * s.q.x, w * s.q.y, w * s.q.z, s.q.w));
        const float4 scale = Power(s.s, w);
        // The translation is added in the destination's frame, so it must use d.q and d.s before
        // the next lines change them.
        d.t = d.t + Rotate(d.q, d.s * (s.t * w));
        d.q = Normalize(QuatMul(d.q, q));
        d.s = d.s * scale;
    });
    if (selection.delta)
        destination.m_GravityWeight += w * source.m_GravityWeight;
}

void MotionOutputOverrideBlend(MotionOutput& destination, const MotionOutput& source, float weight,
                               bool rootMotion, bool humanoid, const human::HumanPoseMask& mask)
{
    if (weight >= 1.0f)
    {
        MotionOutputCopy(destination, source, rootMotion, humanoid, mask);
        return;
    }
    const Selection selection(rootMotion, humanoid, mask);
    const float w = weight;
    ForSelected(selection, destination, source, [w](xform& d, const xform& s) {
        d.t = d.t + (s.t - d.t) * w;
        const float4 q = Dot4(s.q, d.q) < 0.0f ? s.q * -1.0f : s.q;
        d.q = Normalize(d.q + (q - d.q) * w);
        // Scale blends geometrically, so 1 and 4 at weight 0.5 give 2. The powers need magnitudes,
        // so the sign is taken apart and comes from the source only above weight 0.5.
        for (int c = 0; c < 4; ++c)
        {
            const float sign = SignOf(w > 0.5f ? s.s[c] : d.s[c]);
            d.s[c] = sign * std::pow(std::fabs(d.s[c]), 1.0f - w) * std::pow(std::fabs(s.s[c]), w);
        }
    });
    if (selection.delta)
        destination.m_GravityWeight =
            destination.m_GravityWeight + (source.m_GravityWeight - destination.m_GravityWeight) * w;
}
} // namespace animation
} // namespace movanta
