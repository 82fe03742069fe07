/*
 * Exercises video playback and full-screen movies with a media clock the tests move by hand and
 * clips that exist only as registered descriptions. The player fixture points the clock at its own
 * time value, so adding to that value is how playback advances. A derived fixture adds a headless
 * GL context for the cases that fetch frames as textures. The movie cases use a run loop instead:
 * a movie queues its start there, and nothing is presented until the test runs the pending calls.
 * Those cases also change the process-wide pause state and host flags, which their fixture puts
 * back afterwards.
 */
#include "Classes/Ardyn/MoviePlayerContext.h"
#include "Classes/Ardyn/VideoPlayer.h"
#include "Classes/ArdynAppController.h"
#include "Platform/GL/GLContextEGL.h"
#include "Platform/Shell/RunLoop.h"
#include "Platform/Shell/ShellWindow.h"
#include "Platform/Shell/StatusBar.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/Player/EngineStartup.h"
#include "Tests/Support/CapturedLog.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// Both addresses are registered with the same description, so a difference in behaviour between
// them comes from the URL scheme.
const char* const kFileClip = "file:///media/clip.mov";
const char* const kNetworkClip = "https://example.org/clip.mp4";

bool IsTexture(uint32_t name)
{
    // The entry point is looked up on the first call and kept for later ones, so call this only
    // with a context current. GL answers true only for a name that has been bound as a texture and
    // not yet deleted, which makes it a check for deletion as well.
    typedef GLboolean (*IsTextureFunction)(GLuint);
    static const IsTextureFunction isTexture = reinterpret_cast<IsTextureFunction>(GetGLProcAddress("glIsTexture"));
    return isTexture(name) == GL_TRUE;
}

// Keeps the callbacks in one list, so a test can check their order and also that none came twice.
class RecordingDelegate : public VideoPlayerDelegate
{
public:
    void onPlayerReady() override { events.push_back("ready"); }
    void onPlayerDidFinishPlayingVideo() override { events.push_back("finished"); }
    std::vector<std::string> events;
};

class VideoPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock captures the fixture and reads its time afresh at each call. It must be taken
        // out again in TearDown, before the fixture it points to is destroyed.
        SetMediaClock([this] { return now; });
        MediaDescription clip;
        // Three seconds at ten frames a second: a step of 0.1 on the clock is one new frame, and
        // anything past 3.0 is beyond the end.
        clip.durationSeconds = 3.0;
        clip.width = 8;
        clip.height = 4;
        clip.framesPerSecond = 10;
        clip.audioTracks = 2;
        RegisterMedia(kFileClip, clip);
        RegisterMedia(kNetworkClip, clip);
        player.delegate = &delegate;
    }
    void TearDown() override
    {
        // The player is a member and outlives TearDown, so it is unloaded here, while the
        // catalogue and the clock it plays from are still in place.
        player.unloadPlayer();
        ClearMediaCatalogue();
        SetMediaClock(nullptr);
    }

    double now = 100.0;
    RecordingDelegate delegate;
    VideoPlayer player;
};

TEST_F(VideoPlayerTest, ALoadedVideoIsReadyOnceWithItsSizeAndDuration)
{
    // Without a loaded item there is nothing to set a volume on, and the call reports that by
    // returning false.
    EXPECT_FALSE(player.setAudioVolume(0.5f));
    ASSERT_TRUE(player.loadVideo(kFileClip));
    // No run loop is turned here: the ready event has already arrived when loadVideo returns.
    EXPECT_EQ(std::vector<std::string>{"ready"}, delegate.events);
    EXPECT_TRUE(player.readyToPlay());
    EXPECT_FLOAT_EQ(8, player.videoSize().width);
    EXPECT_FLOAT_EQ(4, player.videoSize().height);
    EXPECT_FLOAT_EQ(3.0f, player.durationSeconds());
    EXPECT_FALSE(player.player()->AllowsExternalPlayback());
    EXPECT_TRUE(IsAudioSessionActive());

    EXPECT_TRUE(player.setAudioVolume(0.5f));
    EXPECT_FLOAT_EQ(0.5f, player.player()->GetCurrentItem()->GetAudioMixVolume());
    // The volume mix has an entry for both audio tracks of the clip, not just the first.
    EXPECT_EQ(2, player.player()->GetCurrentItem()->GetAudioMixTrackCount());

    player.unloadPlayer();
    EXPECT_FALSE(player.readyToPlay());
    EXPECT_EQ(0.0f, player.durationSeconds());
    EXPECT_EQ(nullptr, player.player());
}

