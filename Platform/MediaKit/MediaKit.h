#pragma once

// Stand-in for the platform's media playback kit: assets, player items,
// players, asset readers with decoded frames, the audio session's route
// changes and the full-screen movie player. There is no decoder on this
// machine: what an asset at a URL holds is what its description in the
// kit's catalogue says (RegisterMedia), and frames are generated pixels of
// that size and rate. Nothing is shown or heard. Observations with an
// initial value report it at once; everything runs on the calling thread.
// Players take their time from the kit's clock, which is the monotonic
// clock unless a clock is set.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct MediaTime
{
    enum
    {
        kValid = 1
    };
    int64_t value = 0;
    int32_t timescale = 0;
    uint32_t flags = 0;
    int64_t epoch = 0;

    static MediaTime Make(int64_t value, int32_t timescale);
    // Rounded to the nearest step of the timescale.
    static MediaTime FromSeconds(double seconds, int32_t timescale);
    static MediaTime Zero() { return Make(0, 1); }
    bool IsValid() const { return (flags & kValid) != 0 && timescale > 0; }
    double Seconds() const { return IsValid() ? double(value) / timescale : 0.0; }
    // Both valid: by the instant they stand for.
    int Compare(const MediaTime& other) const;
    bool operator==(const MediaTime& other) const { return Compare(other) == 0; }
    bool operator<(const MediaTime& other) const { return Compare(other) < 0; }
};

// What the kit finds at a URL.
struct MediaDescription
{
    bool playable = true;
    // A key whose loading fails ("tracks" or "playable"), with the error.
    std::string failingKey;
    std::string error = "The operation could not be completed";
    double durationSeconds = 1.0;
    bool hasVideo = true;
    float width = 16;
    float height = 16;
    double framesPerSecond = 30;
    int audioTracks = 1;
};

void RegisterMedia(const std::string& url, const MediaDescription& description);
void ClearMediaCatalogue();
// Null restores the monotonic clock; seconds.
void SetMediaClock(std::function<double()> clock);
double GetMediaClock();

bool IsFileURL(const std::string& url);

enum MediaKeyStatus
{
    kMediaKeyUnknown = 0,
    kMediaKeyLoaded = 2,
    kMediaKeyFailed = 3,
};

class MediaAsset
{
public:
    // Null when the text is not a URL.
    static std::shared_ptr<MediaAsset> Create(const std::string& url);

    const std::string& GetURL() const { return m_URL; }
    // Loads the keys, then calls the completion (at once here).
    void LoadValuesAsynchronously(const std::vector<std::string>& keys, std::function<void()> completion);
    MediaKeyStatus GetStatus(const std::string& key, std::string& error) const;
    bool IsPlayable() const;
    bool HasVideoTrack() const;
    float GetNaturalWidth() const;
    float GetNaturalHeight() const;
    MediaTime GetDuration() const;
    int GetAudioTrackCount() const;
    const MediaDescription& GetDescription() const { return m_Description; }

private:
    std::string m_URL;
    MediaDescription m_Description;
    bool m_Known = false;
    std::vector<std::string> m_LoadedKeys;
};

enum MediaItemStatus
{
    kMediaItemUnknown = 0,
    kMediaItemReadyToPlay = 1,
    kMediaItemFailed = 2,
};

class MediaPlayerItem
{
public:
    explicit MediaPlayerItem(std::shared_ptr<MediaAsset> asset);

    const std::shared_ptr<MediaAsset>& GetAsset() const { return m_Asset; }
    MediaItemStatus GetStatus() const { return m_Status; }
    const std::string& GetError() const { return m_Error; }
    MediaTime GetDuration() const { return m_Asset->GetDuration(); }

    // Reports the current status at once, then every change.
    void ObserveStatus(std::function<void(MediaItemStatus)> observer);
    void StopObservingStatus() { m_StatusObserver = nullptr; }
    void ObserveDidPlayToEnd(std::function<void()> observer) { m_EndObserver = std::move(observer); }
    void StopObservingDidPlayToEnd() { m_EndObserver = nullptr; }
    void ReportDidPlayToEnd();

    // The volume of each audio track from time zero.
    void SetAudioMixVolume(float volume, int trackCount);
    float GetAudioMixVolume() const { return m_Volume; }
    int GetAudioMixTrackCount() const { return m_MixTracks; }

private:
    std::shared_ptr<MediaAsset> m_Asset;
    MediaItemStatus m_Status;
    std::string m_Error;
    std::function<void(MediaItemStatus)> m_StatusObserver;
    std::function<void()> m_EndObserver;
    float m_Volume = 1.0f;
    int m_MixTracks = 0;
};

