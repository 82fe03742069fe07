/*
 * Plays a movie over the paused engine and resumes it when the movie's view is dismissed.
 * Constructing a context pauses the player and schedules the start; the end of playback, a
 * cancelling touch and an outside stop all lead to finish(), which tears everything down. Two
 * globals record whether a movie is playing and which context is current. A small heap flag,
 * shared with the scheduled callback, tells it whether the context still lives.
 */
#include "Classes/Ardyn/MoviePlayerContext.h"

#include "Classes/Ardyn/ScreenManagerIPhone.h"
#include "Classes/Ardyn/SystemFunctions.h"
#include "Classes/ArdynAppController.h"
#include "Platform/Shell/RunLoop.h"
#include "Platform/Shell/StatusBar.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Player/EngineStartup.h"

namespace
{
bool gMovieIsPlaying = false;
MoviePlayerContext* gCurrentContext = nullptr;

ShellRunLoop* ApplicationRunLoop()
{
    ArdynAppController* controller = ArdynAppController::Get();
    // Null until both the controller and its application exist; the constructor then starts the
    // movie directly.
    return controller != nullptr && controller->application() != nullptr ? &controller->application()->GetRunLoop()
                                                                           : nullptr;
}

ShellWindow* ApplicationWindow()
{
    ArdynAppController* controller = ArdynAppController::Get();
    return controller != nullptr ? controller->window() : nullptr;
}
} // namespace

// The flag is cleared first, so each presentation resumes the engine at most once.
void ArdynVideoViewController::dismiss()
{
    if (!m_Presented)
        return;
    m_Presented = false;
    viewDidDisappear();
}

void ArdynVideoViewController::viewDidDisappear()
{
    // An application that resigned active stays paused until it is active
    // again.
    if (!GetHostFlags().applicationPaused)
        SetPlayerPaused(false);
}

// stop() deletes this view by way of finish(), so it has to be the last statement and no member
// may be used after it.
void CancelMovieView::touchesEnded()
{
    window = nullptr;
    moviePlayerContext->stop();
}

bool MoviePlayerContext::isPlaying()
{
    return gMovieIsPlaying;
}

MoviePlayerContext* MoviePlayerContext::currentPlayingContext()
{
    return gCurrentContext;
}

MoviePlayerContext::MoviePlayerContext(const std::string& url, ColorRGBAf color, int controlMode, int scaling,
                                       bool cancel, ShellRunLoop* runLoop, ShellWindow* window)
    : movieControlMode(controlMode), backgroundColor(color), scalingMode(scaling), cancelOnTouch(cancel),
      m_Window(window != nullptr ? window : ApplicationWindow())
{
    // Set before the movie starts, so isPlaying() is already true while the start waits on the run
    // loop.
    gMovieIsPlaying = true;
    gCurrentContext = this;
    SetPlayerPause(kPlayerPausedNotified);
    if (runLoop == nullptr)
        runLoop = ApplicationRunLoop();
    if (runLoop == nullptr)
    {
        actuallyStartTheMovie(url);
        return;
    }
    // The flag outlives the context, so a start scheduled for a context that
    // is gone does nothing.
    m_StartPending = ARDYN_NEW(bool, kMemDefaultId)(true);
    // The callback holds its own copy of the pointer because it may run after the context is
    // destroyed; it must read the flag before using any member.
    bool* pending = m_StartPending;
    runLoop->PerformSoon([this, pending, url] {
        const bool live = *pending;
        // The callback owns the flag and frees it on both paths; the destructor only writes false
        // to it.
        ARDYN_DELETE(pending, kMemDefaultId);
        if (!live)
            return;
        m_StartPending = nullptr;
        actuallyStartTheMovie(url);
    });
}

MoviePlayerContext::~MoviePlayerContext()
{
    if (m_StartPending != nullptr)
        *m_StartPending = false;
    if (movieController != nullptr)
        finish();
    // finish() has already cleared the current context, so this serves one destroyed before its
    // movie started.
    if (gCurrentContext == this)
    {
        gCurrentContext = nullptr;
        gMovieIsPlaying = false;
    }
}

void MoviePlayerContext::actuallyStartTheMovie(const std::string& url)
{
    movieController = ARDYN_NEW(ArdynVideoViewController, kMemDefaultId)(url);
    // Points into the controller, which owns the player, so it must never be deleted by itself and
    // is void once the controller goes.
    moviePlayer = &movieController->moviePlayer();
    const float color[4] = {backgroundColor.r, backgroundColor.g, backgroundColor.b, backgroundColor.a};
    moviePlayer->SetBackgroundColor(color);
    moviePlayer->SetControlStyle(1);
    moviePlayer->SetControlStyle(movieControlMode);
    moviePlayer->SetScalingMode(scalingMode);
    moviePlayer->ObserveFinish([this] { moviePlayBackDidFinish(); });
    movieController->present();
    moviePlayer->Play();
    if (cancelOnTouch && m_Window != nullptr)
        auxView = ARDYN_NEW(CancelMovieView, kMemDefaultId)(m_Window, this, float(GetElapsedTime()));
}

void MoviePlayerContext::moviePlayBackDidFinish()
{
    finish();
    SetStatusBarHidden(PrefersStatusBarHidden());
}

void MoviePlayerContext::stop()
{
    finish();
}

// May be called repeatedly: each part is cleared as it is torn down, so a second call finds
// nothing to delete.
void MoviePlayerContext::finish()
{
    if (gCurrentContext == this)
        gCurrentContext = nullptr;
    if (auxView != nullptr)
    {
        ARDYN_DELETE(auxView, kMemDefaultId);
        auxView = nullptr;
    }
    if (movieController != nullptr)
    {
        moviePlayer->Pause();
        moviePlayer->Stop();
        moviePlayer->StopObservingFinish();
        // The members are cleared before dismiss(), which resumes the engine; a call back into
        // finish() from there skips this block and cannot delete the controller twice.
        ArdynVideoViewController* controller = movieController;
        movieController = nullptr;
        moviePlayer = nullptr;
        controller->dismiss();
        ARDYN_DELETE(controller, kMemDefaultId);
    }
    gMovieIsPlaying = false;
}

void StopCurrentMovie()
{
    if (MoviePlayerContext* context = MoviePlayerContext::currentPlayingContext())
        context->stop();
}