TEST_F(VideoPlayerTest, VideosThatCannotBePlayedAreReportedAndStayUnready)
{
    struct Case
    {
        const char* url;
        MediaDescription description;
        const char* error;
    };
    MediaDescription unplayable;
    unplayable.playable = false;
    MediaDescription failing;
    failing.failingKey = "playable";
    failing.error = "The media format is not supported";
    const Case cases[] = {
        {"file:///missing.mov", MediaDescription(), "[prepareAsset]Error: The requested URL was not found on this server.\n"},
        {"file:///unplayable.mov", unplayable, "[prepareAsset]Error: Item cannot be played\n"},
        {"file:///failing.mov", failing, "[prepareAsset]Error: The media format is not supported\n"},
    };
    for (const Case& c : cases)
    {
        CapturedLog log;
        // The missing clip is left out of the catalogue, so its lookup is what fails and its
        // description goes unused. The std::string makes this a comparison of text, not of
        // pointers.
        if (std::string(c.url) != "file:///missing.mov")
            RegisterMedia(c.url, c.description);
        VideoPlayer failed;
        // A true result means only that the URL was accepted. A failure to prepare shows in the
        // log line, in readyToPlay and in the refused playToTexture.
        EXPECT_TRUE(failed.loadVideo(c.url)) << c.url;
        EXPECT_FALSE(failed.readyToPlay()) << c.url;
        EXPECT_FALSE(failed.playToTexture()) << c.url;
        EXPECT_EQ(1, log.Count(c.error)) << c.url;
    }
    // A bare file name has no scheme, and this is the case that loadVideo itself refuses.
    VideoPlayer notAURL;
    EXPECT_FALSE(notAURL.loadVideo("clip.mov"));
}

TEST_F(VideoPlayerTest, SeeksKeepFractionsOfASecond)
{
    ASSERT_TRUE(player.loadVideo(kFileClip));
    // Rounding to whole seconds would turn 2.4 into 2 and 0.5 into 0 or 1. For 0.001 only the
    // check of the last seek can tell, because the tolerance on the current time, about 0.0017, is
    // larger than the value.
    for (float seconds : {2.4f, 0.5f, 0.001f, 1.0f / 3.0f})
    {
        player.seekTo(seconds);
        EXPECT_NEAR(seconds, player.player()->GetLastSeek().Seconds(), 1e-6) << seconds;
        EXPECT_NEAR(seconds, player.player()->GetCurrentTime().Seconds(), 1.0 / 600) << seconds;
    }
    player.rewind();
    EXPECT_EQ(0.0, player.player()->GetLastSeek().Seconds());
}

TEST_F(VideoPlayerTest, PlaysToAViewAndTellsTheDelegateWhenTheVideoEnds)
{
    VideoPlayerView view;
    EXPECT_FALSE(player.playToView(&view));
    ASSERT_TRUE(player.loadVideo(kNetworkClip));
    ASSERT_TRUE(player.playToView(&view));
    EXPECT_EQ(player.player(), view.player());
    EXPECT_TRUE(player.isPlaying());
    player.pause();
    EXPECT_FALSE(player.isPlaying());
    player.resume();
    EXPECT_TRUE(player.isPlaying());

    // The clip lasts 3.0 seconds, so 3.5 is past its end. The end is noticed when the time is
    // read, and the second read proves that it is reported once.
    now += 3.5;
    player.player()->GetCurrentTime();
    player.player()->GetCurrentTime();
    EXPECT_EQ((std::vector<std::string>{"ready", "finished"}), delegate.events);
}

