#pragma once

// Registers the particle system and particle renderer classes with the
// build's kept classes.
void RegisterParticleClasses();
