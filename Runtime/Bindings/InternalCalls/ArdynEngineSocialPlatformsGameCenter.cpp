/*
 * Connects the managed Game Center platform and its leaderboards to the native IGameCenter bridge.
 * The platform calls convert strings, arrays and booleans and pass the request on. A leaderboard
 * load does more: it takes a handle on the managed object, starts the load and keeps the returned
 * wrapper in the object's native field. Loading reads that field, and Dispose ends the wrapper and
 * clears it. The load calls return nothing to the script; results come back through the scripting
 * hooks installed at registration.
 */
#include "Runtime/Bindings/GameCenterScripting.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/NativeRecordWrapper.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Player/ModuleInterfaces/IGameCenter.h"

#include <mono/metadata/object.h>

namespace
{
// Keeps the order and number of the elements, so an empty array gives an empty vector. The copies
// are native strings, so the bridge does not work on the managed array.
std::vector<std::string> ToStrings(MonoArray* array)
{
    std::vector<std::string> strings;
    // Array elements arrive as plain objects and are cast to strings without a check, so the array
    // must be an array of strings.
    for (int i = 0; i < GetScriptingArrayLength(array); ++i)
        strings.push_back(
            ScriptingStringToStdString(reinterpret_cast<MonoString*>(GetScriptingArrayElement(array, i))));
    return strings;
}

// A GcLeaderboard is loaded once, right after it is made; a second load
// ends the first wrapper rather than losing it. A load the bridge did not
// start lets go of the object at once.
void StoreLeaderboardWrapper(MonoObject* self, void* handle, void* wrapper)
{
    if (wrapper == nullptr)
        ReleaseGcLeaderboard(handle);
    // The field is the one place the wrapper is kept, so the old one is disposed before it is
    // overwritten. When no load started the field becomes null, after which Loading answers false
    // and Dispose has nothing to do.
    void** field = GetNativeRecordField<void>(self);
    if (*field != nullptr)
        GetIGameCenter().DisposeLeaderboard(*field);
    *field = wrapper;
}
} // namespace

// Returns no outcome; a script reads the present state through the Authenticated call below.
void GameCenterPlatform_Internal_Authenticate()
{
    GetIGameCenter().Authenticate();
}

ScriptingBool GameCenterPlatform_Internal_Authenticated()
{
    return BoolToScriptingBool(GetIGameCenter().IsAuthenticated());
}

MonoString* GameCenterPlatform_Internal_UserName()
{
    return StdStringToScriptingString(GetIGameCenter().GetUserName());
}

MonoString* GameCenterPlatform_Internal_UserID()
{
    return StdStringToScriptingString(GetIGameCenter().GetUserID());
}

ScriptingBool GameCenterPlatform_Internal_Underage()
{
    return BoolToScriptingBool(GetIGameCenter().IsUnderage());
}

MonoObject* GameCenterPlatform_Internal_UserImage()
{
    // The bridge answers with an instance ID, not a pointer. An ID of 0 means no image and becomes
    // null without a lookup.
    const int32_t image = GetIGameCenter().GetUserImage();
    return image != 0 ? ObjectToScriptingObject(FindObjectForInstanceID(image)) : nullptr;
}

void GameCenterPlatform_Internal_LoadFriends()
{
    GetIGameCenter().LoadFriends();
}

void GameCenterPlatform_Internal_LoadAchievementDescriptions()
{
    GetIGameCenter().LoadAchievementDescriptions();
}

void GameCenterPlatform_Internal_LoadAchievements()
{
    GetIGameCenter().LoadAchievements();
}

// The progress value is passed on exactly as the script gave it, without scaling or clamping.
void GameCenterPlatform_Internal_ReportProgress(MonoString* identifier, double progress)
{
    GetIGameCenter().ReportProgress(ScriptingStringToStdString(identifier), progress);
}

// The score stays 64 bits wide all the way, so values beyond the range of an int are not cut off.
void GameCenterPlatform_Internal_ReportScore(int64_t score, MonoString* category)
{
    GetIGameCenter().ReportScore(score, ScriptingStringToStdString(category));
}

