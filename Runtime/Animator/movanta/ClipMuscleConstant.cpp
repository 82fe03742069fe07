#include "Runtime/Animator/movanta/ClipMuscleConstant.h"

namespace movanta
{
namespace animation
{
ClipMuscleConstant::ClipMuscleConstant()
{
    // No muscle is bound until the clip's bindings say otherwise.
    for (int32_t& index : m_IndexArray)
        index = -1;
}
} // namespace animation
} // namespace movanta
