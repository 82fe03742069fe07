#pragma once

// Plays a video either into a view or into a GL texture, frame by frame,
// for the engine to draw. Loading the asset, preparing its item and player
// and both readiness observations lead to onPlayerReady; the end of the item
// to onPlayerDidFinishPlayingVideo. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "Classes/Ardyn/CMVideoSampling.h"
#include "Platform/MediaKit/MediaKit.h"

class VideoPlayerDelegate
{
public:
    virtual ~VideoPlayerDelegate() = default;
    virtual void onPlayerReady() {}
    virtual void onPlayerDidFinishPlayingVideo() {}
};

// A view backed by a player layer: it shows the player it is given.
class VideoPlayerView
{
public:
    ~VideoPlayerView() { setPlayer(nullptr); }
    MediaPlayer* player() const { return m_Player; }
    void setPlayer(MediaPlayer* player) { m_Player = player; }

private:
    MediaPlayer* m_Player = nullptr;
};

struct VideoSize
{
    float width = 0;
    float height = 0;
};

class VideoPlayer
{
public:
    VideoPlayer();
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    // False when no asset can be made of the URL.
    bool loadVideo(const std::string& url);
    bool playToView(VideoPlayerView* view) { return _play(view); }
    bool playToTexture() { return _play(nullptr); }

    bool isPlaying() const;
    void pause();
    void resume();
    void rewind();
    void seekTo(float seconds);
    void seekToTimestamp(const MediaTime& time);
    // Once per frame in texture mode: the texture of the frame due now; 0
    // when there is none.
    uint32_t curFrameTexture();
    bool setAudioVolume(float volume);

    bool readyToPlay() const { return _playerReady != 0; }
    VideoSize videoSize() const { return _videoSize; }
    MediaTime duration() const { return _duration; }
    // 0 unless the duration is valid.
    float durationSeconds() const;
    // File URLs only.
    static bool CanPlayToTexture(const std::string& url);

    void unloadPlayer();
    void cleanupPlayer();
    void cleanupAssetReader();
    void cleanupCVTextureCache();

    VideoPlayerDelegate* delegate = nullptr;

    MediaPlayer* player() const { return _player.get(); }
    MediaAssetReader* reader() const { return _reader.get(); }
    // Whether any player has seen the audio route change since the last
    // frame fetch that dealt with it.
    static bool AudioRouteChanged();

private:
    void prepareAsset(std::shared_ptr<MediaAsset> asset, const std::vector<std::string>& keys);
    void itemStatusChanged(MediaItemStatus status);
    void currentItemChanged(MediaPlayerItem* item);
    bool _play(VideoPlayerView* view);
    void prepareReader();
    void audioRouteChanged();
    void playerItemDidReachEnd();
    void reportError(const std::string& error, const char* category);
    void reportErrorWithString(const char* text, const char* category);

    std::shared_ptr<MediaPlayerItem> _playerItem;
    std::unique_ptr<MediaPlayer> _player;
    std::unique_ptr<MediaAssetReader> _reader;
    bool _videoOut = false;
    std::unique_ptr<MediaSampleBuffer> _cmSampleBuffer;
    CMVideoSampling _videoSampling = {};
    MediaTime _duration;
    MediaTime _curTime;
    MediaTime _curFrameTimestamp;
    MediaTime _lastFrameTimestamp;
    VideoSize _videoSize;
    uint8_t _playerReady = 0, _assetReady = 0, _itemReady = 0;
    int _routeObserver = 0;
};
