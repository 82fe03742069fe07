#include "Platform/GL/GLXWindowContext.h"

#include <GL/glx.h>
#include <GL/glxext.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstring>

#include "Platform/GL/GLXLibrary.h"
#include "Platform/Shell/X11Library.h"
#include "Runtime/Core/Log.h"

// Mesa's software GLX path asks the X server for the window's size as it
// starts each frame and takes the answer without looking whether the
// request failed. Once the desktop has destroyed the window (at any moment,
// so also in the middle of a frame, before the window loss watch has seen
// it) the request fails, the X library leaves the answer unwritten, and the
// driver sizes the frame's buffers from whatever its stack held: its
// drawing threads then write past them and the process crashes. This
// definition, exported from the executable (Platform/CMakeLists.txt), is the
// one every library of the process calls: the X library's answer when the
// window is there, and when the request fails an empty window at the origin
// (as Mesa's EGL path answers then), into which the driver draws nothing;
// the failure's error reaches the window loss watch, and the player quits.
extern "C" Status XGetGeometry(Display* display, Drawable drawable, Window* root, int* x, int* y,
                               unsigned* width, unsigned* height, unsigned* border, unsigned* depth)
{
    // The next definition in the process's order (a preloaded tool's, or the
    // X library's where the process links it), else the X library the
    // window opened.
    using GeometryQuery =
        Status (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);
    static const GeometryQuery next = reinterpret_cast<GeometryQuery>(dlsym(RTLD_NEXT, "XGetGeometry"));
    const GeometryQuery library = next != nullptr ? next : (X11().loaded ? X11().GetGeometry : nullptr);
    if (library != nullptr)
    {
        const Status status = library(display, drawable, root, x, y, width, height, border, depth);
        if (status != 0)
            return status;
    }
    *root = None;
    *x = *y = 0;
    *width = *height = *border = *depth = 0;
    return 0;
}

namespace
{
// An X error while a context is made (a configuration or version the
// server refuses) would end the process through Xlib's default handler:
// while one is being made errors are only noted.
int gXError = 0;
int NoteXError(Display*, XErrorEvent* event)
{
    gXError = event->error_code;
    return 0;
}

bool HasExtension(const char* extensions, const char* name)
{
    if (extensions == nullptr)
        return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at != nullptr; at = std::strstr(at + 1, name))
    {
        const bool starts = at == extensions || at[-1] == ' ';
        const bool ends = at[length] == '\0' || at[length] == ' ';
        if (starts && ends)
            return true;
    }
    return false;
}

int ConfigValue(Display* display, GLXFBConfig config, int attribute)
{
    int value = 0;
    GLX().GetFBConfigAttrib(display, config, attribute, &value);
    return value;
}

// The window's visual is fixed when it is made: the context draws through a
// configuration of that visual, preferring one without depth and stencil
// buffers (the engine adds a target with them when a frame needs them), and
// then one whose buffer keeps 8 bits of alpha: a software rasteriser then
// stores BGRA, which reads back without a conversion.
GLXFBConfig ConfigOfWindow(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!X11().GetWindowAttributes(display, window, &attributes) || attributes.visual == nullptr)
        return nullptr;
    const VisualID visual = X11().VisualIDFromVisual(attributes.visual);
    int count = 0;
    GLXFBConfig* configs = GLX().GetFBConfigs(display, X11().ScreenNumberOfScreen(attributes.screen), &count);
    GLXFBConfig best = nullptr;
    int bestScore = -1;
    for (int i = 0; i < count; ++i)
    {
        GLXFBConfig config = configs[i];
        if (VisualID(ConfigValue(display, config, GLX_VISUAL_ID)) != visual ||
            (ConfigValue(display, config, GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) == 0 ||
            (ConfigValue(display, config, GLX_RENDER_TYPE) & GLX_RGBA_BIT) == 0 ||
            !ConfigValue(display, config, GLX_DOUBLEBUFFER))
            continue;
        const int depth = ConfigValue(display, config, GLX_DEPTH_SIZE);
        const int stencil = ConfigValue(display, config, GLX_STENCIL_SIZE);
        const int alpha = ConfigValue(display, config, GLX_ALPHA_SIZE);
        const int score = ((depth == 0 && stencil == 0) ? 2 : 0) + (alpha == 8 ? 1 : 0);
        if (score > bestScore)
        {
            best = config;
            bestScore = score;
        }
    }
    if (configs != nullptr)
        X11().Free(configs);
    return best;
}
} // namespace