TEST_F(VideoPlayerTest, ANetworkVideoPlaysButMakesNoTextures)
{
    CapturedLog log;
    ASSERT_TRUE(player.loadVideo(kNetworkClip));
    EXPECT_FALSE(VideoPlayer::CanPlayToTexture(kNetworkClip));
    EXPECT_TRUE(VideoPlayer::CanPlayToTexture(kFileClip));
    // Playback itself starts, hence true; only the reader that supplies frames is refused. The
    // later fetch therefore gives 0, and the test needs no GL context.
    EXPECT_TRUE(player.playToTexture());
    EXPECT_EQ(1, log.Count("[prepareReader]Error: non-file url. no video to texture.\n"));
    now += 0.5;
    EXPECT_EQ(0u, player.curFrameTexture());
}

// The context is a member of the derived fixture, so it still exists when the inherited TearDown
// unloads the player and its textures.
class VideoTextureTest : public VideoPlayerTest
{
protected:
    void SetUp() override
    {
        // The override replaces the base version, so the clock and the clips must be set up by
        // this explicit call.
        VideoPlayerTest::SetUp();
        ASSERT_TRUE(context.CreateHeadless(2, 16, 16));
        ASSERT_TRUE(context.MakeCurrent());
        ASSERT_TRUE(LoadCoreGLFunctions());
    }

    GLContextEGL context;
};

TEST_F(VideoTextureTest, FramesAlternateBetweenTwoTexturesAndAFetchAtTheSameTimeReadsNothing)
{
    CapturedLog log;
    ASSERT_TRUE(player.loadVideo(kFileClip));
    ASSERT_TRUE(player.playToTexture());

    std::vector<uint32_t> textures;
    for (int frame = 0; frame < 4; ++frame)
    {
        // One frame period at ten frames a second, so each pass has exactly one new frame to
        // fetch.
        now += 0.1;
        const uint32_t texture = player.curFrameTexture();
        const int read = player.reader()->GetFramesRead();
        EXPECT_NE(0u, texture) << frame;
        EXPECT_TRUE(IsTexture(texture)) << frame;
        // The same player time: the same texture, no sample read.
        EXPECT_EQ(texture, player.curFrameTexture()) << frame;
        EXPECT_EQ(read, player.reader()->GetFramesRead()) << frame;
        textures.push_back(texture);
    }
    // Four fetches use two names in turn: frames 0 and 2 share one, frames 1 and 3 the other. The
    // texture handed out last is thus not the one written next.
    EXPECT_EQ(2u, std::set<uint32_t>(textures.begin(), textures.end()).size());
    EXPECT_EQ(textures[0], textures[2]);
    EXPECT_EQ(textures[1], textures[3]);
    EXPECT_NE(textures[0], textures[1]);
    EXPECT_EQ(0, log.Count("OpenGLES error"));

    // Past the last frame the texture state goes.
    now += 10;
    EXPECT_EQ(0u, player.curFrameTexture());
    EXPECT_FALSE(IsTexture(textures[0]));
}

TEST_F(VideoTextureTest, PlaybackPausedByARouteChangeGoesOnOnceAndAGamePauseHolds)
{
    ASSERT_TRUE(player.loadVideo(kFileClip));
    ASSERT_TRUE(player.playToTexture());
    now += 0.1;
    player.curFrameTexture();

    // The route change stops playback and raises a flag. The next frame fetch resumes playback and
    // clears the flag, so the resume happens once.
    ReportAudioRouteChange();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(VideoPlayer::AudioRouteChanged());
    now += 0.1;
    player.curFrameTexture();
    EXPECT_TRUE(player.isPlaying());
    EXPECT_FALSE(VideoPlayer::AudioRouteChanged());

    // With the flag already cleared, fetching frames must not undo a pause that was asked for,
    // however often it happens.
    player.pause();
    for (int frame = 0; frame < 3; ++frame)
    {
        now += 0.1;
        player.curFrameTexture();
        EXPECT_FALSE(player.isPlaying()) << frame;
    }
}

// The run loop and the window are fixture members because each movie gets plain pointers to them
// and is a local of the test body, so it goes first.
class MovieTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Pause state and host flags outlive a test. The resigning case ends with both set, which
        // would leave later tests paused.
        SetPlayerPause(kPlayerRunning);
        GetHostFlags().applicationPaused = false;
    }

    ShellRunLoop runLoop{true};
    std::unique_ptr<ShellWindow> window = ShellWindow::CreateVirtual(320, 480, 1.0f);
};

