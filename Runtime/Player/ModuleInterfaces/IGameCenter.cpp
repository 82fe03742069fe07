/*
 * A null slot resolves to a static base-class instance, whose empty defaults answer in the
 * bridge's place.
 */
#include "Runtime/Player/ModuleInterfaces/IGameCenter.h"

namespace
{
IGameCenter gNullGameCenter;
IGameCenter* gGameCenter = nullptr;
} // namespace

IGameCenter& GetIGameCenter()
{
    return gGameCenter != nullptr ? *gGameCenter : gNullGameCenter;
}

void SetIGameCenter(IGameCenter* gameCenter)
{
    gGameCenter = gameCenter;
}
