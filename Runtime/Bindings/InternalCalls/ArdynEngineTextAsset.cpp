/*
 * Hands a text asset's content to scripts as a string or as raw bytes, both read from the same
 * stored script.
 */
#include <cstring>

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/Objects/TextAsset.h"

// The text ends at the first zero byte.
MonoString* TextAsset_get_text(MonoObject* self)
{
    TextAsset* asset = ScriptingObjectToObjectOrRaise<TextAsset>(self);
    if (asset == nullptr)
        return nullptr;
    // c_str() carries no length, so the stored bytes a, b, 0, c give "ab" here but four bytes from
    // the call below.
    return CStringToScriptingString(asset->GetScript().c_str());
}

// Every byte, zero bytes included.
MonoArray* TextAsset_get_bytes(MonoObject* self)
{
    TextAsset* asset = ScriptingObjectToObjectOrRaise<TextAsset>(self);
    if (asset == nullptr)
        return nullptr;
    // Held by reference, so the only copy made is the managed array.
    const std::string& script = asset->GetScript();
    return CreateScriptingByteArray(script.data(), script.size());
}

ARDYN_REGISTER_INTERNAL_CALL(TextAsset_get_text, "ArdynEngine.TextAsset::get_text")
ARDYN_REGISTER_INTERNAL_CALL(TextAsset_get_bytes, "ArdynEngine.TextAsset::get_bytes")
