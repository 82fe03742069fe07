/*
 * Gives script code its AnimationCurve by keeping a pointer to a native curve in a field of the
 * managed object. Init allocates the curve and stores the pointer, the accessors fetch it back
 * through CurveOf or CurveWithKeyIndex, and Cleanup deletes it. Those two helpers raise a script
 * exception and then return null, so their callers test the result and hand back a neutral value
 * such as 0, -1 or null. Keys come in from the scripts as four floats in the order time, value, in
 * slope, out slope, and the native Keyframe is filled in that order.
 */
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/NativeRecordWrapper.h"
#include "Runtime/Bindings/ScriptingExceptions.h"
#include <algorithm>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include "Runtime/Animation/CurveUtilities.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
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
    // The curve is stored before the keys are read, so the managed object already owns it when a
    // null array ends the call early and leaves a curve without keys.
    AnimationCurve* curve = ARDYN_NEW(AnimationCurve, kMemDefault)();
    *GetNativeRecordField<AnimationCurve>(self) = curve;
    if (keys == nullptr)
        return;
    const int count = GetScriptingArrayLength(keys);
    for (int i = 0; i < count; ++i)
    {
        // Elements are 16 bytes apart, four floats each, so key 2 starts 32 bytes after key 0.
        const float* key =
            static_cast<const float*>(GetScriptingArrayElementAddress(keys, i, 4 * sizeof(float)));
        AnimationCurve::Keyframe keyframe(key[0], key[1]);
        // The constructor takes only time and value; the slopes have to be set before AddKey
        // receives the key.
        keyframe.inSlope = key[2];
        keyframe.outSlope = key[3];
        curve->AddKey(keyframe);
    }
}

// From the finalizer; the pointer field is left as it is.
void AnimationCurve_Cleanup(MonoObject* self)
{
    // A null object is passed over quietly here, where Init raises for it.
    if (self == nullptr)
        return;
    // The field is still null if Init did not get as far as storing a curve, and then there is
    // nothing to delete. The memory label must match the one Init allocated with.
    if (AnimationCurve* curve = *GetNativeRecordField<AnimationCurve>(self))
        ARDYN_DELETE(curve, kMemDefault);
}

namespace
{
// Treats a null managed object and a null curve pointer alike: both raise the same exception and
// return null. The raise is followed by an ordinary return, so a caller must test the result
// before using it.
AnimationCurve* CurveOf(MonoObject* self)
{
    AnimationCurve* curve = self != nullptr ? *GetNativeRecordField<AnimationCurve>(self) : nullptr;
    if (curve == nullptr)
        RaiseNullReferenceException("GetRef");
    return curve;
}

// A negative index is refused before the curve is looked at; then a dead
// curve, then an index past the keys.
AnimationCurve* CurveWithKeyIndex(MonoObject* self, int index, const char* call)
{
    if (index < 0)
    {
        RaiseIndexOutOfRangeException("%s", call);
        return nullptr;
    }
    AnimationCurve* curve = CurveOf(self);
    if (curve == nullptr)
        return nullptr;
    // Valid indices run from 0 to the key count minus 1: with three keys, 2 passes and 3 raises.
    // On an empty curve even 0 is refused.
    if (index >= curve->GetKeyCount())
    {
        RaiseIndexOutOfRangeException("%s", call);
        return nullptr;
    }
    return curve;
}

// Builds a native key from four consecutive floats. The pointer is read without a test, so callers
// must pass the address of a complete key.
Keyframe KeyFromManaged(const float* key)
{
    Keyframe keyframe(key[0], key[1]);
    keyframe.inSlope = key[2];
    keyframe.outSlope = key[3];
    return keyframe;
}
} // namespace

float AnimationCurve_Evaluate(MonoObject* self, float time)
{
    AnimationCurve* curve = CurveOf(self);
    if (curve == nullptr)
        return 0.0f;
    // An empty curve gives 0 at any time, and the native Evaluate is not called without keys.
    if (curve->GetKeyCount() == 0)
        return 0.0f;
    return curve->Evaluate(time);
}

