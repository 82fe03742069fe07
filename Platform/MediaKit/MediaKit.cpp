/*
 * Plays back media that exists as table entries: an asset copies the description registered for
 * its URL when it is created, and items, players and readers answer from that copy. Descriptions
 * therefore have to be registered before the asset is made; later changes to the table don't reach
 * it. A player has no ticking thread: its position is worked out from the clock when asked for,
 * and reaching the end is noticed during that query. The table, the clock, the list of live
 * players and the audio session are shared by the whole process and used without locks.
 */
#include "Platform/MediaKit/MediaKit.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

namespace
{
std::map<std::string, MediaDescription>& Catalogue()
{
    static std::map<std::string, MediaDescription> catalogue;
    return catalogue;
}

std::function<double()>& Clock()
{
    static std::function<double()> clock;
    return clock;
}

// Non-owning pointers: the player's constructor adds it and its destructor removes it, so a route
// change can reach each player that exists.
std::vector<MediaPlayer*>& LivePlayers()
{
    static std::vector<MediaPlayer*> players;
    return players;
}

struct AudioSession
{
    bool active = false;
    // Counts up from 1, so removing an observer doesn't free its handle for a later one, and 0 is
    // not handed out.
    int nextHandle = 1;
    std::map<int, std::function<void()>> observers;
};

AudioSession& Session()
{
    static AudioSession session;
    return session;
}

// Frames are timed in steps of this timescale.
const int32_t kFrameTimescale = 600;
} // namespace

MediaTime MediaTime::Make(int64_t value, int32_t timescale)
{
    MediaTime time;
    time.value = value;
    time.timescale = timescale;
    time.flags = kValid;
    return time;
}

MediaTime MediaTime::FromSeconds(double seconds, int32_t timescale)
{
    // One frame at 30 per second is 1/30 s, which at timescale 600 becomes value 20.
    return Make(int64_t(std::llround(seconds * timescale)), timescale);
}

// Both timescales must be positive for the products to keep the order. 1/2 against 300/600
// compares 1 * 600 with 300 * 2, so the two are equal although their fields differ.
int MediaTime::Compare(const MediaTime& other) const
{
    // Cross-multiplied in 128 bits, so no timescale loses precision.
    const __int128 left = __int128(value) * other.timescale;
    const __int128 right = __int128(other.value) * timescale;
    return left < right ? -1 : (left > right ? 1 : 0);
}

void RegisterMedia(const std::string& url, const MediaDescription& description)
{
    Catalogue()[url] = description;
}

void ClearMediaCatalogue()
{
    Catalogue().clear();
}

void SetMediaClock(std::function<double()> clock)
{
    Clock() = std::move(clock);
}

