#pragma once

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

// The animator's root motion of one step, handed to the body components of
// the animated game object with "OnAnimatorMoveBuiltin"; the first component
// that applies it sets handled.
struct RootMotionData
{
    Vector3f deltaPosition;
    Quaternionf targetRotation;
    float gravityWeight;
    bool handled;
};
