#pragma once

// The bounds of what a game object draws: its renderer's, when the game
// object is active and the renderer's render switch is on. Mesh filters
// and sprite renderers without a renderer of their own are not drawn in
// this build, so they give none. False (and an empty box) without bounds.

#include "Runtime/Core/Math/AABB.h"

namespace Ardyn
{
class GameObject;
}

bool CalculateWorldAABB(Ardyn::GameObject& gameObject, AABB& outBounds);
// In the game object's own space.
bool CalculateLocalAABB(Ardyn::GameObject& gameObject, AABB& outBounds);
