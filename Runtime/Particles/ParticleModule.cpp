#include "Runtime/Particles/ParticleModule.h"

#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Player/ModuleInterfaces/ParticleSystems.h"

namespace
{
// The frame's particle steps as the player loop, level loading and the
// renderers call them.
class InstalledParticleSystems : public ParticleSystems
{
public:
    void BeginUpdateAll() override { ParticleSystem::BeginUpdateAll(); }
    void SyncJobs() override { ParticleSystem::SyncJobs(); }
    void EndUpdateAll() override { ParticleSystem::EndUpdateAll(); }
};
} // namespace

void RegisterParticleClasses()
{
    ParticleSystem::RegisterKeptClass();
    ParticleSystemRenderer::RegisterKeptClass();
    static InstalledParticleSystems systems;
    SetParticleSystems(&systems);
}
