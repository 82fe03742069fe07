#pragma once

// Registers the particle system and particle renderer classes with the
// build's kept classes and installs the particle systems' frame steps.
void RegisterParticleClasses();