// Takes no slopes from the script; the tangents are left to AddCurveKeySmoothTangents. A result of
// -1 also follows the exception for a dead curve.
int AnimationCurve_AddKey(MonoObject* self, float time, float value)
{
    AnimationCurve* curve = CurveOf(self);
    return curve != nullptr ? AddCurveKeySmoothTangents(*curve, time, value) : -1;
}

// Unlike AddKey, this keeps the slopes the script put in the key and does no smoothing.
int AnimationCurve_INTERNAL_CALL_AddKey_Internal(MonoObject* self, const float* key)
{
    AnimationCurve* curve = CurveOf(self);
    return curve != nullptr ? curve->AddKey(KeyFromManaged(key)) : -1;
}

// The index is checked before the key is read, so a bad index raises and returns -1 with the curve
// unchanged. Otherwise the result is whatever MoveCurveKey reports.
int AnimationCurve_INTERNAL_CALL_MoveKey(MonoObject* self, int index, const float* key)
{
    AnimationCurve* curve = CurveWithKeyIndex(self, index, "MoveKey");
    return curve != nullptr ? MoveCurveKey(*curve, index, KeyFromManaged(key)) : -1;
}

// RemoveKeys takes a range whose end is not included, so index 2 becomes the range 2 to 3 and
// removes that one key.
void AnimationCurve_RemoveKey(MonoObject* self, int index)
{
    if (AnimationCurve* curve = CurveWithKeyIndex(self, index, "RemoveKey"))
        curve->RemoveKeys(index, index + 1);
}

int AnimationCurve_get_length(MonoObject* self)
{
    AnimationCurve* curve = CurveOf(self);
    return curve != nullptr ? curve->GetKeyCount() : 0;
}

