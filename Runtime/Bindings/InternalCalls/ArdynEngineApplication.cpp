/*
 * Answers the script-side Application class: quitting, level loading, paths, version numbers,
 * logging, links and user authorization. Most calls convert their arguments, ask a manager,
 * settings object or host query for the answer, and convert it back. Managers are reached by
 * reference and used directly, while settings and host queries come as pointers that may be null
 * and are tested first. Several calls return fixed answers because this player has no editor or
 * web page behind it. In the other direction, ForwardLogToScripts carries native log messages into
 * script code once SetLogCallbackDefined installs it.
 */
#include <algorithm>
#include <csignal>
#include <cstdlib>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include "Runtime/Bindings/ApplicationFacts.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingAsyncOperation.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/Core/Files/ApplicationPaths.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Mono/ScriptReferenceWalker.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/HostPlatformQueries.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/ScreenCapture.h"
#include "Runtime/Player/UserAuthorization.h"
#include "Runtime/Serialize/PreloadManager.h"

namespace
{
// This is the player's own version text; the version recorded in the build is reported separately
// by GetBuildArdynVersion.
const char* const kArdynVersion = "4.5.2f1";
// The platform code of this player: the engine reports itself as the phone player.
const int kPlatformCode = 8;

// Forwards every logged message to the script's log callback.
void ForwardLogToScripts(const char* message, const char* stackTrace, LogType type)
{
    // While the unused-asset collection holds the other managed threads the
    // runtime cannot allocate: the scripts do not hear of it.
    if (mono_domain_get() == nullptr || IsScriptReferenceWalkRunning())
        return;
    // The lookup runs again for each message. If the image, the class or a three-parameter
    // CallLogCallback is not found, the message is dropped without a complaint.
    MonoImage* image = mono_image_loaded("ArdynEngine");
    MonoClass* application = image != nullptr ? mono_class_from_name(image, "ArdynEngine", "Application") : nullptr;
    MonoMethod* method = application != nullptr ? mono_class_get_method_from_name(application, "CallLogCallback", 3) : nullptr;
    if (method == nullptr)
        return;
    // mono_runtime_invoke takes value types by address and strings as object pointers, so the log
    // type is copied into an int that lives until the call returns.
    int logType = type;
    void* arguments[3] = { CStringToScriptingString(message), CStringToScriptingString(stackTrace), &logType };
    // An exception thrown by the script's callback is caught in this local and goes no further, so
    // it does not spread into the code that was logging.
    MonoObject* exception = nullptr;
    mono_runtime_invoke(method, nullptr, arguments, &exception);
}
}

// Only sets a request flag and returns, so the script that called it keeps running. CancelQuit
// clears the same flag.
void Application_Quit()
{
    GetInputManager().SetQuitRequested(true);
}

void Application_CancelQuit()
{
    GetInputManager().SetQuitRequested(false);
}

int Application_get_loadedLevel()
{
    return GetLoadedLevel();
}

MonoString* Application_get_loadedLevelName()
{
    return StdStringToScriptingString(GetLoadedLevelName());
}

// Null (after the build-settings message) for a level the build does not have.
MonoObject* Application_LoadLevelAsync(MonoString* monoName, int index, ScriptingBool additive, ScriptingBool synchronous)
{
    // Both the name and the index are passed to ResolveLevelFiles, which fills in the two paths
    // and the index. From there on resolvedIndex is used, not the index the script gave.
    std::string name = ScriptingStringToStdString(monoName);
    std::string levelPath, assetPath;
    int resolvedIndex = -1;
    if (!ResolveLevelFiles(name, index, levelPath, assetPath, resolvedIndex))
        return nullptr;
    int mode = ScriptingBoolToBool(additive) ? PreloadLevelOperation::kLoadAdditiveLevel : PreloadLevelOperation::kLoadLevel;
    PreloadLevelOperation* operation =
        CreateLevelLoadOperation(levelPath, assetPath, resolvedIndex, mode, ScriptingBoolToBool(synchronous));
    // Even a synchronous load returns a wrapped operation; the flag is handed to
    // CreateLevelLoadOperation and does not change the result type.
    return WrapAsyncOperation(operation);
}

// Reports whether the preload manager as a whole is busy, not the state of one particular level.
ScriptingBool Application_get_isLoadingLevel()
{
    return BoolToScriptingBool(GetPreloadManager().IsBusy());
}

