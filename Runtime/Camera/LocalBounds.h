#pragma once

// The local-space bounds of what a game object draws (its renderer's mesh or
// sprite), used by components that size themselves to it when they are reset
// from their context.
//
// Renderers do not compute bounds in this build yet: the call answers false
// ("no bounds") for every game object, and callers use their defaults.

#include "Runtime/Core/Math/AABB.h"

namespace Ardyn
{
class GameObject;
}

bool CalculateLocalBounds(Ardyn::GameObject& gameObject, AABB& outBounds);
