#include "Classes/Ardyn/RecordingBridge.h"

#include <memory>
#include <string>
#include <vector>

#include "Platform/RecordingKit/ClipRecorder.h"
#include "Platform/Shell/URLOpener.h"
#include "Runtime/Audio/AudioKit.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Files/CommandLine.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
std::unique_ptr<ClipRecorder> gRecorder;
int gTapRate = 44100;
std::vector<uint8_t> gFramePixels;

double Now()
{
    return GetTimeManager().GetRealtime();
}

// The audio kit's mixer thread: every block of the master mix.
void MasterTap(const float* interleaved, unsigned frames, int channels, void* userData)
{
    static_cast<ClipRecorder*>(userData)->PushAudio(interleaved, frames, channels, gTapRate);
}

void SetTap(bool on)
{
    AudioManager* audio = GetAudioManagerPtr();
    AudioKit::System* system = audio != nullptr ? audio->GetSystem() : nullptr;
    if (system == nullptr)
        return;
    if (on)
    {
        int rate = 0;
        if (system->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr) == AudioKit::kResultOK && rate > 0)
            gTapRate = rate;
        system->setMasterTap(MasterTap, gRecorder.get());
    }
    else
        system->setMasterTap(nullptr, nullptr);
}

// The service shows a clip by handing it to the desktop's opener; a batch
// run has no desktop and only says where the clip is.
void OpenPath(const std::string& path)
{
    if (IsBatchMode())
    {
        LogMessageFormat(__FILE__, __LINE__, kLogModeLog, "Recording: the last clip is in '%s'", path.c_str());
        return;
    }
    OpenPathWithSystemOpener(path);
}
} // namespace

void ConfigureRecordingFromCommandLine()
{
    if (!HasCommandLineArgument("recording-dir"))
        return;
    const std::string folder = GetFirstCommandLineValue("recording-dir");
    if (folder.empty() || folder[0] != '/')
    {
        LogMessageFormat(__FILE__, __LINE__, kLogModeError,
                         "-recording-dir needs the absolute path of a folder; recording stays off");
        return;
    }
    ClipRecorderSettings settings;
    settings.folder = folder;
    gRecorder = std::make_unique<ClipRecorder>(settings);
}

void ShutdownRecording()
{
    if (gRecorder != nullptr && gRecorder->IsRecording())
    {
        SetTap(false);
        gRecorder->Stop();
    }
    gRecorder.reset();
}

bool IsRecordingFrameWanted()
{
    if (gRecorder == nullptr || !gRecorder->IsRecording())
        return false;
    const bool wanted = gRecorder->WantsFrame(Now());
    // The clip may have stopped itself (time or size cap).
    if (!gRecorder->IsRecording())
        SetTap(false);
    return wanted;
}

void CaptureRecordingFrame(int width, int height)
{
    if (gRecorder == nullptr || width <= 0 || height <= 0)
        return;
    gFramePixels.resize(size_t(width) * size_t(height) * 4);
    if (GetGfxDevice().ReadPixelsRGBA(0, 0, width, height, gFramePixels.data()))
        gRecorder->PushFrame(Now(), width, height, gFramePixels.data());
}

// The functions the game's scripts call (platform invoke into the
// executable): exported from the player by its dynamic symbol list.
extern "C" {
__attribute__((visibility("default"))) int ArdynRecordingAvailable()
{
    return gRecorder != nullptr ? 1 : 0;
}

__attribute__((visibility("default"))) int ArdynRecordingIsRecording()
{
    return gRecorder != nullptr && gRecorder->IsRecording() ? 1 : 0;
}

__attribute__((visibility("default"))) void ArdynRecordingStart()
{
    if (gRecorder == nullptr || gRecorder->IsRecording())
        return;
    if (gRecorder->Start(Now()))
        SetTap(true);
}

__attribute__((visibility("default"))) void ArdynRecordingStop()
{
    if (gRecorder == nullptr || !gRecorder->IsRecording())
        return;
    SetTap(false);
    gRecorder->Stop();
}

__attribute__((visibility("default"))) void ArdynRecordingPlayLast()
{
    if (gRecorder != nullptr)
        OpenPath(gRecorder->GetLastClipFolder() + "/video.avi");
}

__attribute__((visibility("default"))) void ArdynRecordingShowSharing()
{
    if (gRecorder != nullptr)
        OpenPath(gRecorder->GetLastClipFolder());
}
}
