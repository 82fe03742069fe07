#pragma once

// The running animators in two lists (frame update, fixed step) and the
// update passes that drive them from the player loop's four animator hooks.

#include <cstdint>

#include "Runtime/Core/dynamic_array.h"

class Animator;

class AnimatorManager
{
public:
    AnimatorManager();
    virtual ~AnimatorManager() {}

    virtual void FixedFirstHalf();
    virtual void FixedSecondHalf();
    virtual void FrameFirstHalf();
    virtual void FrameSecondHalf();

    void AddAnimator(Animator& animator);
    void RemoveAnimator(Animator& animator);

    const dynamic_array<Animator*>& GetNormalList() const { return m_Normal; }
    const dynamic_array<Animator*>& GetFixedList() const { return m_Fixed; }

private:
    dynamic_array<Animator*> m_Normal;
    dynamic_array<Animator*> m_Fixed;
};

// Created at the animator class's initialisation with the four player-loop
// hooks; destroyed (hooks removed) at its clean-up.
void CreateAnimatorManager();
void DestroyAnimatorManager();
AnimatorManager& GetAnimatorManager();

// One time step of the animators: the first half advances state machines
// and layers (as jobs), fires clip events and applies the root's own
// values; the second half writes transforms (as jobs, animators sharing a
// transform in one job), then notifies and writes fields and objects.
void UpdateAnimators(Animator* const* animators, uint32_t count, float deltaTime, bool firstHalf, bool secondHalf,
                     float unscaledDeltaTime);
