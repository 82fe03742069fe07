/*
 * Connects the script-side Animator to the native one for playback speed and state changes, and
 * also hashes names and finds clips. The instance calls unwrap the managed object first and do
 * nothing further, or return 0, when that yields null. StringToHash and the clip lookup need no
 * animator.
 */
#include <cstring>
#include <mono/metadata/object.h>

#include "Runtime/Animator/Animator.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/Object.h"

float Animator_get_speed(MonoObject* self)
{
    Animator* animator = ScriptingObjectToObjectOrRaise<Animator>(self);
    return animator != nullptr ? animator->GetSpeed() : 0.0f;
}

// Stores the playback speed unchecked.
void Animator_set_speed(MonoObject* self, float speed)
{
    Animator* animator = ScriptingObjectToObjectOrRaise<Animator>(self);
    if (animator != nullptr)
        animator->SetSpeed(speed);
}

// GotoState wants the layer before the hash, the reverse of the script's order. The cast keeps the
// bits of a negative hash: -1 becomes 4294967295.
void Animator_Play(MonoObject* self, int stateNameHash, int layer, float normalizedTime)
{
    Animator* animator = ScriptingObjectToObjectOrRaise<Animator>(self);
    if (animator != nullptr)
        animator->GotoState(layer, uint32_t(stateNameHash), normalizedTime, 0, 0);
}

// The CRC-32 of the UTF-8 bytes; ASCII names are hashed from the string's
// own characters without a copy.
int Animator_StringToHash(MonoString* name)
{
    // Null and empty names both give 0 without reaching the hash function.
    if (name == nullptr)
        return 0;
    const int length = mono_string_length(name);
    if (length == 0)
        return 0;
    const mono_unichar2* characters = mono_string_chars(name);
    char ascii[256];
    // No terminator is stored because the length is passed along, so a name of exactly 256
    // characters still fits; 257 goes to the UTF-8 path.
    bool isAscii = length <= int(sizeof(ascii));
    // Stops at the first character of 0x80 or above; the partly filled buffer is then left unused.
    for (int i = 0; isAscii && i < length; ++i)
    {
        if (characters[i] >= 0x80)
            isAscii = false;
        else
            ascii[i] = char(characters[i]);
    }
    if (isAscii)
        return AnimatorStringToHash(ascii, size_t(length));
    // Mono allocates this copy, so it must be released with mono_free, and only after the hash has
    // been taken.
    char* utf8 = mono_string_to_utf8(name);
    const int hash = AnimatorStringToHash(utf8, std::strlen(utf8));
    mono_free(utf8);
    return hash;
}

// The clip of an AnimationInfo, loaded on demand.
MonoObject* AnimationInfo_ClipInstanceToScriptingObject(int instanceID)
{
    return ObjectToScriptingObject(LoadObjectForInstanceID(instanceID));
}

ARDYN_REGISTER_INTERNAL_CALL(AnimationInfo_ClipInstanceToScriptingObject,
                             "ArdynEngine.AnimationInfo::ClipInstanceToScriptingObject")
ARDYN_REGISTER_INTERNAL_CALL(Animator_get_speed, "ArdynEngine.Animator::get_speed")
ARDYN_REGISTER_INTERNAL_CALL(Animator_set_speed, "ArdynEngine.Animator::set_speed")
ARDYN_REGISTER_INTERNAL_CALL(Animator_Play, "ArdynEngine.Animator::Play")
ARDYN_REGISTER_INTERNAL_CALL(Animator_StringToHash, "ArdynEngine.Animator::StringToHash")
