#include "Runtime/Camera/LocalBounds.h"

bool CalculateLocalBounds(Ardyn::GameObject& gameObject, AABB& outBounds)
{
    return false;
}
