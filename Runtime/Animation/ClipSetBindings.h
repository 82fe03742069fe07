#pragma once

// The clips of a controller bound to its values: the animation set layer
// evaluation samples. Built by the clip binding code; a controller keeps the
// set its constant and clip list produced until either changes.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/PPtr.h"

namespace movanta
{
namespace memory
{
class Allocator;
}
namespace animation
{
struct ControllerConstant;
}
} // namespace movanta

struct ClipSetBindings;

typedef dynamic_array<PPtr<AnimationClip>> AnimationClipVector;

// The bindings of the clips (in clip-index order) to the controller's values,
// from allocator; null for a null constant. Clip sampling is not built yet,
// so no set is built at all and every controller evaluates without one.
ClipSetBindings* CreateClipSetBindings(const movanta::animation::ControllerConstant* controller,
                                       const AnimationClipVector& clips, movanta::memory::Allocator& allocator);
// Frees a set made with allocator; null is ignored.
void DestroyClipSetBindings(ClipSetBindings* bindings, movanta::memory::Allocator& allocator);
