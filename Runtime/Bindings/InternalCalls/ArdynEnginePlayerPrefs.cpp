#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Player/IntegerPreferences.h"

ScriptingBool PlayerPrefs_TrySetInt(MonoString* key, int value)
{
    return BoolToScriptingBool(SetPreferenceInt(ScriptingStringToStdString(key), value));
}

// The default when the key is missing or holds something else than an integer.
int PlayerPrefs_GetInt(MonoString* key, int defaultValue)
{
    return GetIntPreference(ScriptingStringToStdString(key), defaultValue);
}

ARDYN_REGISTER_INTERNAL_CALL(PlayerPrefs_TrySetInt, "ArdynEngine.PlayerPrefs::TrySetInt")
ARDYN_REGISTER_INTERNAL_CALL(PlayerPrefs_GetInt, "ArdynEngine.PlayerPrefs::GetInt")
