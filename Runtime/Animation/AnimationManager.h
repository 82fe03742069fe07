#pragma once

// Keeps the enlisted Animation components in two lists, one advanced once
// per frame after the scripts' Update and one in every fixed step, and
// updates the list the time manager's current step selects. Exists from the
// initialisation of the Animation class to its clean-up. Main thread only.

#include "Runtime/Objects/ListNode.h"

class Animation;

class AnimationManager
{
public:
    static void Create();
    static void Destroy();
    // Null outside the class's initialise/clean-up span.
    static AnimationManager* Get();

    // Appends (or moves) the component to the end of the fixed-step list or
    // the frame list.
    void Add(Animation& animation, bool fixedStep);
    void Update();

    List<Animation>& GetFrameList() { return m_FrameList; }
    List<Animation>& GetFixedStepList() { return m_FixedStepList; }

    // The player loop's animation hook; both run Update.
    static void FrameHook();
    static void StepHook();

private:
    List<Animation> m_FrameList;
    List<Animation> m_FixedStepList;
};
