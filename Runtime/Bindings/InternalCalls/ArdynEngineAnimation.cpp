/*
 * Lets scripts drive the Animation component. Nearly every function follows one path: unwrap the
 * managed object, stop if that gives null, convert strings and object references, then forward to
 * the native component and return its answer. Native animation states are not engine objects, so
 * they reach scripts through StateToScriptingObject, which keeps one managed wrapper per state by
 * means of a weak handle stored in the state. AnimationState_get_clip goes the other way and reads
 * the native pointer back out of such a wrapper.
 */
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/NativeRecordWrapper.h"
#include "Runtime/Bindings/ScriptingExceptions.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/Bindings/ScriptingWrappers.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Objects/ScriptingUtility.h"

namespace
{
// Can return null, so callers that go on to use the component test it first and fall back to
// false, 0, null or doing nothing.
Animation* UnwrapAnimation(MonoObject* self)
{
    return ScriptingObjectToObjectOrRaise<Animation>(self);
}

// Short name for the conversion that the by-name calls below need, since the component takes
// std::string and not managed strings.
std::string Text(MonoString* text)
{
    return ScriptingStringToStdString(text);
}

// One managed object per native state while it lives: the state keeps a
// weak handle, and a new object is made when the last one was collected.
MonoObject* StateToScriptingObject(AnimationState* state)
{
    // A null state simply becomes a null managed reference. The lookup and queue functions rely on
    // this and pass their result straight in.
    if (state == nullptr)
        return nullptr;
    // A handle of 0 means that the state has no wrapper on record.
    if (uint32_t handle = state->GetScriptWrapperHandle())
    {
        // While the wrapper lives it is handed out again, so two lookups of one state give scripts
        // the same object and comparing references works.
        if (MonoObject* wrapper = mono_gchandle_get_target(handle))
            return wrapper;
        // The wrapper was collected but its handle still takes up a slot, so it is freed here.
        // Setting the state's handle to 0 matters as well: the function may still return early
        // below, and the next call must not use a freed handle.
        mono_gchandle_free(handle);
        state->SetScriptWrapperHandle(0);
    }
    ScriptingManager* manager = GetScriptingManagerPtr();
    MonoClass* klass =
        manager != nullptr ? manager->GetCommonClasses().GetClass(kCommonAnimationState) : nullptr;
    // Without the scripting manager or the managed class no wrapper can be made. The state stays
    // at handle 0, so a later call tries again.
    if (klass == nullptr)
        return nullptr;
    // mono_object_new allocates the object without running a constructor, so the native pointer
    // has to be written into its field by hand before the wrapper is given out.
    MonoObject* wrapper = mono_object_new(mono_domain_get(), klass);
    *GetNativeRecordField<AnimationState>(wrapper) = state;
    // The handle is weak so that the state alone doesn't keep the wrapper alive. Passing false
    // asks Mono not to track the object through resurrection, so a collected wrapper reads as null
    // in the test above.
    state->SetScriptWrapperHandle(mono_gchandle_new_weakref(wrapper, false));
    return wrapper;
}
} // namespace

MonoObject* Animation_get_clip(MonoObject* self)
{
    Animation* animation = UnwrapAnimation(self);
    // A failed unwrap and a component without a clip are both meant to be tested before use: the
    // first returns null here, the second is left to ObjectToScriptingObject.
    return animation != nullptr ? ObjectToScriptingObject(animation->GetClip()) : nullptr;
}

void Animation_set_clip(MonoObject* self, MonoObject* clip)
{
    // The clip is looked up by instance ID and not through the raising unwrap that AddClip and
    // RemoveClip use, so SetClip receives whatever the reference resolves to.
    if (Animation* animation = UnwrapAnimation(self))
        animation->SetClip(PPtr<AnimationClip>::FromInstanceID(ScriptingObjectToPPtr(clip)).Resolve());
}

ScriptingBool Animation_get_playAutomatically(MonoObject* self)
{
    Animation* animation = UnwrapAnimation(self);
    return animation != nullptr && animation->GetPlayAutomatically();
}

void Animation_set_playAutomatically(MonoObject* self, ScriptingBool value)
{
    if (Animation* animation = UnwrapAnimation(self))
        animation->SetPlayAutomatically(value);
}

int Animation_get_wrapMode(MonoObject* self)
{
    Animation* animation = UnwrapAnimation(self);
    // The mode crosses as a plain int in both directions, with no range check on this side. 0 is
    // also the answer after a failed unwrap.
    return animation != nullptr ? animation->GetWrapMode() : 0;
}

void Animation_set_wrapMode(MonoObject* self, int mode)
{
    if (Animation* animation = UnwrapAnimation(self))
        animation->SetWrapMode(mode);
}