// Takes a category alone and leaves no wrapper behind, so unlike the leaderboard loads below there
// is nothing to poll or dispose.
void GameCenterPlatform_Internal_LoadScores(MonoString* category)
{
    GetIGameCenter().LoadScores(ScriptingStringToStdString(category));
}

void GameCenterPlatform_Internal_ShowAchievementsUI()
{
    GetIGameCenter().ShowAchievementsUI();
}

void GameCenterPlatform_Internal_ShowLeaderboardUI()
{
    GetIGameCenter().ShowLeaderboardUI();
}

// The IDs are converted to a native list first, which lives until the bridge call has returned.
void GameCenterPlatform_Internal_LoadUsers(MonoArray* userIDs)
{
    GetIGameCenter().LoadUsers(ToStrings(userIDs));
}

void GameCenterPlatform_Internal_ResetAllAchievements()
{
    GetIGameCenter().ResetAllAchievements();
}

void GameCenterPlatform_Internal_ShowDefaultAchievementBanner(ScriptingBool show)
{
    GetIGameCenter().ShowDefaultAchievementBanner(ScriptingBoolToBool(show));
}

// The time scope is handed on as the plain number the managed side passed, as in the leaderboard
// loads.
void GameCenterPlatform_Internal_ShowSpecificLeaderboardUI(MonoString* leaderboardID, int timeScope)
{
    GetIGameCenter().ShowSpecificLeaderboardUI(ScriptingStringToStdString(leaderboardID), timeScope);
}

void GcLeaderboard_Internal_LoadScores(MonoObject* self, MonoString* category, int from, int count, int userScope,
                                       int timeScope)
{
    // Leaves before a handle is taken, so there is nothing to release for a null object.
    if (self == nullptr)
        return;
    // The handle must exist before the load starts, because the bridge is given it along with the
    // request. StoreLeaderboardWrapper then keeps the returned wrapper or, when that is null,
    // releases the handle.
    void* handle = HoldGcLeaderboard(self);
    void* wrapper = GetIGameCenter().LoadLeaderboardScores(handle, ScriptingStringToStdString(category), from, count,
                                                           userScope, timeScope);
    StoreLeaderboardWrapper(self, handle, wrapper);
}

void GcLeaderboard_Internal_LoadScoresWithUsers(MonoObject* self, MonoString* category, int timeScope,
                                                MonoArray* userIDs)
{
    if (self == nullptr)
        return;
    // The same order as the load above: hold, start, store. Only the request differs, naming users
    // by ID in place of a range and a user scope.
    void* handle = HoldGcLeaderboard(self);
    void* wrapper = GetIGameCenter().LoadLeaderboardScoresWithUsers(handle, ScriptingStringToStdString(category),
                                                                    timeScope, ToStrings(userIDs));
    StoreLeaderboardWrapper(self, handle, wrapper);
}

// Not loading while no load was started.
ScriptingBool GcLeaderboard_Loading(MonoObject* self)
{
    // The null test comes first, so the bridge is never asked about a missing wrapper. The same
    // path gives false after a dispose.
    void* wrapper = GetNativeRecord<void>(self);
    return BoolToScriptingBool(wrapper != nullptr && GetIGameCenter().IsLeaderboardLoading(wrapper));
}

void GcLeaderboard_Dispose(MonoObject* self)
{
    if (self == nullptr)
        return;
    // Cleared once the wrapper is disposed, so a second dispose finds null and does nothing, and a
    // later load does not dispose the old wrapper again.
    void** field = GetNativeRecordField<void>(self);
    if (*field != nullptr)
        GetIGameCenter().DisposeLeaderboard(*field);
    *field = nullptr;
}

