/*
 * Connects the script-side gradient to a native record whose pointer lives in the managed object.
 * Init allocates the record and Cleanup frees it; the calls in between fetch it through one helper
 * that raises when it is absent. Key arrays from scripts are checked before the record is looked
 * up, then passed on in place. Reads go the other way: 8-bit colours and 16-bit times become
 * floats in freshly made managed arrays.
 */
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/NativeRecordWrapper.h"
#include "Runtime/Bindings/ScriptingExceptions.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"

#include <mono/metadata/object.h>

namespace
{
// The native gradient, or null with "GetRef" raised.
GradientNEW* GradientOrRaise(MonoObject* self)
{
    GradientNEW* gradient = GetNativeRecord<GradientNEW>(self);
    if (gradient == nullptr)
        RaiseNullReferenceException("GetRef");
    // The null is still returned after the raise, so callers have to test the result and leave.
    return gradient;
}

// A key array as a script hands it over: null and more than eight keys are
// logged and refused before the gradient is looked at.
template <class Key> bool GradientKeysAreValid(MonoArray* keys, const char* nullMessage, const char* tooManyFormat)
{
    if (keys == nullptr)
    {
        LogMessage(nullMessage, 0, "", __LINE__, kLogModeError);
        return false;
    }
    const int count = GetScriptingArrayLength(keys);
    // Exactly eight keys pass, and so does an empty array; nine colour keys are refused with "Max
    // number of color keys is 8 (given 9)".
    if (count > GradientNEW::kMaxKeys)
    {
        LogMessageFormat("", __LINE__, kLogModeError, tooManyFormat, int(GradientNEW::kMaxKeys), count);
        return false;
    }
    return true;
}

bool ColorKeysAreValid(MonoArray* keys)
{
    return GradientKeysAreValid<GradientColorKey>(keys, "SetKeys: Invalid input ColorKey array",
                                                  "Max number of color keys is %d (given %d)");
}

bool AlphaKeysAreValid(MonoArray* keys)
{
    return GradientKeysAreValid<GradientAlphaKey>(keys, "SetKeys: Invalid input AlphaKey array",
                                                  "Max number of alpha keys is %d (given %d)");
}

// Points straight into the managed array, without a copy, so Key has to match the script's struct
// byte for byte. An empty array has no element 0 to address and gives null.
template <class Key> const Key* GradientKeyElements(MonoArray* keys)
{
    return GetScriptingArrayLength(keys) > 0 ? static_cast<const Key*>(GetScriptingArrayElementAddress(keys, 0, sizeof(Key)))
                                              : nullptr;
}

MonoArray* NewGradientKeyArray(int slot, int count)
{
    MonoClass* klass = GetScriptingManager().GetCommonClasses().GetClass(slot);
    return mono_array_new(mono_domain_get(), klass, uintptr_t(count));
}
} // namespace

// A new gradient with the default keys.
void Gradient_Init(MonoObject* self)
{
    if (self == nullptr)
    {
        RaiseNullReferenceException("GetRef");
        return;
    }
    *GetNativeRecordField<GradientNEW>(self) = ARDYN_NEW(GradientNEW, kMemDefault)();
}

// From the finalizer; the pointer field is left as it is.
void Gradient_Cleanup(MonoObject* self)
{
    if (self == nullptr)
        return;
    // A null field means there is no record to free. The memory label has to be the one Init
    // allocated with.
    if (GradientNEW* gradient = *GetNativeRecordField<GradientNEW>(self))
        ARDYN_DELETE(gradient, kMemDefault);
}