void Animation_INTERNAL_CALL_Stop(MonoObject* self)
{
    if (Animation* animation = UnwrapAnimation(self))
        animation->Stop();
}

void Animation_Internal_StopByName(MonoObject* self, MonoString* name)
{
    // The name is converted only once the component has been found.
    if (Animation* animation = UnwrapAnimation(self))
        animation->StopNamed(Text(name));
}

void Animation_Internal_RewindByName(MonoObject* self, MonoString* name)
{
    if (Animation* animation = UnwrapAnimation(self))
        animation->RewindNamed(Text(name));
}

void Animation_INTERNAL_CALL_Rewind(MonoObject* self)
{
    if (Animation* animation = UnwrapAnimation(self))
        animation->Rewind();
}

void Animation_INTERNAL_CALL_Sample(MonoObject* self)
{
    if (Animation* animation = UnwrapAnimation(self))
        animation->Sample();
}

ScriptingBool Animation_get_isPlaying(MonoObject* self)
{
    Animation* animation = UnwrapAnimation(self);
    return animation != nullptr && animation->IsPlaying();
}

ScriptingBool Animation_IsPlaying(MonoObject* self, MonoString* name)
{
    Animation* animation = UnwrapAnimation(self);
    // Asks about the one named animation, where get_isPlaying above asks the component as a whole.
    return animation != nullptr && animation->IsPlayingNamed(Text(name));
}

ScriptingBool Animation_Play(MonoObject* self, MonoString* name, int mode)
{
    Animation* animation = UnwrapAnimation(self);
    // The component's own answer goes back to the script; false may also mean that self could not
    // be unwrapped.
    return animation != nullptr && animation->Play(Text(name), mode);
}

void Animation_CrossFade(MonoObject* self, MonoString* name, float fadeLength, int mode)
{
    if (Animation* animation = UnwrapAnimation(self))
        animation->CrossFade(Text(name), fadeLength, mode);
}

void Animation_Blend(MonoObject* self, MonoString* name, float targetWeight, float fadeLength)
{
    if (Animation* animation = UnwrapAnimation(self))
        animation->Blend(Text(name), targetWeight, fadeLength);
}

MonoObject* Animation_CrossFadeQueued(MonoObject* self, MonoString* name, float fadeLength, int queue,
                                      int mode)
{
    Animation* animation = UnwrapAnimation(self);
    // The state that the component returns for the queued fade is wrapped, which gives the script
    // a handle on that queued entry. A null state comes back as null.
    return animation != nullptr
               ? StateToScriptingObject(animation->QueueCrossFade(Text(name), fadeLength, queue, mode))
               : nullptr;
}

MonoObject* Animation_PlayQueued(MonoObject* self, MonoString* name, int queue, int mode)
{
    Animation* animation = UnwrapAnimation(self);
    // A queued play is a queued cross-fade with a fade length of 0, so both functions share the
    // same native queue.
    return animation != nullptr
               ? StateToScriptingObject(animation->QueueCrossFade(Text(name), 0.0f, queue, mode))
               : nullptr;
}

void Animation_AddClip(MonoObject* self, MonoObject* clip, MonoString* newName, int firstFrame, int lastFrame,
                       ScriptingBool addLoopFrame)
{
    // The component is unwrapped before the clip, so when both are bad it is the component's
    // failure that is met first.
    Animation* animation = UnwrapAnimation(self);
    if (animation == nullptr)
        return;
    // The clip is required here and is passed on by reference, so it has to be tested before it is
    // dereferenced.
    AnimationClip* native = ScriptingObjectToObjectOrRaise<AnimationClip>(clip);
    if (native == nullptr)
        return;
    animation->AddClip(*native, Text(newName), firstFrame, lastFrame, addLoopFrame);
}

void Animation_RemoveClip(MonoObject* self, MonoObject* clip)
{
    Animation* animation = UnwrapAnimation(self);
    if (animation == nullptr)
        return;
    // Removal by object needs a live clip; RemoveClip2 removes by name and needs only the string.
    if (AnimationClip* native = ScriptingObjectToObjectOrRaise<AnimationClip>(clip))
        animation->RemoveClip(*native);
}

int Animation_GetClipCount(MonoObject* self)
{
    Animation* animation = UnwrapAnimation(self);
    return animation != nullptr ? animation->GetClipCount() : 0;
}

void Animation_RemoveClip2(MonoObject* self, MonoString* name)
{
    if (Animation* animation = UnwrapAnimation(self))
        animation->RemoveClipNamed(Text(name));
}

ScriptingBool Animation_PlayDefaultAnimation(MonoObject* self, int mode)
{
    Animation* animation = UnwrapAnimation(self);
    return animation != nullptr && animation->PlayDefaultAnimation(mode);
}

void Animation_INTERNAL_CALL_SyncLayer(MonoObject* self, int layer)
{
    if (Animation* animation = UnwrapAnimation(self))
        animation->SyncLayer(layer);
}

