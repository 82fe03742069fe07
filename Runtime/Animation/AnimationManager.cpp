#include "Runtime/Animation/AnimationManager.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationStateNetworkProvider.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
AnimationManager* gManager = nullptr;
}

void AnimationManager::Create()
{
    if (gManager != nullptr)
        return;
    gManager = ARDYN_NEW(AnimationManager, kMemAnimationId)();
    // The loop calls its one animation hook in every fixed step and once
    // after the scripts' Update.
    GetPlayerLoopHooks().animationUpdate = &AnimationManager::StepHook;
    CreateAnimationStateNetworkProvider();
}

void AnimationManager::Destroy()
{
    if (gManager == nullptr)
        return;
    if (GetPlayerLoopHooks().animationUpdate == &AnimationManager::StepHook)
        GetPlayerLoopHooks().animationUpdate = nullptr;
    gManager->m_FrameList.clear();
    gManager->m_FixedStepList.clear();
    ARDYN_DELETE(gManager, kMemAnimationId);
    gManager = nullptr;
    DestroyAnimationStateNetworkProvider();
}

AnimationManager* AnimationManager::Get()
{
    return gManager;
}

void AnimationManager::Add(Animation& animation, bool fixedStep)
{
    (fixedStep ? m_FixedStepList : m_FrameList).push_back(animation.GetManagerNode());
}

void AnimationManager::Update()
{
    TimeManager& time = GetTimeManager();
    const double now = time.GetCurTime();
    List<Animation>& list = time.IsUsingFixedTimeStep() ? m_FixedStepList : m_FrameList;
    // Components enlisted during the walk join the list and wait for the
    // next update; one that delists itself simply leaves.
    List<Animation> pending;
    pending.append(list);
    while (ListNode<Animation>* node = pending.front())
    {
        list.push_back(*node);
        node->GetOwner()->UpdateAnimation(now);
    }
}

void AnimationManager::FrameHook()
{
    if (gManager != nullptr)
        gManager->Update();
}

void AnimationManager::StepHook()
{
    if (gManager != nullptr)
        gManager->Update();
}
