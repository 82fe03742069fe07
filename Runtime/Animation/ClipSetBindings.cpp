#include "Runtime/Animation/ClipSetBindings.h"

ClipSetBindings* CreateClipSetBindings(const movanta::animation::ControllerConstant* controller,
                                       const AnimationClipVector& clips, movanta::memory::Allocator& allocator)
{
    return nullptr;
}

void DestroyClipSetBindings(ClipSetBindings* bindings, movanta::memory::Allocator& allocator) {}
