/*
 * Takes a video from its URL to playback in a view or as GL textures. loadVideo starts an
 * asynchronous load that ends in prepareAsset, which builds the item, builds or reuses the player,
 * and observes both. Readiness needs two reports, one about the player's current item and one
 * about the item's status; they may come in either order, and the one that completes the pair
 * tells the delegate. In texture mode a separate reader supplies the frames while the player
 * serves as the clock, and curFrameTexture keeps the two in step.
 */
#include "Classes/Ardyn/VideoPlayer.h"

#include "Runtime/Core/Log.h"

namespace
{
// Set by any player when the audio route changes; the next frame fetch of a
// texture-mode player restarts playback the platform paused and clears it.
bool gAudioRouteChanged = false;

// Seeks keep fractions of a second to the microsecond.
const int32_t kSeekTimescale = 1000000;
} // namespace

VideoPlayer::VideoPlayer()
    : _duration(MediaTime::Zero()), _curTime(MediaTime::Zero()), _curFrameTimestamp(MediaTime::Zero()),
      _lastFrameTimestamp(MediaTime::Zero())
{
}

VideoPlayer::~VideoPlayer()
{
    unloadPlayer();
}

bool VideoPlayer::AudioRouteChanged()
{
    return gAudioRouteChanged;
}

bool VideoPlayer::CanPlayToTexture(const std::string& url)
{
    return IsFileURL(url);
}

void VideoPlayer::reportError(const std::string& error, const char* category)
{
    PrintToConsole("[%s]Error: %s\n", category, error.c_str());
}

void VideoPlayer::reportErrorWithString(const char* text, const char* category)
{
    PrintToConsole("[%s]Error: %s\n", category, text);
}

bool VideoPlayer::loadVideo(const std::string& url)
{
    std::shared_ptr<MediaAsset> asset = MediaAsset::Create(url);
    if (asset == nullptr)
        return false;
    const std::vector<std::string> keys = {"tracks", "playable"};
    // The callback shares ownership of the asset, which keeps it alive while its keys load. True
    // from loadVideo means only that loading has begun: later failures are printed, not returned.
    asset->LoadValuesAsynchronously(keys, [this, asset, keys] { prepareAsset(asset, keys); });
    return true;
}

void VideoPlayer::prepareAsset(std::shared_ptr<MediaAsset> asset, const std::vector<std::string>& keys)
{
    // All checks come before the old item is touched, so an asset that fails them leaves the
    // current item in place.
    for (const std::string& key : keys)
    {
        std::string error;
        if (asset->GetStatus(key, error) == kMediaKeyFailed)
        {
            reportError(error, "prepareAsset");
            return;
        }
    }
    if (!asset->IsPlayable())
    {
        reportErrorWithString("Item cannot be played", "prepareAsset");
        return;
    }

    // The observers come off the old item before it is let go, so its late reports are not taken
    // for the new item's.
    if (_playerItem != nullptr)
    {
        _playerItem->StopObservingStatus();
        _playerItem->StopObservingDidPlayToEnd();
        _playerItem.reset();
    }
    _playerItem = std::make_shared<MediaPlayerItem>(asset);
    _playerItem->ObserveStatus([this](MediaItemStatus status) { itemStatusChanged(status); });
    _playerItem->ObserveDidPlayToEnd([this] { playerItemDidReachEnd(); });

    // The player is made once and reused by later loads. The audio session and the route observer
    // are set up along with it, and cleanupPlayer removes that observer together with the player.
    if (_player == nullptr)
    {
        _player = std::make_unique<MediaPlayer>(_playerItem);
        _player->ObserveCurrentItem([this](MediaPlayerItem* item) { currentItemChanged(item); });
        _player->SetAllowsExternalPlayback(false);
        ActivateAudioSession();
        _routeObserver = ObserveAudioRouteChange([this] { audioRouteChanged(); });
    }
    // A reused player is given the new item; one that already holds it is only sent back to the
    // start.
    if (_player->GetCurrentItem() != _playerItem.get())
        _player->ReplaceCurrentItem(_playerItem);
    else
        _player->SeekToTime(MediaTime::Zero());
}

