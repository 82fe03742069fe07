#pragma once

// The bounds of what a game object draws: its renderer's, when the game
// object is active and the renderer is enabled with its render switch on;
// else its mesh filter's mesh, else (in world space only) its sprite
// renderer's sprite, where the object stands. False (and an empty box)
// without bounds.

#include "Runtime/Core/Math/AABB.h"

namespace Ardyn
{
class GameObject;
}

bool CalculateWorldAABB(Ardyn::GameObject& gameObject, AABB& outBounds);
// In the game object's own space.
bool CalculateLocalAABB(Ardyn::GameObject& gameObject, AABB& outBounds);
