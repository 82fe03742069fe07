#include "Runtime/Bindings/InternalCallRegistry.h"

// The registration functions of the binding units, in the metadata order of
// the engine's managed image: classes by name without regard to case, then
// each class's calls in declaration order.
#define ARDYN_INTERNAL_CALLS(X) \
    X(Debug_Internal_Log) \
    X(Mathf_NextPowerOfTwo) \
    X(Matrix4x4_INTERNAL_CALL_TRS) \
    X(PlayerPrefs_TrySetInt) \
    X(PlayerPrefs_GetInt) \
    X(Quaternion_INTERNAL_CALL_AngleAxis) \
    X(Quaternion_INTERNAL_CALL_FromToRotation) \
    X(Quaternion_INTERNAL_CALL_LookRotation) \
    X(Quaternion_INTERNAL_CALL_Inverse) \
    X(Quaternion_INTERNAL_CALL_Internal_ToEulerRad) \
    X(Quaternion_INTERNAL_CALL_Internal_FromEulerRad) \
    X(Random_Range) \
    X(Random_RandomRangeInt) \
    X(Random_get_value) \
    X(Time_get_time) \
    X(Time_get_deltaTime) \
    X(Time_get_fixedDeltaTime) \
    X(Time_set_fixedDeltaTime) \
    X(Time_get_maximumDeltaTime) \
    X(Time_get_timeScale) \
    X(Time_set_timeScale) \
    X(Time_get_frameCount) \
    X(Time_get_realtimeSinceStartup)

#define ARDYN_DECLARE_REGISTRATION(function) void Register_##function();
ARDYN_INTERNAL_CALLS(ARDYN_DECLARE_REGISTRATION)
#undef ARDYN_DECLARE_REGISTRATION

void RegisterAllInternalCalls()
{
#define ARDYN_CALL_REGISTRATION(function) Register_##function();
    ARDYN_INTERNAL_CALLS(ARDYN_CALL_REGISTRATION)
#undef ARDYN_CALL_REGISTRATION
}