void VideoPlayer::currentItemChanged(MediaPlayerItem* item)
{
    if (item == nullptr)
        return;
    // Half of the readiness pair. If the status report has not come yet, only this flag is set and
    // itemStatusChanged completes the pair.
    _itemReady = 1;
    if (_assetReady)
    {
        _playerReady = 1;
        if (delegate != nullptr)
            delegate->onPlayerReady();
    }
}

void VideoPlayer::itemStatusChanged(MediaItemStatus status)
{
    if (status == kMediaItemFailed)
    {
        reportError(_playerItem->GetError(), "prepareAsset");
        return;
    }
    if (status != kMediaItemReadyToPlay)
        return;
    const MediaAsset& asset = *_playerItem->GetAsset();
    if (asset.HasVideoTrack())
    {
        _videoSize.width = asset.GetNaturalWidth();
        _videoSize.height = asset.GetNaturalHeight();
    }
    // Stored before the delegate hears of readiness, so that onPlayerReady can already read the
    // size and duration, and prepareReader can use the duration as its range.
    _duration = _playerItem->GetDuration();
    _assetReady = 1;
    if (_itemReady)
    {
        _playerReady = 1;
        if (delegate != nullptr)
            delegate->onPlayerReady();
    }
}

// A null view selects texture mode, which needs a reader; a view needs only the player. Before
// readiness nothing is started and the answer is false.
bool VideoPlayer::_play(VideoPlayerView* view)
{
    if (!_playerReady)
        return false;
    if (view != nullptr)
        view->setPlayer(_player.get());
    else
        prepareReader();
    _curFrameTimestamp = _lastFrameTimestamp = MediaTime::Zero();
    _player->Play();
    return true;
}

void VideoPlayer::prepareReader()
{
    if (!_playerReady)
        return;
    // Each start in texture mode drops the earlier reader and makes a new one, whose range begins
    // at zero again.
    cleanupAssetReader();
    const std::shared_ptr<MediaAsset>& asset = _playerItem->GetAsset();
    if (!IsFileURL(asset->GetURL()))
    {
        reportErrorWithString("non-file url. no video to texture.", "prepareReader");
        return;
    }
    _reader = std::make_unique<MediaAssetReader>(asset);
    _reader->SetTimeRange(MediaTime::Zero(), _duration);
    if (!_reader->CanAddVideoOutput(kMediaPixelFormatBGRA))
    {
        reportErrorWithString("canAddOutput returned false", "prepareReader");
        return;
    }
    _reader->AddVideoOutput(kMediaPixelFormatBGRA);
    _videoOut = true;
    if (_reader->StartReading())
    {
        cleanupCVTextureCache();
        InitVideoSampling(&_videoSampling);
    }
    else
        reportError(_reader->GetError(), "prepareReader");
}

uint32_t VideoPlayer::curFrameTexture()
{
    if (_reader == nullptr)
        return 0;
    const uint32_t lastTexture = LastVideoFrameTexture(&_videoSampling);
    const MediaTime time = _player != nullptr ? _player->GetCurrentTime() : MediaTime::Zero();

    // The platform pauses playback when the route changes (headphones out);
    // the video goes on, once: a later pause by the game holds.
    if (gAudioRouteChanged && _player != nullptr && _player->GetRate() == 0)
    {
        _player->SetRate(1);
        gAudioRouteChanged = false;
    }
    // The clock has not moved since the last fetch, as when playback is paused, so no sample is
    // read.
    if (time == _curTime)
        return lastTexture;

    if (_reader->GetStatus() == kMediaReaderReading)
    {
        _curTime = time;
        // Reads on until a frame is stamped later than the clock. With the clock at 0.10 s, the
        // last frame at 0.04 and frames 0.04 apart, it reads 0.08 and then 0.12, and stops; 0.08
        // is dropped without being turned into a texture.
        while (_reader->GetStatus() == kMediaReaderReading && !(time < _curFrameTimestamp))
        {
            _cmSampleBuffer.reset();
            _cmSampleBuffer = _reader->CopyNextSampleBuffer();
            if (_cmSampleBuffer == nullptr)
            {
                // No further sample: the textures are released, so 0 is returned instead of
                // lastTexture, which would no longer be valid.
                cleanupCVTextureCache();
                return 0;
            }
            _curFrameTimestamp = _cmSampleBuffer->presentationTime;
        }
    }
    // Only a frame with a later stamp is turned into a texture, so each sample is converted at
    // most once.
    if (_lastFrameTimestamp < _curFrameTimestamp)
    {
        _lastFrameTimestamp = _curFrameTimestamp;
        return SampleVideoFrame(&_videoSampling, _cmSampleBuffer.get(), int(_videoSize.width),
                                int(_videoSize.height));
    }
    return lastTexture;
}

