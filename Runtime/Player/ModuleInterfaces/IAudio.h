#pragma once

// The audio module's face towards the engine core. The module installs its
// one instance at initialisation and never removes it; every core caller
// skips the call while no module is installed.

#include <string>

class AudioClip;
class MonoBehaviour;
class WWW;
namespace AudioKit
{
class DSP;
}
// A behaviour's script filter as the scripting host holds it; deleting it
// releases its unit (and stops a source that plays it).
class AudioCustomFilter
{
public:
    virtual ~AudioCustomFilter() {}
};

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
    // A non-additive level load replaces the scene: every video texture pauses.
    virtual void OnLevelLoaded() = 0;
    // A clip that plays a download (while it arrives when stream is set);
    // null, with the reason logged, when the download's type is refused.
    virtual AudioClip* CreateClipFromDownload(WWW* download, bool is3D, bool stream, int type)
    {
        return nullptr;
    }
    // A clip decoded from a finished download's bytes (Ogg Vorbis); null on failure.
    virtual AudioClip* CreateClipFromDownloadData(WWW* download) { return nullptr; }
    virtual bool IsStreamingSupported(const std::string& extension) { return false; }
    // The script filter of a behaviour and its unit, for the scripting host.
    virtual AudioKit::DSP* GetScriptFilterUnit(AudioCustomFilter* filter) { return nullptr; }
    virtual AudioCustomFilter* CreateScriptFilter(MonoBehaviour* behaviour) { return nullptr; }
    virtual AudioKit::DSP* GetScriptFilterUnitIfAny(AudioCustomFilter* filter) { return nullptr; }
    virtual void SetUnitBypass(AudioKit::DSP* unit, bool bypass) {}
    // The audio settings were loaded (again) with this mode.
    virtual void ManagerOnLoaded(int mode) {}
};

IAudio* GetIAudio();
void SetIAudio(IAudio* audio);