MonoObject* Animation_GetState(MonoObject* self, MonoString* name)
{
    Animation* animation = UnwrapAnimation(self);
    // When the lookup by name gives no state the script gets null and no exception, unlike a bad
    // index in GetStateAtIndex.
    return animation != nullptr ? StateToScriptingObject(animation->GetState(Text(name))) : nullptr;
}

MonoObject* Animation_GetStateAtIndex(MonoObject* self, int index)
{
    Animation* animation = UnwrapAnimation(self);
    if (animation == nullptr)
        return nullptr;
    // The states are built before the index is checked, so that the count it is compared with is
    // up to date. Checking first could reject an index that is valid once the states exist.
    animation->BuildAnimationStates();
    // With three states, 0 to 2 pass while -1 and 3 raise.
    if (index < 0 || index >= animation->GetStateCount())
    {
        RaiseArdynException("Animation State out of bounds!");
        // Returns explicitly after raising, so a bad index can't reach the native lookup.
        return nullptr;
    }
    return StateToScriptingObject(animation->GetStateAtIndex(index));
}

int Animation_GetStateCount(MonoObject* self)
{
    Animation* animation = UnwrapAnimation(self);
    if (animation == nullptr)
        return 0;
    // Uses the same build step as GetStateAtIndex, so a script that loops from 0 to the count
    // minus one stays in range as long as the states don't change meanwhile.
    animation->BuildAnimationStates();
    return animation->GetStateCount();
}

ScriptingBool Animation_get_animatePhysics(MonoObject* self)
{
    Animation* animation = UnwrapAnimation(self);
    return animation != nullptr && animation->GetAnimatePhysics();
}

void Animation_set_animatePhysics(MonoObject* self, ScriptingBool value)
{
    if (Animation* animation = UnwrapAnimation(self))
        animation->SetAnimatePhysics(value);
}

ScriptingBool Animation_get_animateOnlyIfVisible(MonoObject* self)
{
    Animation* animation = UnwrapAnimation(self);
    // A view of the culling type as a flag: only type 1 reads as true, while 0 and any other type
    // read as false.
    return animation != nullptr && animation->GetCullingType() == 1;
}

void Animation_set_animateOnlyIfVisible(MonoObject* self, ScriptingBool value)
{
    // Writes type 1 or 0 and so replaces any other type. If cullingType was 2, setting this flag
    // to false leaves 0.
    if (Animation* animation = UnwrapAnimation(self))
        animation->SetCullingType(value ? 1 : 0);
}

int Animation_get_cullingType(MonoObject* self)
{
    Animation* animation = UnwrapAnimation(self);
    return animation != nullptr ? animation->GetCullingType() : 0;
}

void Animation_set_cullingType(MonoObject* self, int type)
{
    if (Animation* animation = UnwrapAnimation(self))
        animation->SetCullingType(type);
}

