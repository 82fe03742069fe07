/*
 * Lets scripts create animation clips, fill them with curves and events, and read or change their
 * settings. Creation binds a new native clip to the managed object, and the other functions find
 * that clip again through UnwrapClip, giving up when it returns null. SetCurve does the most work,
 * since it must turn a managed type into an engine class ID and, for script classes, into the
 * matching MonoScript before the clip can store the curve.
 */
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/NativeRecordWrapper.h"
#include "Runtime/Bindings/ScriptingExceptions.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/Bindings/ScriptingTypes.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/ScriptingUtility.h"

namespace
{
// Can return null; each caller tests the result before it touches the clip.
AnimationClip* UnwrapClip(MonoObject* self)
{
    return ScriptingObjectToObjectOrRaise<AnimationClip>(self);
}

// The class ID of the nearest engine class among the type and its bases;
// -1 when there is none.
int NearestEngineClassID(MonoClass* klass)
{
    // The walk starts at the type itself and goes up through its parents. A script class with no
    // ID of its own thus ends at the engine class it derives from, such as MonoBehaviour.
    for (MonoClass* c = klass; c != nullptr; c = mono_class_get_parent(c))
    {
        const int classID = ClassIDFromScriptingClass(c);
        if (classID >= 0)
            return classID;
    }
    return -1;
}
} // namespace

void AnimationClip_Internal_CreateAnimationClip(MonoObject* self)
{
    // The order matters: the clip is reset first, then bound, and loaded last, so self already
    // refers to the clip when OnLoaded runs.
    Object* clip =
        Object::CreateObjectByClassID(ClassID::AnimationClip, 0, kMemBaseObject, kCreateObjectDefault);
    clip->Reset();
    BindScriptingObject(self, *clip);
    clip->OnLoaded(4);
}

float AnimationClip_get_length(MonoObject* self)
{
    AnimationClip* clip = UnwrapClip(self);
    return clip != nullptr ? clip->GetLength() : 0.0f;
}

float AnimationClip_get_startTime(MonoObject* self)
{
    AnimationClip* clip = UnwrapClip(self);
    // The range is a pair with the start time first and the stop time second. A failed unwrap
    // reads as 0.
    return clip != nullptr ? clip->GetRange().first : 0.0f;
}

float AnimationClip_get_stopTime(MonoObject* self)
{
    AnimationClip* clip = UnwrapClip(self);
    return clip != nullptr ? clip->GetRange().second : 0.0f;
}

float AnimationClip_get_frameRate(MonoObject* self)
{
    AnimationClip* clip = UnwrapClip(self);
    return clip != nullptr ? clip->GetSampleRate() : 0.0f;
}

void AnimationClip_set_frameRate(MonoObject* self, float rate)
{
    if (AnimationClip* clip = UnwrapClip(self))
        clip->SetSampleRate(rate);
}

void AnimationClip_SetCurve(MonoObject* self, MonoString* path, MonoObject* type, MonoString* property,
                            MonoObject* curve)
{
    // Tested first because the class is taken from this object. A null type raises before the clip
    // is even looked at.
    if (type == nullptr)
    {
        RaiseNullReferenceException("(null)");
        return;
    }
    MonoClass* klass = GetScriptingTypeForObject(type);
    const int classID = NearestEngineClassID(klass);
    PPtr<MonoScript> script;
    // Many script classes share this one class ID, so the ID alone doesn't say which script the
    // curve drives. The MonoScript fills that gap, and it is looked up with the type passed in,
    // not with the base class that supplied the ID. For other classes script stays empty.
    if (classID == ClassID::MonoBehaviour)
    {
        MonoScript* found = FindMonoScriptForClass(klass);
        if (found == nullptr)
        {
            // This case is logged and not raised, so the calling script carries on and the clip is
            // left unchanged.
            ErrorString("The script class couldn't be found");
            return;
        }
        script = PPtr<MonoScript>(found);
    }
    AnimationClip* clip = UnwrapClip(self);
    if (clip == nullptr)
        return;
    // A null curve object is accepted and goes to SetCurve as a null pointer, as does a curve
    // object whose field is empty.
    const AnimationCurve* native = curve != nullptr ? *GetNativeRecordField<AnimationCurve>(curve) : nullptr;
    clip->SetCurve(ScriptingStringToStdString(path), classID, script, ScriptingStringToStdString(property),
                   native);
}

