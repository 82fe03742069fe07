#pragma once

// The particle systems' part of a frame. Particle systems are not built yet:
// the systems in use are the null ones, of which none ever plays and whose
// per-frame list is empty, so every step does nothing. The particle module
// installs its own with SetParticleSystems.
class ParticleSystems
{
public:
    virtual ~ParticleSystems() {}
    // Simulates every playing system by the frame's delta time (nothing below
    // 0.0001 s) and hands the work to the job scheduler.
    virtual void FrameStart(float deltaTime) {}
    // Advances every item of the per-frame list by the delta time (nothing
    // below 0.0001 s).
    virtual void UpdatePerFrameItems(float deltaTime) {}
    // Waits for the particle jobs and builds the particle geometry.
    virtual void FrameEnd() {}
};

// The installed systems, or the null ones; null puts the null ones back. The
// caller keeps ownership.
ParticleSystems& GetParticleSystems();
void SetParticleSystems(ParticleSystems* systems);