int Application_get_levelCount()
{
    return GetLevelCount();
}

// Nothing is streamed in this player, so the name is ignored and progress is complete, even for a
// level that does not exist.
float Application_GetStreamProgressForLevelByName(MonoString*)
{
    return 1.0f;
}

// Unlike the call by name, this checks the index: with three levels, 0 to 2 give 1, while -1 and 3
// give 0.
float Application_GetStreamProgressForLevel(int level)
{
    return level >= 0 && level < GetLevelCount() ? 1.0f : 0.0f;
}

int Application_get_streamedBytes()
{
    return 0;
}

ScriptingBool Application_CanStreamedLevelBeLoadedByName(MonoString* monoName)
{
    std::string name = ScriptingStringToStdString(monoName);
    BuildSettings* build = GetBuildSettingsPtr();
    // The build's own level list is asked first, with -1 meaning not found. Missing build settings
    // are not an error; the search simply moves on to scenes from bundles.
    if (build != nullptr && build->GetLevelIndex(name) != -1)
        return 1;
    return BoolToScriptingBool(IsBundleSceneAvailable(name));
}

// Covers only levels in the build. A scene that comes from a bundle can be found by name but not
// by this index.
ScriptingBool Application_CanStreamedLevelBeLoaded(int level)
{
    return BoolToScriptingBool(level >= 0 && level < GetLevelCount());
}

ScriptingBool Application_get_isPlaying()
{
    return BoolToScriptingBool(IsGameRunning());
}

ScriptingBool Application_get_isEditor()
{
    return 0;
}

// Worked out from kPlatformCode, which is 8, so the answer is false. This and get_platform follow
// the same constant and cannot disagree.
ScriptingBool Application_get_isWebPlayer()
{
    return BoolToScriptingBool(kPlatformCode == 3 || kPlatformCode == 5);
}

int Application_get_platform()
{
    return kPlatformCode;
}

// Only plain file names: the screenshot lands in the documents folder and
// nowhere else.
void Application_CaptureScreenshot(MonoString* monoFileName, int superSize)
{
    std::string fileName = ScriptingStringToStdString(monoFileName);
    // A slash or backslash would lead into another folder, so shots/a.png is refused. Two dots are
    // refused anywhere in the name, which also rules out a..b.png.
    if (fileName.empty() || fileName.find('/') != std::string::npos || fileName.find('\\') != std::string::npos ||
        fileName.find("..") != std::string::npos)
    {
        LogMessageFormat(__FILE__, __LINE__, kLogModeError,
                         "Application.CaptureScreenshot: '%s' is not a plain file name in the documents folder",
                         fileName.c_str());
        return;
    }
    // The factor is limited rather than refused: -3 becomes 0 and 40 becomes 16.
    RequestScreenshot(fileName.c_str(), std::clamp(superSize, 0, 16));
}

ScriptingBool Application_get_runInBackground()
{
    return BoolToScriptingBool(IsRunInBackground());
}

void Application_set_runInBackground(ScriptingBool value)
{
    SetRunInBackground(ScriptingBoolToBool(value));
}

// Uses the unwrapping call without the OrRaise form seen in the Animator bindings, and a null
// result is skipped quietly.
void Application_DontDestroyOnLoad(MonoObject* target)
{
    Object* object = ScriptingObjectToObject(target, ClassID::Object);
    if (object != nullptr)
        DontDestroyOnLoad(object);
}

MonoString* Application_get_dataPath()
{
    return StdStringToScriptingString(GetDataPath());
}

MonoString* Application_get_streamingAssetsPath()
{
    return StdStringToScriptingString(GetStreamingAssetsPath());
}

MonoString* Application_get_persistentDataPath()
{
    return StdStringToScriptingString(GetPersistentDataPath());
}

MonoString* Application_get_temporaryCachePath()
{
    return StdStringToScriptingString(GetTemporaryCachePath());
}

// Missing player settings give an empty string, so scripts do not have to test for null. The same
// holds for absoluteURL.
MonoString* Application_get_srcValue()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return CStringToScriptingString(settings != nullptr ? settings->srcValue.c_str() : "");
}

MonoString* Application_get_absoluteURL()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return CStringToScriptingString(settings != nullptr ? settings->absoluteURL.c_str() : "");
}

