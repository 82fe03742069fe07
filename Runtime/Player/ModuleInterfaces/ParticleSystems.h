#pragma once

// The particle systems' part of a frame, as the player, level loading and
// the renderers reach it from below the particle library. Until that library
// installs its own with SetParticleSystems (when its classes register), the
// null systems do nothing.
class ParticleSystems
{
public:
    virtual ~ParticleSystems() {}
    // After the scripts' Update: prepares every playing system and starts
    // its update on the job workers (nothing below 0.0001 s of delta time).
    virtual void BeginUpdateAll() {}
    // Advances every item of the legacy per-frame list by the delta time
    // (nothing below 0.0001 s); the list is empty.
    virtual void UpdatePerFrameItems(float deltaTime) {}
    // Waits for the particle jobs and finishes every system (bounds to the
    // renderers, queued sub-emitter particles): before particles are read.
    virtual void SyncJobs() {}
    // After LateUpdate and the audio update: the wait, then ended systems
    // leave the list.
    virtual void EndUpdateAll() {}
};

// The installed systems, or the null ones; null puts the null ones back. The
// caller keeps ownership.
ParticleSystems& GetParticleSystems();
void SetParticleSystems(ParticleSystems* systems);
