#include "Runtime/Bindings/InternalCallRegistry.h"

// The registration functions of the binding units, in the metadata order of
// the engine's managed image: classes by name without regard to case, then
// each class's calls in declaration order.
#define ARDYN_INTERNAL_CALLS(X)                              \
    X(Mathf_NextPowerOfTwo)                                  \
    X(Matrix4x4_INTERNAL_CALL_TRS)                           \
    X(Quaternion_INTERNAL_CALL_AngleAxis)                    \
    X(Quaternion_INTERNAL_CALL_FromToRotation)               \
    X(Quaternion_INTERNAL_CALL_LookRotation)                 \
    X(Quaternion_INTERNAL_CALL_Inverse)                      \
    X(Quaternion_INTERNAL_CALL_Internal_ToEulerRad)          \
    X(Quaternion_INTERNAL_CALL_Internal_FromEulerRad)

#define ARDYN_DECLARE_REGISTRATION(function) void Register_##function();
ARDYN_INTERNAL_CALLS(ARDYN_DECLARE_REGISTRATION)
#undef ARDYN_DECLARE_REGISTRATION

void RegisterAllInternalCalls()
{
#define ARDYN_CALL_REGISTRATION(function) Register_##function();
    ARDYN_INTERNAL_CALLS(ARDYN_CALL_REGISTRATION)
#undef ARDYN_CALL_REGISTRATION
}
