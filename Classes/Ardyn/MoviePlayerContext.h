#pragma once

// A movie played full screen over the game. The engine is paused while it
// runs; the movie starts on the run loop's next pass and ends when it
// finishes, when the user leaves full screen, at the first touch that ends
// on the window (when asked), on stop, or when the application resigns
// active. The engine resumes once the movie's view is gone. Main thread only.

#include <string>

#include "Platform/MediaKit/MediaKit.h"

class MoviePlayerContext;
class ShellRunLoop;
class ShellWindow;

struct ColorRGBAf
{
    float r, g, b, a;
};

// The platform's movie player view controller with the engine's overrides:
// its view going away resumes the engine.
class ArdynVideoViewController
{
public:
    explicit ArdynVideoViewController(const std::string& url) : m_Player(url) {}

    MoviePlayerController& moviePlayer() { return m_Player; }
    bool isPresented() const { return m_Presented; }
    void present() { m_Presented = true; }
    // Dismissing takes the view away.
    void dismiss();
    void viewDidDisappear();

private:
    MoviePlayerController m_Player;
    bool m_Presented = false;
};

// A transparent view over the whole window: a touch that ends on it stops
// the movie.
class CancelMovieView
{
public:
    CancelMovieView(ShellWindow* window, MoviePlayerContext* context, float startTime)
        : window(window), moviePlayerContext(context), movieStartTime(startTime)
    {
    }
    void touchesEnded();

    ShellWindow* window;
    MoviePlayerContext* moviePlayerContext;
    float movieStartTime;
};

class MoviePlayerContext
{
public:
    static bool isPlaying();
    static MoviePlayerContext* currentPlayingContext();

    // initAndPlay: pauses the engine and schedules the start on the run loop
    // (null: the application's). The window takes the touch-to-cancel view
    // (null: the application's).
    MoviePlayerContext(const std::string& url, ColorRGBAf backgroundColor, int movieControlMode, int scalingMode,
                       bool cancelOnTouch, ShellRunLoop* runLoop = nullptr, ShellWindow* window = nullptr);
    ~MoviePlayerContext();
    MoviePlayerContext(const MoviePlayerContext&) = delete;
    MoviePlayerContext& operator=(const MoviePlayerContext&) = delete;

    void actuallyStartTheMovie(const std::string& url);
    void moviePlayBackDidFinish();
    void moviePreloadDidFinish() {}
    void stop();
    void finish();

    MoviePlayerController* moviePlayer = nullptr;
    ArdynVideoViewController* movieController = nullptr;
    CancelMovieView* auxView = nullptr;
    int movieControlMode;
    ColorRGBAf backgroundColor;
    int scalingMode;
    bool cancelOnTouch;

private:
    ShellWindow* m_Window;
    // Cleared when the context goes before its scheduled start.
    bool* m_StartPending = nullptr;
};

// Stops the current movie, if any.
void StopCurrentMovie();