// The component keeps no bounds.
void Animation_INTERNAL_get_localBounds(MonoObject* self, AABB* value)
{
    // The unwrap is done only for its check of self. A valid component yields a box whose two
    // vectors are zero, and otherwise value stays untouched.
    if (UnwrapAnimation(self) != nullptr)
        *value = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

void Animation_INTERNAL_set_localBounds(MonoObject* self, AABB*)
{
    // The new bounds are ignored, but self still goes through the same check as in the getter.
    UnwrapAnimation(self);
}

MonoObject* AnimationState_get_clip(MonoObject* self)
{
    // The wrapper holds a plain AnimationState pointer, the one StateToScriptingObject wrote, so
    // it is read from the record field and not through the engine object unwrap. A null wrapper
    // and an empty field end in the same exception.
    AnimationState* state = self != nullptr ? *GetNativeRecordField<AnimationState>(self) : nullptr;
    if (state == nullptr)
    {
        RaiseNullReferenceException("GetRef");
        return nullptr;
    }
    return ObjectToScriptingObject(state->GetClip());
}

// Each line only defines a Register_ function to be called at startup. The string must match the
// managed declaration exactly, including uneven prefixes such as Internal_ and INTERNAL_CALL_. The
// last entry belongs to the AnimationState class, not to Animation.
ARDYN_REGISTER_INTERNAL_CALL(Animation_get_clip, "ArdynEngine.Animation::get_clip")
ARDYN_REGISTER_INTERNAL_CALL(Animation_set_clip, "ArdynEngine.Animation::set_clip")
ARDYN_REGISTER_INTERNAL_CALL(Animation_get_playAutomatically, "ArdynEngine.Animation::get_playAutomatically")
ARDYN_REGISTER_INTERNAL_CALL(Animation_set_playAutomatically, "ArdynEngine.Animation::set_playAutomatically")
ARDYN_REGISTER_INTERNAL_CALL(Animation_get_wrapMode, "ArdynEngine.Animation::get_wrapMode")
ARDYN_REGISTER_INTERNAL_CALL(Animation_set_wrapMode, "ArdynEngine.Animation::set_wrapMode")
ARDYN_REGISTER_INTERNAL_CALL(Animation_INTERNAL_CALL_Stop, "ArdynEngine.Animation::INTERNAL_CALL_Stop")
ARDYN_REGISTER_INTERNAL_CALL(Animation_Internal_StopByName, "ArdynEngine.Animation::Internal_StopByName")
ARDYN_REGISTER_INTERNAL_CALL(Animation_Internal_RewindByName, "ArdynEngine.Animation::Internal_RewindByName")
ARDYN_REGISTER_INTERNAL_CALL(Animation_INTERNAL_CALL_Rewind, "ArdynEngine.Animation::INTERNAL_CALL_Rewind")
ARDYN_REGISTER_INTERNAL_CALL(Animation_INTERNAL_CALL_Sample, "ArdynEngine.Animation::INTERNAL_CALL_Sample")
ARDYN_REGISTER_INTERNAL_CALL(Animation_get_isPlaying, "ArdynEngine.Animation::get_isPlaying")
ARDYN_REGISTER_INTERNAL_CALL(Animation_IsPlaying, "ArdynEngine.Animation::IsPlaying")
ARDYN_REGISTER_INTERNAL_CALL(Animation_Play, "ArdynEngine.Animation::Play")
ARDYN_REGISTER_INTERNAL_CALL(Animation_CrossFade, "ArdynEngine.Animation::CrossFade")
ARDYN_REGISTER_INTERNAL_CALL(Animation_Blend, "ArdynEngine.Animation::Blend")
ARDYN_REGISTER_INTERNAL_CALL(Animation_CrossFadeQueued, "ArdynEngine.Animation::CrossFadeQueued")
ARDYN_REGISTER_INTERNAL_CALL(Animation_PlayQueued, "ArdynEngine.Animation::PlayQueued")
ARDYN_REGISTER_INTERNAL_CALL(Animation_AddClip, "ArdynEngine.Animation::AddClip")
ARDYN_REGISTER_INTERNAL_CALL(Animation_RemoveClip, "ArdynEngine.Animation::RemoveClip")
ARDYN_REGISTER_INTERNAL_CALL(Animation_GetClipCount, "ArdynEngine.Animation::GetClipCount")
ARDYN_REGISTER_INTERNAL_CALL(Animation_RemoveClip2, "ArdynEngine.Animation::RemoveClip2")
ARDYN_REGISTER_INTERNAL_CALL(Animation_PlayDefaultAnimation, "ArdynEngine.Animation::PlayDefaultAnimation")
ARDYN_REGISTER_INTERNAL_CALL(Animation_INTERNAL_CALL_SyncLayer,
                             "ArdynEngine.Animation::INTERNAL_CALL_SyncLayer")
ARDYN_REGISTER_INTERNAL_CALL(Animation_GetState, "ArdynEngine.Animation::GetState")
ARDYN_REGISTER_INTERNAL_CALL(Animation_GetStateAtIndex, "ArdynEngine.Animation::GetStateAtIndex")
ARDYN_REGISTER_INTERNAL_CALL(Animation_GetStateCount, "ArdynEngine.Animation::GetStateCount")
ARDYN_REGISTER_INTERNAL_CALL(Animation_get_animatePhysics, "ArdynEngine.Animation::get_animatePhysics")
ARDYN_REGISTER_INTERNAL_CALL(Animation_set_animatePhysics, "ArdynEngine.Animation::set_animatePhysics")
ARDYN_REGISTER_INTERNAL_CALL(Animation_get_animateOnlyIfVisible,
                             "ArdynEngine.Animation::get_animateOnlyIfVisible")
ARDYN_REGISTER_INTERNAL_CALL(Animation_set_animateOnlyIfVisible,
                             "ArdynEngine.Animation::set_animateOnlyIfVisible")
ARDYN_REGISTER_INTERNAL_CALL(Animation_get_cullingType, "ArdynEngine.Animation::get_cullingType")
ARDYN_REGISTER_INTERNAL_CALL(Animation_set_cullingType, "ArdynEngine.Animation::set_cullingType")
ARDYN_REGISTER_INTERNAL_CALL(Animation_INTERNAL_get_localBounds,
                             "ArdynEngine.Animation::INTERNAL_get_localBounds")
ARDYN_REGISTER_INTERNAL_CALL(Animation_INTERNAL_set_localBounds,
                             "ArdynEngine.Animation::INTERNAL_set_localBounds")
ARDYN_REGISTER_INTERNAL_CALL(AnimationState_get_clip, "ArdynEngine.AnimationState::get_clip")
