/*
 * Forwards each bounds query to the one installed function pointer, answering false with outBounds
 * untouched while none is set.
 */
#include "Runtime/Camera/LocalBounds.h"

namespace
{
LocalBoundsCalculator* gCalculator = nullptr;
}

bool CalculateLocalBounds(Ardyn::GameObject& gameObject, AABB& outBounds)
{
    return gCalculator != nullptr && gCalculator(gameObject, outBounds);
}

void SetLocalBoundsCalculator(LocalBoundsCalculator* calculator)
{
    gCalculator = calculator;
}
