/*
 * Registers the layers class first, then the settings class, and keeps no state.
 */
#include "Runtime/Navigation/NavigationModule.h"

#include "Runtime/Navigation/NavMeshLayers.h"
#include "Runtime/Navigation/NavMeshSettings.h"

void RegisterNavigationClasses()
{
    NavMeshLayers::RegisterKeptClass();
    NavMeshSettings::RegisterKeptClass();
}