// Registering the calls also installs the way the bridge's results reach
// the managed platform.
void Register_GameCenterPlatform_Internal_Authenticate()
{
    // This registration is written out by hand, where the other calls use the macro, so that the
    // install step runs along with it.
    InstallGameCenterScripting();
    // The function is a template argument, and what gets registered is the address of the
    // wrapper's Call, not that of the function itself.
    const auto checked = &StackCheckedInternalCall<&GameCenterPlatform_Internal_Authenticate>::Call;
    RegisterInternalCall("ArdynEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticate",
                         reinterpret_cast<const void*>(checked));
}
// Adjacent string literals are joined, so name must be a literal: "GcLeaderboard::Dispose" becomes
// "ArdynEngine.SocialPlatforms.GameCenter.GcLeaderboard::Dispose".
#define ARDYN_GAME_CENTER_CALL(function, name) \
    ARDYN_REGISTER_INTERNAL_CALL(function, "ArdynEngine.SocialPlatforms.GameCenter." name)
// Internal_Authenticate is not in this list because the function above already registers it.
ARDYN_GAME_CENTER_CALL(GameCenterPlatform_Internal_Authenticated, "GameCenterPlatform::Internal_Authenticated")
ARDYN_GAME_CENTER_CALL(GameCenterPlatform_Internal_UserName, "GameCenterPlatform::Internal_UserName")
ARDYN_GAME_CENTER_CALL(GameCenterPlatform_Internal_UserID, "GameCenterPlatform::Internal_UserID")
ARDYN_GAME_CENTER_CALL(GameCenterPlatform_Internal_Underage, "GameCenterPlatform::Internal_Underage")
ARDYN_GAME_CENTER_CALL(GameCenterPlatform_Internal_UserImage, "GameCenterPlatform::Internal_UserImage")
ARDYN_GAME_CENTER_CALL(GameCenterPlatform_Internal_LoadFriends, "GameCenterPlatform::Internal_LoadFriends")
ARDYN_GAME_CENTER_CALL(GameCenterPlatform_Internal_LoadAchievementDescriptions, "GameCenterPlatform::Internal_LoadAchievementDescriptions")
ARDYN_GAME_CENTER_CALL(GameCenterPlatform_Internal_LoadAchievements, "GameCenterPlatform::Internal_LoadAchievements")
ARDYN_GAME_CENTER_CALL(GameCenterPlatform_Internal_ReportProgress, "GameCenterPlatform::Internal_ReportProgress")
ARDYN_GAME_CENTER_CALL(GameCenterPlatform_Internal_ReportScore, "GameCenterPlatform::Internal_ReportScore")
ARDYN_GAME_CENTER_CALL(GameCenterPlatform_Internal_LoadScores, "GameCenterPlatform::Internal_LoadScores")
ARDYN_GAME_CENTER_CALL(GameCenterPlatform_Internal_ShowAchievementsUI, "GameCenterPlatform::Internal_ShowAchievementsUI")
ARDYN_GAME_CENTER_CALL(GameCenterPlatform_Internal_ShowLeaderboardUI, "GameCenterPlatform::Internal_ShowLeaderboardUI")
ARDYN_GAME_CENTER_CALL(GameCenterPlatform_Internal_LoadUsers, "GameCenterPlatform::Internal_LoadUsers")
ARDYN_GAME_CENTER_CALL(GameCenterPlatform_Internal_ResetAllAchievements, "GameCenterPlatform::Internal_ResetAllAchievements")
ARDYN_GAME_CENTER_CALL(GameCenterPlatform_Internal_ShowDefaultAchievementBanner, "GameCenterPlatform::Internal_ShowDefaultAchievementBanner")
ARDYN_GAME_CENTER_CALL(GameCenterPlatform_Internal_ShowSpecificLeaderboardUI, "GameCenterPlatform::Internal_ShowSpecificLeaderboardUI")
ARDYN_GAME_CENTER_CALL(GcLeaderboard_Internal_LoadScores, "GcLeaderboard::Internal_LoadScores")
ARDYN_GAME_CENTER_CALL(GcLeaderboard_Internal_LoadScoresWithUsers, "GcLeaderboard::Internal_LoadScoresWithUsers")
ARDYN_GAME_CENTER_CALL(GcLeaderboard_Loading, "GcLeaderboard::Loading")
ARDYN_GAME_CENTER_CALL(GcLeaderboard_Dispose, "GcLeaderboard::Dispose")
#undef ARDYN_GAME_CENTER_CALL
