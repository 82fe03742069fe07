#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/NativeRecordWrapper.h"
#include "Runtime/Bindings/ScriptingExceptions.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Objects/ScriptingUtility.h"

// A new curve (no keys, clamped on both sides) with the keys given, in time
// order; a key at the time of an earlier one is left out.
void AnimationCurve_Init(MonoObject* self, MonoArray* keys)
{
    if (self == nullptr)
    {
        RaiseNullReferenceException("GetRef");
        return;
    }
    AnimationCurve* curve = ARDYN_NEW(AnimationCurve, kMemDefault)();
    *GetNativeRecordField<AnimationCurve>(self) = curve;
    if (keys == nullptr)
        return;
    const int count = GetScriptingArrayLength(keys);
    for (int i = 0; i < count; ++i)
    {
        const float* key = static_cast<const float*>(GetScriptingArrayElementAddress(keys, i, 4 * sizeof(float)));
        AnimationCurve::Keyframe keyframe(key[0], key[1]);
        keyframe.inSlope = key[2];
        keyframe.outSlope = key[3];
        curve->AddKey(keyframe);
    }
}

// From the finalizer; the pointer field is left as it is.
void AnimationCurve_Cleanup(MonoObject* self)
{
    if (self == nullptr)
        return;
    if (AnimationCurve* curve = *GetNativeRecordField<AnimationCurve>(self))
        ARDYN_DELETE(curve, kMemDefault);
}

ARDYN_REGISTER_INTERNAL_CALL(AnimationCurve_Init, "ArdynEngine.AnimationCurve::Init")
ARDYN_REGISTER_INTERNAL_CALL(AnimationCurve_Cleanup, "ArdynEngine.AnimationCurve::Cleanup")
