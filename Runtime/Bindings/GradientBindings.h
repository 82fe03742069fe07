#pragma once

#include "Runtime/Core/Math/Color.h"

class GradientNEW;

// Evaluation of a gradient at one time, owned by the gradient bindings.
// Not available yet: the answer is the opaque white the evaluation starts
// from, whatever the keys. It stays inline so the core, which builds lookup
// tables with it, needs nothing linked from above it.
namespace Gradient
{
inline void Evaluate(ColorRGBA32& out, const GradientNEW& gradient, float time)
{
    (void)gradient;
    (void)time;
    out = ColorRGBA32(255, 255, 255, 255);
}
}
