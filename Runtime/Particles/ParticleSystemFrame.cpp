#include "Runtime/Particles/ParticleSystemFrame.h"

void ParticleSystemFrameStart(float deltaTime) {}

void ParticleSystemUpdatePerFrameItems(float deltaTime) {}

void ParticleSystemFrameEnd() {}