void AnimationClip_INTERNAL_CALL_EnsureQuaternionContinuity(MonoObject* self)
{
    if (AnimationClip* clip = UnwrapClip(self))
        clip->EnsureQuaternionContinuity();
}

void AnimationClip_INTERNAL_CALL_ClearCurves(MonoObject* self)
{
    if (AnimationClip* clip = UnwrapClip(self))
        clip->ClearCurves();
}

int AnimationClip_get_wrapMode(MonoObject* self)
{
    AnimationClip* clip = UnwrapClip(self);
    // 0 doubles as the answer for a failed unwrap; the setter passes the mode on without a range
    // check.
    return clip != nullptr ? clip->GetWrapMode() : 0;
}

void AnimationClip_set_wrapMode(MonoObject* self, int mode)
{
    if (AnimationClip* clip = UnwrapClip(self))
        clip->SetWrapMode(mode);
}

// The event is checked before the clip: an event without its record has
// nothing to add.
void AnimationClip_AddEvent(MonoObject* self, MonoObject* event)
{
    const AnimationEvent* record = GetNativeRecord<AnimationEvent>(event);
    if (record == nullptr)
    {
        RaiseNullReferenceException("(null)");
        return;
    }
    if (AnimationClip* clip = UnwrapClip(self))
        clip->AddEvent(*record);
}

void AnimationClip_INTERNAL_get_localBounds(MonoObject* self, AABB* value)
{
    // The bounds are written only when the clip was found; otherwise value keeps its earlier
    // contents.
    if (AnimationClip* clip = UnwrapClip(self))
        *value = clip->GetBounds();
}

void AnimationClip_INTERNAL_set_localBounds(MonoObject* self, AABB* value)
{
    if (AnimationClip* clip = UnwrapClip(self))
        clip->SetBounds(*value);
}

// Defines the Register_ functions, which have to be called at startup before scripts can use these
// methods. Each pairs the native function with its full managed name, so renaming a method on
// either side means changing its line here.
ARDYN_REGISTER_INTERNAL_CALL(AnimationClip_Internal_CreateAnimationClip,
                             "ArdynEngine.AnimationClip::Internal_CreateAnimationClip")
ARDYN_REGISTER_INTERNAL_CALL(AnimationClip_get_length, "ArdynEngine.AnimationClip::get_length")
ARDYN_REGISTER_INTERNAL_CALL(AnimationClip_get_startTime, "ArdynEngine.AnimationClip::get_startTime")
ARDYN_REGISTER_INTERNAL_CALL(AnimationClip_get_stopTime, "ArdynEngine.AnimationClip::get_stopTime")
ARDYN_REGISTER_INTERNAL_CALL(AnimationClip_get_frameRate, "ArdynEngine.AnimationClip::get_frameRate")
ARDYN_REGISTER_INTERNAL_CALL(AnimationClip_set_frameRate, "ArdynEngine.AnimationClip::set_frameRate")
ARDYN_REGISTER_INTERNAL_CALL(AnimationClip_SetCurve, "ArdynEngine.AnimationClip::SetCurve")
ARDYN_REGISTER_INTERNAL_CALL(AnimationClip_INTERNAL_CALL_EnsureQuaternionContinuity,
                             "ArdynEngine.AnimationClip::INTERNAL_CALL_EnsureQuaternionContinuity")
ARDYN_REGISTER_INTERNAL_CALL(AnimationClip_INTERNAL_CALL_ClearCurves,
                             "ArdynEngine.AnimationClip::INTERNAL_CALL_ClearCurves")
ARDYN_REGISTER_INTERNAL_CALL(AnimationClip_get_wrapMode, "ArdynEngine.AnimationClip::get_wrapMode")
ARDYN_REGISTER_INTERNAL_CALL(AnimationClip_set_wrapMode, "ArdynEngine.AnimationClip::set_wrapMode")
ARDYN_REGISTER_INTERNAL_CALL(AnimationClip_AddEvent, "ArdynEngine.AnimationClip::AddEvent")
ARDYN_REGISTER_INTERNAL_CALL(AnimationClip_INTERNAL_get_localBounds,
                             "ArdynEngine.AnimationClip::INTERNAL_get_localBounds")
ARDYN_REGISTER_INTERNAL_CALL(AnimationClip_INTERNAL_set_localBounds,
                             "ArdynEngine.AnimationClip::INTERNAL_set_localBounds")
