/*
 * Routes particle calls to the installed systems, looking the pointer up again on each call.
 */
#include "Runtime/Player/ModuleInterfaces/ParticleSystems.h"

namespace
{
ParticleSystems gNullSystems;
ParticleSystems* gSystems = nullptr;
} // namespace

ParticleSystems& GetParticleSystems()
{
    return gSystems != nullptr ? *gSystems : gNullSystems;
}

void SetParticleSystems(ParticleSystems* systems)
{
    gSystems = systems;
}