class MediaPlayer
{
public:
    explicit MediaPlayer(std::shared_ptr<MediaPlayerItem> item);
    ~MediaPlayer();
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    MediaPlayerItem* GetCurrentItem() const { return m_Item.get(); }
    void ReplaceCurrentItem(std::shared_ptr<MediaPlayerItem> item);
    // Reports the current item at once (null included), then every change.
    void ObserveCurrentItem(std::function<void(MediaPlayerItem*)> observer);
    void StopObservingCurrentItem() { m_ItemObserver = nullptr; }

    void SetAllowsExternalPlayback(bool allows) { m_AllowsExternalPlayback = allows; }
    bool AllowsExternalPlayback() const { return m_AllowsExternalPlayback; }

    float GetRate() const { return m_Rate; }
    void SetRate(float rate);
    void Play() { SetRate(1.0f); }
    void Pause() { SetRate(0.0f); }
    // Stops at the item's end, which its observer hears once.
    MediaTime GetCurrentTime();
    void SeekToTime(const MediaTime& time);
    const MediaTime& GetLastSeek() const { return m_LastSeek; }

private:
    std::shared_ptr<MediaPlayerItem> m_Item;
    std::function<void(MediaPlayerItem*)> m_ItemObserver;
    bool m_AllowsExternalPlayback = true;
    float m_Rate = 0.0f;
    double m_BaseSeconds = 0.0;
    double m_ClockAtBase = 0.0;
    bool m_ReachedEnd = false;
    MediaTime m_LastSeek;
};

// The shared audio session.
void ActivateAudioSession();
bool IsAudioSessionActive();
// Returns a handle for removing the observer.
int ObserveAudioRouteChange(std::function<void()> observer);
void StopObservingAudioRouteChange(int handle);
// Headphones plugged in or out: the platform pauses every player, then
// tells the observers.
void ReportAudioRouteChange();

// A decoded frame: 32-bit BGRA pixels, rows packed.
struct MediaSampleBuffer
{
    MediaTime presentationTime;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

enum MediaReaderStatus
{
    kMediaReaderUnknown = 0,
    kMediaReaderReading = 1,
    kMediaReaderCompleted = 2,
    kMediaReaderFailed = 3,
    kMediaReaderCancelled = 4,
};

class MediaAssetReader
{
public:
    explicit MediaAssetReader(std::shared_ptr<MediaAsset> asset);

    MediaReaderStatus GetStatus() const { return m_Status; }
    void SetTimeRange(const MediaTime& start, const MediaTime& duration);
    // One output: the first video track in 'BGRA'.
    bool CanAddVideoOutput(uint32_t pixelFormat) const;
    void AddVideoOutput(uint32_t pixelFormat) { m_HasOutput = true; }
    bool StartReading();
    void CancelReading() { m_Status = kMediaReaderCancelled; }
    const std::string& GetError() const { return m_Error; }
    // The next frame of the output, or null once the range is read.
    std::unique_ptr<MediaSampleBuffer> CopyNextSampleBuffer();
    int GetFramesRead() const { return m_NextFrame; }

private:
    std::shared_ptr<MediaAsset> m_Asset;
    MediaReaderStatus m_Status = kMediaReaderUnknown;
    MediaTime m_Start = MediaTime::Zero();
    MediaTime m_Duration;
    bool m_HasOutput = false;
    int m_NextFrame = 0;
    std::string m_Error;
};

// The pixel format code of 32-bit BGRA.
constexpr uint32_t kMediaPixelFormatBGRA = ('B' << 24) | ('G' << 16) | ('R' << 8) | 'A';

// The full-screen movie player. Presenting shows nothing; the finish and
// exit-full-screen notifications reach the observer when reported.
class MoviePlayerController
{
public:
    explicit MoviePlayerController(const std::string& url) : m_URL(url) {}

    const std::string& GetURL() const { return m_URL; }
    void SetBackgroundColor(const float rgba[4]);
    const float* GetBackgroundColor() const { return m_Background; }
    void SetControlStyle(int style) { m_ControlStyle = style; }
    int GetControlStyle() const { return m_ControlStyle; }
    void SetScalingMode(int mode) { m_ScalingMode = mode; }
    int GetScalingMode() const { return m_ScalingMode; }
    void Play() { m_Playing = true; }
    void Pause() { m_Playing = false; }
    void Stop() { m_Playing = false; }
    bool IsPlaying() const { return m_Playing; }

    // Playback finished, or the user left full screen.
    void ObserveFinish(std::function<void()> observer) { m_FinishObserver = std::move(observer); }
    void StopObservingFinish() { m_FinishObserver = nullptr; }
    void ReportPlaybackDidFinish();
    void ReportDidExitFullscreen();

private:
    std::string m_URL;
    float m_Background[4] = {0, 0, 0, 1};
    int m_ControlStyle = 0;
    int m_ScalingMode = 0;
    bool m_Playing = false;
    std::function<void()> m_FinishObserver;
};
