#pragma once

// Poses a game object once as a clip does at one time: animator clips
// through the object's Animator, every other clip (and an animator clip
// without muscle data) curve by curve onto the objects below it.

class AnimationClip;
namespace Ardyn
{
class GameObject;
}

void SampleAnimation(Ardyn::GameObject& gameObject, AnimationClip& clip, float time, int wrapMode);