// There is no page to run script text in; the call is only logged.
void Application_Internal_ExternalCall(MonoString* script)
{
    // The script text is an argument to the format, not the format itself, so percent signs in it
    // are printed as they are.
    LogMessageFormat(__FILE__, __LINE__, kLogModeLog, "External Call: %s", ScriptingStringToStdString(script).c_str());
}

MonoString* Application_get_ardynVersion()
{
    return CStringToScriptingString(kArdynVersion);
}

// Gives 0 when there are no build settings.
int Application_GetBuildArdynVersion()
{
    BuildSettings* build = GetBuildSettingsPtr();
    return build != nullptr ? static_cast<int>(build->GetNumericVersion()) : 0;
}

// Converts any version text the script supplies, without looking at this player's own version or
// the build's.
int Application_GetNumericArdynVersion(MonoString* version)
{
    return static_cast<int>(VersionStringToNumber(ScriptingStringToStdString(version).c_str()));
}

ScriptingBool Application_get_webSecurityEnabled()
{
    return 0;
}

MonoString* Application_get_webSecurityHostUrl()
{
    return CStringToScriptingString("");
}

// Web and mail links only; anything else could start programs or open files.
void Application_OpenURL(MonoString* monoURL)
{
    std::string url = ScriptingStringToStdString(monoURL);
    // The check comes before the host is looked up, so a refused link is logged and does not reach
    // openURL.
    if (!IsOpenableURL(url))
    {
        LogMessageFormat(__FILE__, __LINE__, kLogModeError,
                         "Application.OpenURL: only http, https and mailto links are opened, not '%s'", url.c_str());
        return;
    }
    // A host that offers no way to open links makes an accepted link a quiet no-op.
    const HostPlatformQueries* host = GetHostPlatformQueries();
    if (host != nullptr && host->openURL != nullptr)
        host->openURL(url);
}

// For testing crash handling; a shipped player refuses to end itself.
void Application_CommitSuicide(int mode)
{
#ifdef ARDYN_TEST_BUILD
    // In test builds modes 0, 1 and 2 each end in a different kind of failure; other values do
    // nothing.
    if (mode == 0)
    {
        PrintToConsole("Committing suicide -- Intentionally Dereferencing NULL pointer\n");
        // The signal is raised directly, and the abort after it ends the process should a signal
        // handler return.
        std::raise(SIGSEGV);
        std::abort();
    }
    else if (mode == 1)
    {
        LogMessage("Intentionally caused fatal error", 0, __FILE__, __LINE__, 0x8011);
    }
    else if (mode == 2)
    {
        std::abort();
    }
#else
    LogMessageFormat(__FILE__, __LINE__, kLogModeError, "Application.CommitSuicide(%d) is refused outside test builds",
                     mode);
#endif
}

int Application_get_targetFrameRate()
{
    return GetTargetFrameRate();
}

// The rate is passed on unchecked, negative values and 0 included.
void Application_set_targetFrameRate(int frameRate)
{
    SetTargetFrameRate(frameRate);
}

// Read once, from the first preferred language.
int Application_get_systemLanguage()
{
    // The value -1 marks the language as not yet read. After a successful lookup the result stays
    // for the life of the process, so a language change on the device shows only after a restart.
    static int language = -1;
    if (language == -1)
    {
        std::string locale;
        const HostPlatformQueries* host = GetHostPlatformQueries();
        // The tests run left to right, so the query is called only when both the host and its
        // function exist. The locale text is used only if the query succeeds; otherwise null is
        // passed and SystemLanguageFromLocale picks the result.
        bool known = host != nullptr && host->getPreferredLanguage != nullptr && host->getPreferredLanguage(locale);
        language = SystemLanguageFromLocale(known ? locale.c_str() : nullptr);
    }
    return language;
}

// Installing a null callback is how forwarding is switched off. The threaded flag is passed along
// in both cases.
void Application_SetLogCallbackDefined(ScriptingBool defined, ScriptingBool threaded)
{
    SetManagedLogCallback(ScriptingBoolToBool(defined) ? ForwardLogToScripts : nullptr, ScriptingBoolToBool(threaded));
}

int Application_get_backgroundLoadingPriority()
{
    return GetPreloadManager().GetLoadingPriority();
}

