#pragma once

// The local-space bounds of what a game object draws, used by components
// that size themselves to it when they are reset from their context. The
// rendering library installs the calculation at start-up; until then (and
// for a game object that draws nothing) the call answers false and callers
// use their defaults.

#include "Runtime/Core/Math/AABB.h"

namespace Ardyn
{
class GameObject;
}

bool CalculateLocalBounds(Ardyn::GameObject& gameObject, AABB& outBounds);

typedef bool LocalBoundsCalculator(Ardyn::GameObject& gameObject, AABB& outBounds);
void SetLocalBoundsCalculator(LocalBoundsCalculator* calculator);