// The time is clamped to 0..1 first.
ColorRGBAf Gradient_Evaluate(MonoObject* self, float time)
{
    // NaN fails both comparisons and ends up as 1; -0.5 gives 0 and 0.25 stays as it is.
    const float clamped = time < 0.0f ? 0.0f : (time < 1.0f ? time : 1.0f);
    GradientNEW* gradient = GradientOrRaise(self);
    if (gradient == nullptr)
        return ColorRGBAf(0, 0, 0, 0);
    ColorRGBA32 color;
    Gradient::Evaluate(color, *gradient, clamped);
    // The blend comes back with 8 bits per channel, so results move in steps of 1/255: 128 becomes
    // about 0.502.
    return ColorRGBAf(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
}

// Colour keys are opaque; the alphas are the alpha keys'.
MonoArray* Gradient_get_colorKeys(MonoObject* self)
{
    GradientNEW* gradient = GradientOrRaise(self);
    if (gradient == nullptr)
        return nullptr;
    const int count = gradient->GetNumColorKeys();
    MonoArray* array = NewGradientKeyArray(kCommonGradientColorKey, count);
    for (int i = 0; i < count; ++i)
    {
        const ColorRGBA32& key = gradient->GetKey(i);
        GradientColorKey* out =
            static_cast<GradientColorKey*>(GetScriptingArrayElementAddress(array, i, sizeof(GradientColorKey)));
        out->color = ColorRGBAf(key.r / 255.0f, key.g / 255.0f, key.b / 255.0f, 1.0f);
        // Times are 16-bit fractions in which 65535 stands for 1: a stored 16384 reads back as
        // about 0.25.
        out->time = gradient->GetColorTime(i) / 65535.0f;
    }
    return array;
}

// The array is judged first, so a bad one is logged and a null gradient then raises nothing. An
// empty array goes on as null with length 0.
void Gradient_set_colorKeys(MonoObject* self, MonoArray* keys)
{
    if (!ColorKeysAreValid(keys))
        return;
    if (GradientNEW* gradient = GradientOrRaise(self))
        gradient->SetColorKeys(GradientKeyElements<GradientColorKey>(keys), GetScriptingArrayLength(keys));
}

MonoArray* Gradient_get_alphaKeys(MonoObject* self)
{
    GradientNEW* gradient = GradientOrRaise(self);
    if (gradient == nullptr)
        return nullptr;
    const int count = gradient->GetNumAlphaKeys();
    MonoArray* array = NewGradientKeyArray(kCommonGradientAlphaKey, count);
    for (int i = 0; i < count; ++i)
    {
        GradientAlphaKey* out =
            static_cast<GradientAlphaKey*>(GetScriptingArrayElementAddress(array, i, sizeof(GradientAlphaKey)));
        // Entry i serves both lists: its alpha belongs to alpha key i, its red, green and blue to
        // colour key i, and the two keys have separate times.
        out->alpha = gradient->GetKey(i).a / 255.0f;
        out->time = gradient->GetAlphaTime(i) / 65535.0f;
    }
    return array;
}

void Gradient_set_alphaKeys(MonoObject* self, MonoArray* keys)
{
    if (!AlphaKeysAreValid(keys))
        return;
    if (GradientNEW* gradient = GradientOrRaise(self))
        gradient->SetAlphaKeys(GradientKeyElements<GradientAlphaKey>(keys), GetScriptingArrayLength(keys));
}

void Gradient_SetKeys(MonoObject* self, MonoArray* colorKeys, MonoArray* alphaKeys)
{
    // Both arrays are checked before anything is set, so one bad array leaves the gradient as it
    // was. When the colour array fails, the alpha array is not examined and just one message is
    // logged.
    if (!ColorKeysAreValid(colorKeys) || !AlphaKeysAreValid(alphaKeys))
        return;
    if (GradientNEW* gradient = GradientOrRaise(self))
        gradient->SetKeys(GradientKeyElements<GradientColorKey>(colorKeys), GetScriptingArrayLength(colorKeys),
                          GradientKeyElements<GradientAlphaKey>(alphaKeys), GetScriptingArrayLength(alphaKeys));
}

// Each string names the managed class and method that reaches the function. Mono does not compare
// the signatures, so a changed parameter has to be changed on the script side as well.
ARDYN_REGISTER_INTERNAL_CALL(Gradient_Init, "ArdynEngine.Gradient::Init")
ARDYN_REGISTER_INTERNAL_CALL(Gradient_Cleanup, "ArdynEngine.Gradient::Cleanup")
ARDYN_REGISTER_INTERNAL_CALL(Gradient_Evaluate, "ArdynEngine.Gradient::Evaluate")
ARDYN_REGISTER_INTERNAL_CALL(Gradient_get_colorKeys, "ArdynEngine.Gradient::get_colorKeys")
ARDYN_REGISTER_INTERNAL_CALL(Gradient_set_colorKeys, "ArdynEngine.Gradient::set_colorKeys")
ARDYN_REGISTER_INTERNAL_CALL(Gradient_get_alphaKeys, "ArdynEngine.Gradient::get_alphaKeys")
ARDYN_REGISTER_INTERNAL_CALL(Gradient_set_alphaKeys, "ArdynEngine.Gradient::set_alphaKeys")
ARDYN_REGISTER_INTERNAL_CALL(Gradient_SetKeys, "ArdynEngine.Gradient::SetKeys")