bool GLXWindowContext::Create(int api, void* x11Display, unsigned long x11Window,
                              const GLXWindowContext* share)
{
    Destroy();
    Display* display = static_cast<Display*>(x11Display);
    if (display == nullptr || x11Window == 0)
        return false;
    if (api != 2 && api != 3)
    {
        ErrorStringMsg("GLX context: API version %d is not OpenGL ES 2 or 3", api);
        return false;
    }
    if (share != nullptr && (share->m_Context == nullptr || share->m_Display != x11Display))
    {
        ErrorString("GLX context: the context to share with is of another display or not created");
        return false;
    }
    if (!X11().loaded || !GLX().loaded)
        return false;
    int errorBase = 0, eventBase = 0;
    if (!GLX().QueryExtension(display, &errorBase, &eventBase))
        return false;
    const char* extensions = GLX().QueryExtensionsString(display, DefaultScreen(display));
    if (!HasExtension(extensions, "GLX_ARB_create_context") ||
        !HasExtension(extensions, "GLX_EXT_create_context_es2_profile"))
        return false;
    auto createContext = reinterpret_cast<PFNGLXCREATECONTEXTATTRIBSARBPROC>(
        GLX().GetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCreateContextAttribsARB")));
    if (createContext == nullptr)
        return false;
    GLXFBConfig config = ConfigOfWindow(display, Window(x11Window));
    if (config == nullptr)
    {
        ErrorString("GLX context: no configuration of the window's visual");
        return false;
    }
    const int attributes[] = {
        GLX_CONTEXT_MAJOR_VERSION_ARB,   api, GLX_CONTEXT_MINOR_VERSION_ARB, 0, GLX_CONTEXT_PROFILE_MASK_ARB,
        GLX_CONTEXT_ES2_PROFILE_BIT_EXT, None};
    X11().Sync(display, False);
    gXError = 0;
    int (*previous)(Display*, XErrorEvent*) = X11().SetErrorHandler(NoteXError);
    GLXContext context =
        createContext(display, config, share != nullptr ? static_cast<GLXContext>(share->m_Context) : nullptr,
                      True, attributes);
    X11().Sync(display, False);
    X11().SetErrorHandler(previous);
    if (context == nullptr || gXError != 0)
    {
        if (context != nullptr)
            GLX().DestroyContext(display, context);
        ErrorStringMsg("GLX context: the server refuses an OpenGL ES %d context (X error %d)", api, gXError);
        return false;
    }
    m_Display = x11Display;
    m_Window = x11Window;
    m_Context = context;
    return true;
}

void GLXWindowContext::Destroy()
{
    if (m_Context == nullptr)
        return;
    Display* display = static_cast<Display*>(m_Display);
    if (GLX().GetCurrentContext() == static_cast<GLXContext>(m_Context))
        GLX().MakeCurrent(display, None, nullptr);
    GLX().DestroyContext(display, static_cast<GLXContext>(m_Context));
    m_Context = nullptr;
    m_Display = nullptr;
    m_Window = 0;
}

bool GLXWindowContext::MakeCurrent() const
{
    if (m_Context == nullptr)
        return false;
    if (!GLX().MakeCurrent(static_cast<Display*>(m_Display), GLXDrawable(m_Window),
                           static_cast<GLXContext>(m_Context)))
    {
        ErrorString("GLX context: glXMakeCurrent failed");
        return false;
    }
    return true;
}

void GLXWindowContext::ReleaseCurrent() const
{
    if (m_Display != nullptr)
        GLX().MakeCurrent(static_cast<Display*>(m_Display), None, nullptr);
}

bool GLXWindowContext::IsCurrent() const
{
    return m_Context != nullptr && GLX().GetCurrentContext() == static_cast<GLXContext>(m_Context);
}

void GLXWindowContext::SwapBuffers() const
{
    if (m_Context != nullptr)
        GLX().SwapBuffers(static_cast<Display*>(m_Display), GLXDrawable(m_Window));
}

void GLXWindowContext::GetSize(int& width, int& height) const
{
    width = height = 0;
    if (m_Display == nullptr)
        return;
    Window root = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    if (XGetGeometry(static_cast<Display*>(m_Display), Window(m_Window), &root, &x, &y, &w, &h, &border,
                     &depth))
    {
        width = int(w);
        height = int(h);
    }
}

void* GLXWindowContext::GetProcAddress(const char* name)
{
    if (!GLX().loaded)
        return nullptr;
    return reinterpret_cast<void*>(GLX().GetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}