// The priority belongs to the shared preload manager, so it applies to its work in general and not
// to a single load.
void Application_set_backgroundLoadingPriority(int priority)
{
    GetPreloadManager().SetLoadingPriority(priority);
}

int Application_get_internetReachability()
{
    // The flags start at 0 and count only if ok is true, which needs a host, a query function and
    // a successful answer. Both values are passed on, so a failed query can be told from a
    // successful one that returned 0.
    unsigned flags = 0;
    const HostPlatformQueries* host = GetHostPlatformQueries();
    bool ok = host != nullptr && host->getReachabilityFlags != nullptr && host->getReachabilityFlags(flags);
    return InternetReachabilityFromFlags(ok, flags);
}

// Returns an operation for the script to wait on, not the user's answer; HasUserAuthorization
// gives the current state. The mode is handed over as unsigned bits.
MonoObject* Application_RequestUserAuthorization(int mode)
{
    return WrapAsyncOperation(GetUserAuthorizationManager().RequestUserAuthorization(static_cast<uint32_t>(mode)));
}

ScriptingBool Application_HasUserAuthorization(int mode)
{
    return BoolToScriptingBool(GetUserAuthorizationManager().HasUserAuthorization(static_cast<uint32_t>(mode)));
}

// Passes the user's answer to the same manager that took the request, along with whether to
// remember it.
void Application_ReplyToUserAuthorizationRequest(ScriptingBool reply, ScriptingBool remember)
{
    GetUserAuthorizationManager().ReplyToUserAuthorizationRequest(ScriptingBoolToBool(reply), ScriptingBoolToBool(remember));
}

int Application_GetUserAuthorizationRequestMode_Internal()
{
    return static_cast<int>(GetUserAuthorizationManager().GetUserAuthorizationRequestMode());
}