TEST_F(MovieTest, AMoviePausesTheEngineStartsOnTheNextPassAndResumesItWhenFinished)
{
    // The constructor claims the current-movie slot and pauses the engine at once, but the
    // controller is made only when the queued call runs.
    MoviePlayerContext movie("file:///intro.mov", {0.1f, 0.2f, 0.3f, 1.0f}, 2, 1, false, &runLoop, window.get());
    EXPECT_TRUE(MoviePlayerContext::isPlaying());
    EXPECT_EQ(&movie, MoviePlayerContext::currentPlayingContext());
    EXPECT_EQ(kPlayerPausedNotified, GetPlayerPause());
    EXPECT_EQ(nullptr, movie.movieController);

    runLoop.RunPendingCalls();
    ASSERT_NE(nullptr, movie.movieController);
    EXPECT_TRUE(movie.movieController->isPresented());
    EXPECT_EQ("file:///intro.mov", movie.moviePlayer->GetURL());
    EXPECT_EQ(2, movie.moviePlayer->GetControlStyle());
    EXPECT_EQ(1, movie.moviePlayer->GetScalingMode());
    EXPECT_FLOAT_EQ(0.2f, movie.moviePlayer->GetBackgroundColor()[1]);
    EXPECT_EQ(nullptr, movie.auxView);

    // The bar is shown by hand so that finding it hidden at the end proves that finishing the
    // movie hides it.
    SetStatusBarHidden(false);
    movie.moviePlayer->ReportPlaybackDidFinish();
    EXPECT_FALSE(MoviePlayerContext::isPlaying());
    EXPECT_EQ(nullptr, MoviePlayerContext::currentPlayingContext());
    EXPECT_EQ(nullptr, movie.movieController);
    EXPECT_EQ(kPlayerRunning, GetPlayerPause());
    EXPECT_TRUE(IsStatusBarHidden());
}

TEST_F(MovieTest, WithCancelOnTouchAMovieEndsAtTheFirstTouchThatEnds)
{
    MoviePlayerContext movie("file:///intro.mov", {0, 0, 0, 1}, 0, 0, true, &runLoop, window.get());
    runLoop.RunPendingCalls();
    // The extra view exists only when cancel on touch is set. It sits in the window to receive the
    // touch that ends the movie.
    ASSERT_NE(nullptr, movie.auxView);
    EXPECT_EQ(window.get(), movie.auxView->window);
    movie.auxView->touchesEnded();
    EXPECT_FALSE(MoviePlayerContext::isPlaying());
    EXPECT_EQ(nullptr, movie.auxView);
    EXPECT_EQ(kPlayerRunning, GetPlayerPause());
}

TEST_F(MovieTest, ResigningActiveStopsTheMovieAndTheEngineStaysPaused)
{
    MoviePlayerContext movie("file:///intro.mov", {0, 0, 0, 1}, 0, 0, false, &runLoop, window.get());
    runLoop.RunPendingCalls();
    // The flag has to be set before the stop. Ending a movie otherwise resumes the engine, as the
    // two tests above show.
    GetHostFlags().applicationPaused = true;
    StopCurrentMovie();
    EXPECT_FALSE(MoviePlayerContext::isPlaying());
    EXPECT_EQ(nullptr, movie.movieController);
    EXPECT_EQ(kPlayerPausedNotified, GetPlayerPause());
}

TEST_F(MovieTest, AMovieGoneBeforeItsStartNeverStarts)
{
    {
        // The inner scope destroys the movie while its start is still queued. Running the queue
        // afterwards must neither start it nor reach the destroyed object.
        MoviePlayerContext movie("file:///intro.mov", {0, 0, 0, 1}, 0, 0, false, &runLoop, window.get());
    }
    EXPECT_FALSE(MoviePlayerContext::isPlaying());
    runLoop.RunPendingCalls();
    EXPECT_EQ(nullptr, MoviePlayerContext::currentPlayingContext());
}
} // namespace
