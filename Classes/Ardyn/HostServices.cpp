#include "Classes/Ardyn/HostServices.h"

#include "Classes/ArdynAppController.h"
#include "Classes/UI/Keyboard.h"

#include <unistd.h>

#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Objects/DataOnlyComponents.h"
#include "Runtime/Objects/ObjectClasses.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/SerializeClasses.h"

void RunDeferredScriptNotifications() {}

void DeliverScriptMessageQueue() {}

void DeliverGameCenterCallback() {}

void SyncPlayerPrefs() {}

void HideOnScreenKeyboard()
{
    HideKeyboardOnLevelLoad();
}

void NotifyTargetFrameRateChanged(int frameRate)
{
    NotifyFramerateChangeToHost(frameRate);
}

int SendHardwareStats()
{
    return 0;
}

void ReleaseHardwareStatsRequest(int handle) {}

int GetProcessorCount()
{
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count >= 1 ? int(count) : 1;
}

void RegisterKeptClasses()
{
    RegisterObjectModelClasses();
    RegisterDataOnlyComponentClasses();
    RegisterSerializeClasses();
    TimeManager::RegisterKeptClass();
    InputManager::RegisterKeptClass();
    BuildSettings::RegisterKeptClass();
    PlayerSettings::RegisterKeptClass();
    QualitySettings::RegisterKeptClass();
    GraphicsSettings::RegisterKeptClass();
}
