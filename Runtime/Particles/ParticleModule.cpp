#include "Runtime/Particles/ParticleModule.h"

#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

void RegisterParticleClasses()
{
    ParticleSystem::RegisterKeptClass();
    ParticleSystemRenderer::RegisterKeptClass();
}
