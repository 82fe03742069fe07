#pragma once

// The particle systems' part of a frame. Particle systems are not built yet:
// none ever plays and the per-frame list is empty.

// Simulates every playing system by the frame's delta time (nothing below
// 0.0001 s) and hands the work to the job scheduler.
void ParticleSystemFrameStart(float deltaTime);
// Advances every item of the per-frame list by the delta time (nothing below
// 0.0001 s).
void ParticleSystemUpdatePerFrameItems(float deltaTime);
// Waits for the particle jobs and builds the particle geometry.
void ParticleSystemFrameEnd();
