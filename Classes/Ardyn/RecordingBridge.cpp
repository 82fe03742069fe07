#include "Classes/Ardyn/RecordingBridge.h"

#include <memory>
#include <string>
#include <vector>

#include "Platform/RecordingKit/ClipRecorder.h"
#include "Platform/Shell/URLOpener.h"
#include "Runtime/Audio/AudioKit.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Files/ApplicationPaths.h"
#include "Runtime/Core/Files/CommandLine.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
std::unique_ptr<ClipRecorder> gRecorder;
int gTapRate = 44100;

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
        system->setMasterTap(MasterTap, gRecorder.get());
    else
        system->setMasterTap(nullptr, nullptr);
}

// Replaying shows the clip itself: its file goes to the desktop's opener,
// which plays it. Sharing opens the folder that holds it (the desktop's file
// manager), from where the user sends or copies the file wherever they like.
// A batch run has no desktop and only says what it would open.
void OpenLastClip(bool toShare)
{
    if (gRecorder == nullptr)
        return;
    const std::string path = gRecorder->GetLastClipVideo();
    if (path.empty())
        return;
    const std::string opened = toShare ? path.substr(0, path.find_last_of('/')) : path;
    if (IsBatchMode())
    {
        LogMessageFormat(__FILE__, __LINE__, kLogModeLog,
                         toShare ? "Recording: the folder of the clip to share is '%s'"
                                 : "Recording: the last clip is in '%s'",
                         opened.c_str());
        return;
    }
    OpenPathWithSystemOpener(opened);
}

void StartClip()
{
    int rate = 44100, channels = 2;
    AudioManager* audio = GetAudioManagerPtr();
    AudioKit::System* system = audio != nullptr ? audio->GetSystem() : nullptr;
    if (system != nullptr)
    {
        int mixRate = 0, mixChannels = 0;
        if (system->getSoftwareFormat(&mixRate, nullptr, &mixChannels, nullptr, nullptr) == AudioKit::kResultOK &&
            mixRate > 0 && mixChannels > 0)
        {
            rate = mixRate;
            channels = mixChannels;
        }
    }
    gTapRate = rate;
    if (gRecorder->Start(Now(), rate, channels))
        SetTap(true);
}
} // namespace

void ConfigureRecordingFromCommandLine()
{
    std::string folder;
    if (HasCommandLineArgument("recording-dir"))
    {
        folder = GetFirstCommandLineValue("recording-dir");
        if (folder.empty() || folder[0] != '/')
        {
            LogMessageFormat(__FILE__, __LINE__, kLogModeError,
                             "-recording-dir needs the absolute path of a folder; recording stays off");
            return;
        }
    }
    else
    {
        // By default the clips stay in the user's data folder; the folder is
        // made only when the first clip starts.
        const std::string data = GetUserDataDirectory();
        if (data.empty())
        {
            LogMessageFormat(__FILE__, __LINE__, kLogModeWarning,
                             "Neither XDG_DATA_HOME nor HOME names a folder: recording stays off");
            return;
        }
        folder = data + "/Recordings";
    }
    ClipRecorderSettings settings;
    settings.folder = folder;
    // A batch run is in virtual time: the writer is waited for, so that the
    // same input records the same clip and logs the same counts.
    settings.waitForWriter = IsBatchMode();
    gRecorder = std::make_unique<ClipRecorder>(settings);
}

void ShutdownRecording()
{
    if (gRecorder != nullptr && gRecorder->IsRecording())
    {
        SetTap(false);
        // The clock may be gone already: the clip ends with the last frame's
        // time.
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
    // A target stored as BGRA is read as it is (converting it to RGBA would
    // cost a software rasteriser a pass over every pixel); the clip's encoder
    // takes either order.
    GfxDevice& device = GetGfxDevice();
    if (device.ReadsPixelsAsBGRA())
        gRecorder->PushFrame(
            Now(), width, height,
            [&device, width](int first, int count, uint8_t* pixels)
            { return device.ReadPixelsBGRA(0, first, width, count, pixels); },
            ClipRecorder::PixelOrder::kBGRA);
    else
        gRecorder->PushFrame(Now(), width, height,
                             [&device, width](int first, int count, uint8_t* pixels)
                             { return device.ReadPixelsRGBA(0, first, width, count, pixels); });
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
    StartClip();
}

__attribute__((visibility("default"))) void ArdynRecordingStop()
{
    if (gRecorder == nullptr || !gRecorder->IsRecording())
        return;
    SetTap(false);
    gRecorder->Stop(Now());
}

__attribute__((visibility("default"))) void ArdynRecordingPlayLast()
{
    OpenLastClip(false);
}

// Nothing is sent anywhere from here: the user takes the file from its
// folder.
__attribute__((visibility("default"))) void ArdynRecordingShowSharing()
{
    // What is shared is what the player just saw: a clip that still records
    // is finished first.
    ArdynRecordingStop();
    OpenLastClip(true);
}
}
