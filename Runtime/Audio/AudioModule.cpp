#include "Runtime/Audio/AudioModule.h"

#include <string>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioHooks.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/BaseVideoTexture.h"
#include "Runtime/Audio/WebCamTexture.h"
#include "Runtime/Audio/ScriptAudioFilter.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Player/ModuleInterfaces/IAudio.h"
#include "Runtime/Serialize/WWW.h"

namespace
{
// The last path component of a URL, without its query or fragment.
std::string FileNameOfUrl(const char* url)
{
    std::string text = url != nullptr ? url : "";
    size_t end = text.find_first_of("?#");
    if (end != std::string::npos)
        text.erase(end);
    size_t slash = text.find_last_of('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

class AudioModule : public IAudio
{
public:
    void SetPause(bool paused) override
    {
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->SetPause(paused);
    }
    void FixedUpdate() override
    {
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->FixedUpdate();
    }
    void Update() override
    {
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->Update();
    }
    void StopVideoTextures() override { BaseVideoTexture::StopVideoTextures(); }
    void UpdateVideoTextures() override { BaseVideoTexture::UpdateVideoTextures(); }
    void OnLevelLoaded() override { BaseVideoTexture::PauseVideoTextures(); }

    AudioClip* CreateClipFromDownload(WWW* download, bool is3D, bool stream, int type) override
    {
        AudioClip* clip = AudioClip::CreateNew();
        if (clip == nullptr)
            return nullptr;
        clip->Set3D(is3D);
        if (!clip->InitFromDownload(download, false, stream, type))
        {
            DestroyObjectImmediate(clip);
            return nullptr;
        }
        return clip;
    }

    AudioClip* CreateClipFromDownloadData(WWW* download) override
    {
        if (download == nullptr)
            return nullptr;
        AudioClip* clip = AudioClip::CreateNew();
        if (clip == nullptr)
            return nullptr;
        clip->SetName(FileNameOfUrl(download->GetUrl()).c_str());
        if (!clip->InitFromMemory(download->GetData(), static_cast<size_t>(download->GetSize()), false, false, 1,
                                  false, 14, 2))
        {
            DestroyObjectImmediate(clip);
            return nullptr;
        }
        return clip;
    }

    bool IsStreamingSupported(const std::string& extension) override
    {
        return AudioClip::IsStreamingSupported(extension);
    }

    AudioKit::DSP* GetScriptFilterUnit(AudioCustomFilter* filter) override
    {
        return filter != nullptr ? static_cast<ScriptAudioFilter*>(filter)->GetUnit() : nullptr;
    }
    AudioCustomFilter* CreateScriptFilter(MonoBehaviour* behaviour) override
    {
        return new ScriptAudioFilter(behaviour);
    }
    AudioKit::DSP* GetScriptFilterUnitIfAny(AudioCustomFilter* filter) override
    {
        return filter != nullptr ? static_cast<ScriptAudioFilter*>(filter)->GetUnitIfAny() : nullptr;
    }

    void SetUnitBypass(AudioKit::DSP* unit, bool bypass) override
    {
        if (unit != nullptr)
            unit->setBypass(bypass);
    }

    void ManagerOnLoaded(int mode) override
    {
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->OnLoaded(mode);
    }
};
} // namespace

void RegisterAudioModule()
{
    AudioHooks& hooks = GetAudioHooks();
    hooks.rolloff = AudioSource::Rolloff;
    hooks.shutdownComponents = [] {
        AudioSource::ShutdownAll();
        AudioReverbZone::ShutdownAll();
    };
    hooks.reinitializeComponents = [] {
        AudioSource::ReinitializeAll();
        AudioReverbZone::ReinitializeAll();
    };
    hooks.pauseChanged = AudioSource::OnPauseChanged;
    hooks.update = [] {
        AudioSource::UpdateAll();
        AudioReverbZone::UpdateAll();
    };
    hooks.fixedUpdate = AudioSource::FixedUpdateAll;
    hooks.channelTakenBack = AudioSource::ChannelTakenBack;

    AudioManager::RegisterKeptClass();
    AudioListener::RegisterKeptClass();
    AudioSource::RegisterKeptClass();
    AudioClip::RegisterKeptClass();
    AudioBehaviour::RegisterKeptClass();
    AudioReverbFilter::RegisterKeptClass();
    AudioHighPassFilter::RegisterKeptClass();
    AudioChorusFilter::RegisterKeptClass();
    AudioReverbZone::RegisterKeptClass();
    AudioEchoFilter::RegisterKeptClass();
    AudioLowPassFilter::RegisterKeptClass();
    AudioDistortionFilter::RegisterKeptClass();
    AudioFilter::RegisterKeptClass();
    WebCamTexture::RegisterKeptClass();
    // The module holds no state of its own, so one instance serves every
    // start of the engine (and nothing is left behind at exit).
    static AudioModule module;
    if (GetIAudio() == nullptr)
        SetIAudio(&module);
}