// The keys as given, then sorted by time.
void AnimationCurve_SetKeys(MonoObject* self, MonoArray* keys)
{
    AnimationCurve* curve = CurveOf(self);
    if (curve == nullptr)
        return;
    // A null array counts as an empty one, so passing null assigns zero keys instead of raising.
    const int count = keys != nullptr ? GetScriptingArrayLength(keys) : 0;
    dynamic_array<Keyframe> copy(kMemTempAllocId);
    // The slots start with undefined contents; the loop below must fill all of them before the
    // sort compares times.
    copy.resize_uninitialized(size_t(count));
    // The step between elements is sizeof(Keyframe), so the native struct must keep the size of
    // the managed one or later keys would be read from the wrong place.
    for (int i = 0; i < count; ++i)
        copy[i] = KeyFromManaged(
            static_cast<const float*>(GetScriptingArrayElementAddress(keys, i, sizeof(Keyframe))));
    // Times 2, 0, 1 become 0, 1, 2. std::sort is not stable, so keys with equal times may end up
    // in either order, and nothing in this function drops the duplicates as Init does.
    std::sort(copy.begin(), copy.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    curve->AssignKeys(copy.data(), copy.size());
}

// Returns the key by value. After a raised exception the result is a filler key with time and
// value 0.
Keyframe AnimationCurve_GetKey_Internal(MonoObject* self, int index)
{
    if (AnimationCurve* curve = CurveWithKeyIndex(self, index, "GetKey"))
        return curve->GetKey(index);
    return Keyframe(0.0f, 0.0f);
}

MonoArray* AnimationCurve_GetKeys(MonoObject* self)
{
    AnimationCurve* curve = CurveOf(self);
    if (curve == nullptr)
        return nullptr;
    ScriptingManager* manager = GetScriptingManagerPtr();
    // Without a scripting manager the Keyframe class cannot be looked up, so the result is null
    // with no exception raised here.
    if (manager == nullptr)
        return nullptr;
    // The array is sized from the key count, and the loop below writes one element per key. An
    // empty curve therefore gives an empty array, not null.
    MonoArray* array =
        mono_array_new(mono_domain_get(), manager->GetCommonClasses().GetClass(kCommonKeyframe),
                       uintptr_t(curve->GetKeyCount()));
    // Native keys are copied straight into the array's memory, which works only while the managed
    // and native Keyframe have the same layout.
    for (int i = 0; i < curve->GetKeyCount(); ++i)
        *static_cast<Keyframe*>(GetScriptingArrayElementAddress(array, i, sizeof(Keyframe))) =
            curve->GetKey(i);
    return array;
}

// The index is checked here, but the weight is passed on as it came.
void AnimationCurve_SmoothTangents(MonoObject* self, int index, float weight)
{
    if (AnimationCurve* curve = CurveWithKeyIndex(self, index, "SmoothTangents"))
        SmoothCurveTangents(*curve, index, weight);
}

int AnimationCurve_get_preWrapMode(MonoObject* self)
{
    AnimationCurve* curve = CurveOf(self);
    return curve != nullptr ? curve->GetPreInfinity() : 0;
}

// The mode goes to the curve as a plain integer, with no range check at this level.
void AnimationCurve_set_preWrapMode(MonoObject* self, int mode)
{
    if (AnimationCurve* curve = CurveOf(self))
        curve->SetPreInfinity(mode);
}

int AnimationCurve_get_postWrapMode(MonoObject* self)
{
    AnimationCurve* curve = CurveOf(self);
    return curve != nullptr ? curve->GetPostInfinity() : 0;
}

void AnimationCurve_set_postWrapMode(MonoObject* self, int mode)
{
    if (AnimationCurve* curve = CurveOf(self))
        curve->SetPostInfinity(mode);
}

// Each string follows Mono's Namespace.Type::Method form for internal calls and must match the
// script-side declaration, so renaming a script method means changing its string here too.
ARDYN_REGISTER_INTERNAL_CALL(AnimationCurve_Evaluate, "ArdynEngine.AnimationCurve::Evaluate")
ARDYN_REGISTER_INTERNAL_CALL(AnimationCurve_AddKey, "ArdynEngine.AnimationCurve::AddKey")
ARDYN_REGISTER_INTERNAL_CALL(AnimationCurve_INTERNAL_CALL_AddKey_Internal,
                             "ArdynEngine.AnimationCurve::INTERNAL_CALL_AddKey_Internal")
ARDYN_REGISTER_INTERNAL_CALL(AnimationCurve_INTERNAL_CALL_MoveKey,
                             "ArdynEngine.AnimationCurve::INTERNAL_CALL_MoveKey")
ARDYN_REGISTER_INTERNAL_CALL(AnimationCurve_RemoveKey, "ArdynEngine.AnimationCurve::RemoveKey")
ARDYN_REGISTER_INTERNAL_CALL(AnimationCurve_get_length, "ArdynEngine.AnimationCurve::get_length")
ARDYN_REGISTER_INTERNAL_CALL(AnimationCurve_SetKeys, "ArdynEngine.AnimationCurve::SetKeys")
ARDYN_REGISTER_INTERNAL_CALL(AnimationCurve_GetKey_Internal, "ArdynEngine.AnimationCurve::GetKey_Internal")
ARDYN_REGISTER_INTERNAL_CALL(AnimationCurve_GetKeys, "ArdynEngine.AnimationCurve::GetKeys")
ARDYN_REGISTER_INTERNAL_CALL(AnimationCurve_SmoothTangents, "ArdynEngine.AnimationCurve::SmoothTangents")
ARDYN_REGISTER_INTERNAL_CALL(AnimationCurve_get_preWrapMode, "ArdynEngine.AnimationCurve::get_preWrapMode")
ARDYN_REGISTER_INTERNAL_CALL(AnimationCurve_set_preWrapMode, "ArdynEngine.AnimationCurve::set_preWrapMode")
ARDYN_REGISTER_INTERNAL_CALL(AnimationCurve_get_postWrapMode, "ArdynEngine.AnimationCurve::get_postWrapMode")
ARDYN_REGISTER_INTERNAL_CALL(AnimationCurve_set_postWrapMode, "ArdynEngine.AnimationCurve::set_postWrapMode")
ARDYN_REGISTER_INTERNAL_CALL(AnimationCurve_Init, "ArdynEngine.AnimationCurve::Init")
ARDYN_REGISTER_INTERNAL_CALL(AnimationCurve_Cleanup, "ArdynEngine.AnimationCurve::Cleanup")
