#include "Platform/Shell/WindowLossWatch.h"

#include <atomic>

#include "Platform/Shell/X11Library.h"

namespace
{
std::atomic<bool> gWindowLost{false};
std::atomic<unsigned long> gWatchedWindow{0};
Display* gDisplay = nullptr;
XErrorHandler gPreviousHandler = nullptr;
bool gInstalled = false;
// The GLX extension's BadDrawable (its second error), or 0 without GLX.
std::atomic<int> gGLXBadDrawable{0};

int OnXError(Display* display, XErrorEvent* error)
{
    // A window or drawable that does not exist: the watched window has been
    // destroyed. The handler may make no X request, so it only notes it.
    const unsigned long watched = gWatchedWindow.load();
    // A frame's swap may be the first request to meet the destroyed window:
    // GLX reports it as its own BadDrawable.
    const int glxBadDrawable = gGLXBadDrawable.load();
    if (watched != 0 && error->resourceid == watched &&
        (error->error_code == BadWindow || error->error_code == BadDrawable ||
         (glxBadDrawable != 0 && error->error_code == glxBadDrawable)))
    {
        gWindowLost = true;
        return 0;
    }
    // Once it is gone, the clean-up's requests about it and what it held
    // (its GL drawable, its input context) fail too, and mean nothing.
    if (gWindowLost)
        return 0;
    return gPreviousHandler != nullptr ? gPreviousHandler(display, error) : 0;
}
} // namespace

void WindowLossWatch::Install()
{
    if (gInstalled || !X11().loaded)
        return;
    gInstalled = true;
    gPreviousHandler = X11().SetErrorHandler(OnXError);
}

void WindowLossWatch::Watch(void* display, unsigned long window)
{
    if (display == nullptr || window == 0 || !X11().loaded)
        return;
    gDisplay = static_cast<Display*>(display);
    int opcode = 0, firstEvent = 0, firstError = 0;
    gGLXBadDrawable =
        X11().QueryExtension(gDisplay, "GLX", &opcode, &firstEvent, &firstError) ? firstError + 2 : 0;
    gWatchedWindow = window;
    gWindowLost = false;
    // Installed before the window system started, its handler chains to
    // this one; installing it again would make the two call each other.
    Install();
}

bool WindowLossWatch::WindowLost()
{
    return gWindowLost.load();
}

void WindowLossWatch::Settle()
{
    // The window system's own shutdown puts the default handler back before
    // it flushes the connection: the errors of the last requests about the
    // lost window must arrive while this handler is still in place.
    if (gWindowLost && gDisplay != nullptr)
        X11().Sync(gDisplay, False);
}
