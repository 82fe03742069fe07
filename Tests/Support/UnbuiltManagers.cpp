/*
 * Defines the class support of the four empty managers and registers them all in one call, which a
 * suite makes before using them by class.
 */
#include "Tests/Support/UnbuiltManagers.h"

#include "Runtime/Objects/ImplementObjectClass.h"

namespace TestSupport
{
IMPLEMENT_OBJECT_CLASS(AudioManager)
IMPLEMENT_OBJECT_CLASS(Physics2DSettings)
IMPLEMENT_OBJECT_CLASS(RenderSettings)
IMPLEMENT_OBJECT_CLASS(LightmapSettings)

void RegisterUnbuiltManagerClasses()
{
    AudioManager::RegisterKeptClass();
    Physics2DSettings::RegisterKeptClass();
    RenderSettings::RegisterKeptClass();
    LightmapSettings::RegisterKeptClass();
}
} // namespace TestSupport