double GetMediaClock()
{
    if (Clock())
        return Clock()();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool IsFileURL(const std::string& url)
{
    // A search limited to position 0 can match at the start alone, which makes this a
    // case-sensitive prefix test.
    return url.rfind("file://", 0) == 0;
}

std::shared_ptr<MediaAsset> MediaAsset::Create(const std::string& url)
{
    if (url.find("://") == std::string::npos)
        return nullptr;
    auto asset = std::make_shared<MediaAsset>();
    asset->m_URL = url;
    auto found = Catalogue().find(url);
    asset->m_Known = found != Catalogue().end();
    if (asset->m_Known)
        asset->m_Description = found->second;
    else
    {
        // An unregistered URL still yields an asset; the failure shows once "tracks" is loaded and
        // its status read. Duration keeps the description's default of 1 second, while m_Known
        // hides the default video and audio tracks.
        asset->m_Description.playable = false;
        asset->m_Description.failingKey = "tracks";
        asset->m_Description.error = "The requested URL was not found on this server.";
    }
    return asset;
}

void MediaAsset::LoadValuesAsynchronously(const std::vector<std::string>& keys, std::function<void()> completion)
{
    // Replaces the earlier list, so a key loaded before but absent now reads as unknown again.
    m_LoadedKeys = keys;
    if (completion)
        completion();
}

MediaKeyStatus MediaAsset::GetStatus(const std::string& key, std::string& error) const
{
    if (std::find(m_LoadedKeys.begin(), m_LoadedKeys.end(), key) == m_LoadedKeys.end())
        return kMediaKeyUnknown;
    if (key == m_Description.failingKey)
    {
        error = m_Description.error;
        return kMediaKeyFailed;
    }
    return kMediaKeyLoaded;
}

bool MediaAsset::IsPlayable() const
{
    return m_Description.playable;
}

bool MediaAsset::HasVideoTrack() const
{
    return m_Known && m_Description.hasVideo;
}

float MediaAsset::GetNaturalWidth() const
{
    return HasVideoTrack() ? m_Description.width : 0.0f;
}

float MediaAsset::GetNaturalHeight() const
{
    return HasVideoTrack() ? m_Description.height : 0.0f;
}

MediaTime MediaAsset::GetDuration() const
{
    return MediaTime::FromSeconds(m_Description.durationSeconds, kFrameTimescale);
}

int MediaAsset::GetAudioTrackCount() const
{
    return m_Known ? m_Description.audioTracks : 0;
}

// The status is derived through m_Asset, which works because m_Asset is declared before m_Status
// and so is initialised first. The asset must not be null.
MediaPlayerItem::MediaPlayerItem(std::shared_ptr<MediaAsset> asset)
    : m_Asset(std::move(asset)), m_Status(m_Asset->IsPlayable() ? kMediaItemReadyToPlay : kMediaItemFailed)
{
    if (m_Status == kMediaItemFailed)
        m_Error = m_Asset->GetDescription().error;
}

void MediaPlayerItem::ObserveStatus(std::function<void(MediaItemStatus)> observer)
{
    m_StatusObserver = std::move(observer);
    if (m_StatusObserver)
        m_StatusObserver(m_Status);
}

void MediaPlayerItem::ReportDidPlayToEnd()
{
    if (m_EndObserver)
        m_EndObserver();
}

void MediaPlayerItem::SetAudioMixVolume(float volume, int trackCount)
{
    m_Volume = volume;
    m_MixTracks = trackCount;
}

MediaPlayer::MediaPlayer(std::shared_ptr<MediaPlayerItem> item) : m_Item(std::move(item))
{
    LivePlayers().push_back(this);
    m_ClockAtBase = GetMediaClock();
}

MediaPlayer::~MediaPlayer()
{
    auto& players = LivePlayers();
    players.erase(std::remove(players.begin(), players.end(), this), players.end());
}

void MediaPlayer::ReplaceCurrentItem(std::shared_ptr<MediaPlayerItem> item)
{
    // The rate is left alone, so a playing player runs on into the new item from 0. The observer
    // is called last and sees the position already reset.
    m_Item = std::move(item);
    m_BaseSeconds = 0.0;
    m_ClockAtBase = GetMediaClock();
    m_ReachedEnd = false;
    if (m_ItemObserver)
        m_ItemObserver(m_Item.get());
}

void MediaPlayer::ObserveCurrentItem(std::function<void(MediaPlayerItem*)> observer)
{
    m_ItemObserver = std::move(observer);
    if (m_ItemObserver)
        m_ItemObserver(m_Item.get());
}

// The position has to be read while the old rate and base still apply. Pausing 3 seconds into
// playback stores a base of 3 with rate 0, and the position then stays at 3. Reading it may also
// report the item's end.
void MediaPlayer::SetRate(float rate)
{
    // The time played so far is kept; the clock restarts from it.
    m_BaseSeconds = GetCurrentTime().Seconds();
    m_ClockAtBase = GetMediaClock();
    m_Rate = rate;
}

MediaTime MediaPlayer::GetCurrentTime()
{
    // With base 2, a clock that has moved 1.5 s and rate 1, the position is 3.5 s, or value 2100.
    // Without an item there is no duration to stop at.
    double seconds = m_BaseSeconds + (GetMediaClock() - m_ClockAtBase) * m_Rate;
    const double duration = m_Item != nullptr ? m_Item->GetDuration().Seconds() : 0.0;
    if (m_Item != nullptr && seconds >= duration)
    {
        seconds = duration;
        if (!m_ReachedEnd)
        {
            // Set before the call, so an observer that asks for the time again doesn't trigger a
            // second report.
            m_ReachedEnd = true;
            m_Item->ReportDidPlayToEnd();
        }
    }
    return MediaTime::FromSeconds(seconds, kFrameTimescale);
}

void MediaPlayer::SeekToTime(const MediaTime& time)
{
    m_LastSeek = time;
    // An invalid time counts as 0. A target past the end is stored as given and cut to the
    // duration at the next time query, which then reports the end.
    m_BaseSeconds = time.Seconds();
    m_ClockAtBase = GetMediaClock();
    m_ReachedEnd = false;
}

void ActivateAudioSession()
{
    Session().active = true;
}

bool IsAudioSessionActive()
{
    return Session().active;
}

int ObserveAudioRouteChange(std::function<void()> observer)
{
    const int handle = Session().nextHandle++;
    Session().observers[handle] = std::move(observer);
    return handle;
}

void StopObservingAudioRouteChange(int handle)
{
    Session().observers.erase(handle);
}

void ReportAudioRouteChange()
{
    for (MediaPlayer* player : LivePlayers())
        player->Pause();
    // Iterating over a copy lets an observer add or remove registrations while it runs; such
    // changes count from the next route change.
    const auto observers = Session().observers;
    for (const auto& entry : observers)
        entry.second();
}

// Until SetTimeRange is called, the range is the whole asset.
MediaAssetReader::MediaAssetReader(std::shared_ptr<MediaAsset> asset)
    : m_Asset(std::move(asset)), m_Duration(m_Asset->GetDuration())
{
}

void MediaAssetReader::SetTimeRange(const MediaTime& start, const MediaTime& duration)
{
    m_Start = start;
    m_Duration = duration;
}

bool MediaAssetReader::CanAddVideoOutput(uint32_t pixelFormat) const
{
    return m_Asset->HasVideoTrack() && pixelFormat == kMediaPixelFormatBGRA && !m_HasOutput;
}

bool MediaAssetReader::StartReading()
{
    if (!m_HasOutput)
    {
        m_Status = kMediaReaderFailed;
        m_Error = "Cannot Decode";
        return false;
    }
    m_Status = kMediaReaderReading;
    return true;
}

std::unique_ptr<MediaSampleBuffer> MediaAssetReader::CopyNextSampleBuffer()
{
    if (m_Status != kMediaReaderReading)
        return nullptr;
    const MediaDescription& description = m_Asset->GetDescription();
    const double frameSeconds = 1.0 / description.framesPerSecond;
    // Computed from the frame index rather than by adding up steps, so rounding errors don't
    // accumulate. The range's end is exclusive: 1 second at 4 frames per second gives frames at 0,
    // 0.25, 0.5 and 0.75, and the fifth call completes the reader.
    const double seconds = m_Start.Seconds() + m_NextFrame * frameSeconds;
    if (seconds >= m_Start.Seconds() + m_Duration.Seconds())
    {
        m_Status = kMediaReaderCompleted;
        return nullptr;
    }
    auto buffer = std::make_unique<MediaSampleBuffer>();
    buffer->presentationTime = MediaTime::FromSeconds(seconds, kFrameTimescale);
    buffer->width = int(description.width);
    buffer->height = int(description.height);
    // Every pixel of frame n holds n in its blue byte, so a texture tells
    // which frame it shows.
    buffer->pixels.assign(size_t(buffer->width) * buffer->height * 4, 0xFF);
    // The byte wraps, so frame 256 holds 0 again. The other three bytes of each pixel stay 0xFF.
    for (size_t i = 0; i < buffer->pixels.size(); i += 4)
        buffer->pixels[i] = uint8_t(m_NextFrame);
    ++m_NextFrame;
    return buffer;
}

void MoviePlayerController::SetBackgroundColor(const float rgba[4])
{
    std::copy(rgba, rgba + 4, m_Background);
}

// Shares its observer with ReportDidExitFullscreen, so the observer can't tell the two events
// apart. Neither changes IsPlaying.
void MoviePlayerController::ReportPlaybackDidFinish()
{
    if (m_FinishObserver)
        m_FinishObserver();
}

void MoviePlayerController::ReportDidExitFullscreen()
{
    if (m_FinishObserver)
        m_FinishObserver();
}
