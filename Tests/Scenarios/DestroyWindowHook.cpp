// Loaded into the player ahead of the X library (LD_PRELOAD) by the scenario
// whose desktop destroys the player's window at one exact point of a frame:
// right before the Nth query of a window's geometry that the process makes
// (ARDYN_DESTROY_WINDOW_BEFORE_QUERY=N). On the software GL path the driver
// makes one such query as it starts drawing each frame, after the frame's
// scripts ran, so the window goes in the middle of a frame: the point a
// desktop closing the window at any moment only hits now and then. The
// window is destroyed through a connection of the hook's own, as another
// program would; the query itself then goes on to the X library.
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace
{
using GeometryQuery = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);

long QueryToDestroyBefore()
{
    const char* text = std::getenv("ARDYN_DESTROY_WINDOW_BEFORE_QUERY");
    return text != nullptr ? std::strtol(text, nullptr, 10) : 0;
}

void DestroyFromOutside(Drawable window, long query)
{
    Display* other = XOpenDisplay(nullptr);
    if (other == nullptr)
    {
        std::fprintf(stderr, "DestroyWindowHook: no X display\n");
        return;
    }
    XDestroyWindow(other, window);
    XSync(other, False);
    XCloseDisplay(other);
    std::fprintf(stderr, "destroyed window 0x%lx before geometry query %ld\n", static_cast<unsigned long>(window), query);
}
} // namespace

extern "C" Status XGetGeometry(Display* display, Drawable drawable, Window* root, int* x, int* y, unsigned* width,
                               unsigned* height, unsigned* border, unsigned* depth)
{
    static const GeometryQuery next = reinterpret_cast<GeometryQuery>(dlsym(RTLD_NEXT, "XGetGeometry"));
    static const long destroyBefore = QueryToDestroyBefore();
    static std::atomic<long> queries{0};
    const long query = ++queries;
    if (query == destroyBefore)
        DestroyFromOutside(drawable, query);
    return next(display, drawable, root, x, y, width, height, border, depth);
}
