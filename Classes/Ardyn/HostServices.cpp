#include "Classes/Ardyn/HostServices.h"
#include "Classes/Ardyn/PlayerPrefs.h"

#include "Classes/ArdynAppController.h"
#include "Classes/Input/TouchTable.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Objects/DataOnlyComponents.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Objects/ObjectClasses.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/SerializeClasses.h"

void HostServices::RegisterKeptClasses()
{
    ::RegisterKeptClasses();
}

void HostServices::ResetTouchTable()
{
    ::ResetTouchTable();
}

void HostServices::SetTargetFrameRate(int frameRate)
{
    NotifyFramerateChangeToHost(frameRate);
}

void HostServices::SyncPlayerPrefs()
{
    PlayerPrefs::Sync();
}

HostServices& GetHostServices()
{
    static HostServices host;
    return host;
}

void RegisterKeptClasses()
{
    RegisterObjectModelClasses();
    RegisterDataOnlyComponentClasses();
    RegisterPhysics2DClasses();
    RegisterSerializeClasses();
    TimeManager::RegisterKeptClass();
    InputManager::RegisterKeptClass();
    BuildSettings::RegisterKeptClass();
    PlayerSettings::RegisterKeptClass();
    QualitySettings::RegisterKeptClass();
    GraphicsSettings::RegisterKeptClass();
    RegisterScriptingClasses();
}