// A function that is not listed here cannot be found by the scripts through this table, so each
// new call needs its own entry with the exact script-side name.
ARDYN_REGISTER_INTERNAL_CALL(Application_Quit, "ArdynEngine.Application::Quit")
ARDYN_REGISTER_INTERNAL_CALL(Application_CancelQuit, "ArdynEngine.Application::CancelQuit")
ARDYN_REGISTER_INTERNAL_CALL(Application_get_loadedLevel, "ArdynEngine.Application::get_loadedLevel")
ARDYN_REGISTER_INTERNAL_CALL(Application_get_loadedLevelName, "ArdynEngine.Application::get_loadedLevelName")
ARDYN_REGISTER_INTERNAL_CALL(Application_LoadLevelAsync, "ArdynEngine.Application::LoadLevelAsync")
ARDYN_REGISTER_INTERNAL_CALL(Application_get_isLoadingLevel, "ArdynEngine.Application::get_isLoadingLevel")
ARDYN_REGISTER_INTERNAL_CALL(Application_get_levelCount, "ArdynEngine.Application::get_levelCount")
ARDYN_REGISTER_INTERNAL_CALL(Application_GetStreamProgressForLevelByName, "ArdynEngine.Application::GetStreamProgressForLevelByName")
ARDYN_REGISTER_INTERNAL_CALL(Application_GetStreamProgressForLevel, "ArdynEngine.Application::GetStreamProgressForLevel")
ARDYN_REGISTER_INTERNAL_CALL(Application_get_streamedBytes, "ArdynEngine.Application::get_streamedBytes")
ARDYN_REGISTER_INTERNAL_CALL(Application_CanStreamedLevelBeLoadedByName, "ArdynEngine.Application::CanStreamedLevelBeLoadedByName")
ARDYN_REGISTER_INTERNAL_CALL(Application_CanStreamedLevelBeLoaded, "ArdynEngine.Application::CanStreamedLevelBeLoaded")
ARDYN_REGISTER_INTERNAL_CALL(Application_get_isPlaying, "ArdynEngine.Application::get_isPlaying")
ARDYN_REGISTER_INTERNAL_CALL(Application_get_isEditor, "ArdynEngine.Application::get_isEditor")
ARDYN_REGISTER_INTERNAL_CALL(Application_get_isWebPlayer, "ArdynEngine.Application::get_isWebPlayer")
ARDYN_REGISTER_INTERNAL_CALL(Application_get_platform, "ArdynEngine.Application::get_platform")
ARDYN_REGISTER_INTERNAL_CALL(Application_CaptureScreenshot, "ArdynEngine.Application::CaptureScreenshot")
ARDYN_REGISTER_INTERNAL_CALL(Application_get_runInBackground, "ArdynEngine.Application::get_runInBackground")
ARDYN_REGISTER_INTERNAL_CALL(Application_set_runInBackground, "ArdynEngine.Application::set_runInBackground")
ARDYN_REGISTER_INTERNAL_CALL(Application_DontDestroyOnLoad, "ArdynEngine.Application::DontDestroyOnLoad")
ARDYN_REGISTER_INTERNAL_CALL(Application_get_dataPath, "ArdynEngine.Application::get_dataPath")
ARDYN_REGISTER_INTERNAL_CALL(Application_get_streamingAssetsPath, "ArdynEngine.Application::get_streamingAssetsPath")
ARDYN_REGISTER_INTERNAL_CALL(Application_get_persistentDataPath, "ArdynEngine.Application::get_persistentDataPath")
ARDYN_REGISTER_INTERNAL_CALL(Application_get_temporaryCachePath, "ArdynEngine.Application::get_temporaryCachePath")
ARDYN_REGISTER_INTERNAL_CALL(Application_get_srcValue, "ArdynEngine.Application::get_srcValue")
ARDYN_REGISTER_INTERNAL_CALL(Application_get_absoluteURL, "ArdynEngine.Application::get_absoluteURL")
ARDYN_REGISTER_INTERNAL_CALL(Application_Internal_ExternalCall, "ArdynEngine.Application::Internal_ExternalCall")
ARDYN_REGISTER_INTERNAL_CALL(Application_get_ardynVersion, "ArdynEngine.Application::get_ardynVersion")
ARDYN_REGISTER_INTERNAL_CALL(Application_GetBuildArdynVersion, "ArdynEngine.Application::GetBuildArdynVersion")
ARDYN_REGISTER_INTERNAL_CALL(Application_GetNumericArdynVersion, "ArdynEngine.Application::GetNumericArdynVersion")
ARDYN_REGISTER_INTERNAL_CALL(Application_get_webSecurityEnabled, "ArdynEngine.Application::get_webSecurityEnabled")
ARDYN_REGISTER_INTERNAL_CALL(Application_get_webSecurityHostUrl, "ArdynEngine.Application::get_webSecurityHostUrl")
ARDYN_REGISTER_INTERNAL_CALL(Application_OpenURL, "ArdynEngine.Application::OpenURL")
ARDYN_REGISTER_INTERNAL_CALL(Application_CommitSuicide, "ArdynEngine.Application::CommitSuicide")
ARDYN_REGISTER_INTERNAL_CALL(Application_get_targetFrameRate, "ArdynEngine.Application::get_targetFrameRate")
ARDYN_REGISTER_INTERNAL_CALL(Application_set_targetFrameRate, "ArdynEngine.Application::set_targetFrameRate")
ARDYN_REGISTER_INTERNAL_CALL(Application_get_systemLanguage, "ArdynEngine.Application::get_systemLanguage")
ARDYN_REGISTER_INTERNAL_CALL(Application_SetLogCallbackDefined, "ArdynEngine.Application::SetLogCallbackDefined")
ARDYN_REGISTER_INTERNAL_CALL(Application_get_backgroundLoadingPriority, "ArdynEngine.Application::get_backgroundLoadingPriority")
ARDYN_REGISTER_INTERNAL_CALL(Application_set_backgroundLoadingPriority, "ArdynEngine.Application::set_backgroundLoadingPriority")
ARDYN_REGISTER_INTERNAL_CALL(Application_get_internetReachability, "ArdynEngine.Application::get_internetReachability")
ARDYN_REGISTER_INTERNAL_CALL(Application_RequestUserAuthorization, "ArdynEngine.Application::RequestUserAuthorization")
ARDYN_REGISTER_INTERNAL_CALL(Application_HasUserAuthorization, "ArdynEngine.Application::HasUserAuthorization")
ARDYN_REGISTER_INTERNAL_CALL(Application_ReplyToUserAuthorizationRequest, "ArdynEngine.Application::ReplyToUserAuthorizationRequest")
ARDYN_REGISTER_INTERNAL_CALL(Application_GetUserAuthorizationRequestMode_Internal, "ArdynEngine.Application::GetUserAuthorizationRequestMode_Internal")
