#pragma once

// The operations on root-motion records: reset, masked copy, the weighted
// blend of one layer's leaves, and the additive and override blends of a
// layer into the output. Three selectors pick the parts they touch: the
// delta ("m_DX" and the gravity weight) with root motion or a humanoid body
// bit, the motion frames with root motion, the previous root and feet for a
// humanoid whose mask holds both legs.

#include <cstdint>

#include "Runtime/Animator/movanta/Workspaces.h"

namespace movanta
{
namespace animation
{
void MotionOutputReset(MotionOutput& motion);
void MotionOutputCopy(MotionOutput& destination, const MotionOutput& source, bool rootMotion, bool humanoid,
                      const human::HumanPoseMask& mask);
void MotionOutputBlend(MotionOutput& destination, const MotionOutput* const* motions, const float* weights,
                       uint32_t count, bool rootMotion, bool humanoid, const human::HumanPoseMask& mask);
void MotionOutputAddBlend(MotionOutput& destination, const MotionOutput& source, float weight, bool rootMotion,
                          bool humanoid, const human::HumanPoseMask& mask);
void MotionOutputOverrideBlend(MotionOutput& destination, const MotionOutput& source, float weight,
                               bool rootMotion, bool humanoid, const human::HumanPoseMask& mask);
} // namespace animation
} // namespace movanta