bool VideoPlayer::isPlaying() const
{
    // The ready flag is tested first because there may be no player before it is set.
    return _playerReady && _player->GetRate() != 0;
}

void VideoPlayer::pause()
{
    if (isPlaying())
        _player->Pause();
}

void VideoPlayer::resume()
{
    if (_playerReady && _player->GetRate() == 0)
        _player->Play();
}

void VideoPlayer::rewind()
{
    seekToTimestamp(MediaTime::Zero());
}

void VideoPlayer::seekTo(float seconds)
{
    seekToTimestamp(MediaTime::FromSeconds(seconds, kSeekTimescale));
}

void VideoPlayer::seekToTimestamp(const MediaTime& time)
{
    if (_player == nullptr)
        return;
    _player->SeekToTime(time);
    // With equal stamps no frame counts as new until one stamped after this time has been read.
    _curFrameTimestamp = _lastFrameTimestamp = time;
}

bool VideoPlayer::setAudioVolume(float volume)
{
    if (!_playerReady)
        return false;
    _playerItem->SetAudioMixVolume(volume, _playerItem->GetAsset()->GetAudioTrackCount());
    return true;
}

float VideoPlayer::durationSeconds() const
{
    return _duration.IsValid() ? float(_duration.Seconds()) : 0.0f;
}

void VideoPlayer::playerItemDidReachEnd()
{
    if (delegate != nullptr)
        delegate->onPlayerDidFinishPlayingVideo();
}

void VideoPlayer::audioRouteChanged()
{
    // Only notes the change; the rate is left alone until curFrameTexture runs.
    gAudioRouteChanged = true;
}

void VideoPlayer::unloadPlayer()
{
    cleanupCVTextureCache();
    cleanupAssetReader();
    cleanupPlayer();
    _videoSize = VideoSize();
    _duration = _curTime = _curFrameTimestamp = _lastFrameTimestamp = MediaTime::Zero();
    // With all three flags cleared, a later loadVideo has to collect both readiness reports again.
    _playerReady = _assetReady = _itemReady = 0;
}

void VideoPlayer::cleanupPlayer()
{
    if (_player != nullptr)
    {
        // The observers' callbacks hold a pointer to this object, so they are removed before the
        // player is destroyed.
        StopObservingAudioRouteChange(_routeObserver);
        _routeObserver = 0;
        if (_playerItem != nullptr)
            _playerItem->StopObservingStatus();
        _player->StopObservingCurrentItem();
        _player->Pause();
        _player.reset();
    }
    if (_playerItem != nullptr)
    {
        _playerItem->StopObservingDidPlayToEnd();
        _playerItem.reset();
    }
}

void VideoPlayer::cleanupAssetReader()
{
    // Reading is cancelled before the reader is destroyed; without a reader the call does no harm.
    if (_reader != nullptr)
        _reader->CancelReading();
    _reader.reset();
    _videoOut = false;
}

void VideoPlayer::cleanupCVTextureCache()
{
    _cmSampleBuffer.reset();
    ReleaseVideoSampling(&_videoSampling);
}
