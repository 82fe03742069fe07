/*
 * Results sent while no sink is installed land in the base class's empty methods and are dropped,
 * not queued.
 */
#include "Runtime/Player/ModuleInterfaces/IGameCenterScripting.h"

namespace
{
IGameCenterScripting gNullScripting;
IGameCenterScripting* gScripting = nullptr;
} // namespace

IGameCenterScripting& GetIGameCenterScripting()
{
    return gScripting != nullptr ? *gScripting : gNullScripting;
}

void SetIGameCenterScripting(IGameCenterScripting* scripting)
{
    gScripting = scripting;
}
