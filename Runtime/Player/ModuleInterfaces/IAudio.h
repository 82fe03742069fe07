#pragma once

// The audio module's face towards the engine core. The module installs its
// one instance at initialisation and never removes it; every core caller
// skips the call while no module is installed.

class IAudio
{
public:
    virtual ~IAudio() {}

    // True for any non-zero pause state of the player, false for running.
    virtual void SetPause(bool paused) = 0;
    // Once per fixed step of the player loop.
    virtual void FixedUpdate() = 0;
    // Once per frame, after LateUpdate.
    virtual void Update() = 0;
    // At shutdown: stops every video texture.
    virtual void StopVideoTextures() = 0;
    // Once per frame while the graphics device is usable.
    virtual void UpdateVideoTextures() = 0;
    // A non-additive level load replaces the scene; passed on to every video texture.
    virtual void OnLevelLoaded() = 0;
    // The operations the scripting host calls (clips and filters for scripts)
    // are declared by the audio module, which implements them.
};

IAudio* GetIAudio();
void SetIAudio(IAudio* audio);
