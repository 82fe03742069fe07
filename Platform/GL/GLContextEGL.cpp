#include "Platform/GL/GLContextEGL.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "Platform/GL/HostGfxDevice.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GpuCaps.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

namespace
{
GLContextEGL* gCurrent = nullptr;

// Every context of one native display shares its EGL display: it is
// terminated only when the last of them goes, so that shared contexts stay
// valid when one of them is destroyed.
std::map<EGLDisplay, int>& DisplayUsers()
{
    static std::map<EGLDisplay, int> users;
    return users;
}

void* LookUpGLProc(const char* name)
{
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The leak checker names the code of a report only while its library is
// loaded, and it reports at exit, after the last eglTerminate has unloaded
// the driver: so in sanitized builds the driver libraries EGL or GLX loaded
// (Mesa's "dri" folder) stay loaded until exit, and their reports can be suppressed
// by library name.
int PinDriverLibrary(dl_phdr_info* info, size_t, void*)
{
    if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "/dri/") != nullptr)
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}
void KeepDriverLoadedUntilExit()
{
    dl_iterate_phdr(PinDriverLibrary, nullptr);
}
#else
void KeepDriverLoadedUntilExit() {}
#endif

// The thread that opens the headless display ahead. A start that fails
// before its first context waits for it before it exits (the driver's own
// exit handlers must not run under it); any other end of the process joins
// it at exit.
struct HeadlessDisplayOpening
{
    std::mutex lock;
    std::thread thread;
    ~HeadlessDisplayOpening() { Finish(); }
    void Finish()
    {
        std::lock_guard<std::mutex> guard(lock);
        if (thread.joinable())
            thread.join();
    }
};

HeadlessDisplayOpening& PendingHeadlessDisplay()
{
    static HeadlessDisplayOpening opening;
    return opening;
}

EGLDisplay GetDisplay(EGLenum platform, void* nativeDisplay)
{
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr)
        return EGL_NO_DISPLAY;
    return getPlatformDisplay(platform, nativeDisplay, nullptr);
}

EGLDisplay OpenDisplay(EGLenum platform, void* nativeDisplay)
{
    // One display per platform and native display: one opened ahead is the
    // one asked for, initialised already.
    if (platform == EGL_PLATFORM_SURFACELESS_MESA)
        PendingHeadlessDisplay().Finish();
    EGLDisplay display = GetDisplay(platform, nativeDisplay);
    if (display == EGL_NO_DISPLAY)
        return EGL_NO_DISPLAY;
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor))
        return EGL_NO_DISPLAY;
    KeepDriverLoadedUntilExit();
    return display;
}

EGLConfig ChooseConfig(EGLDisplay display, int api, EGLint surfaceType)
{
    const EGLint attributes[] = {EGL_RENDERABLE_TYPE,
                                 api >= 3 ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_ES2_BIT,
                                 EGL_SURFACE_TYPE,
                                 surfaceType,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_DEPTH_SIZE,
                                 0,
                                 EGL_STENCIL_SIZE,
                                 0,
                                 EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, attributes, &config, 1, &count) || count < 1)
        return nullptr;
    return config;
}
} // namespace

void GLContextEGL::StartOpeningHeadlessDisplay()
{
    HeadlessDisplayOpening& opening = PendingHeadlessDisplay();
    std::lock_guard<std::mutex> guard(opening.lock);
    if (opening.thread.joinable())
        return;
    // A failure here is left to the context that asks for the display next:
    // it opens it again and says why it could not. So is a thread that could
    // not be made: that context then opens the display itself.
    try
    {
        opening.thread = std::thread([] {
            EGLDisplay display = GetDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY);
            EGLint major = 0, minor = 0;
            if (display != EGL_NO_DISPLAY)
                eglInitialize(display, &major, &minor);
        });
    }
    catch (const std::system_error&)
    {
    }
}

void GLContextEGL::FinishOpeningHeadlessDisplay()
{
    PendingHeadlessDisplay().Finish();
}

bool GLContextEGL::OpenDisplayFor(int platform, void* nativeDisplay)
{
    EGLDisplay display = OpenDisplay(EGLenum(platform), nativeDisplay);
    if (display == EGL_NO_DISPLAY)
        return false;
    m_Display = display;
    ++DisplayUsers()[display];
    return true;
}

bool GLContextEGL::CreateContext(int api, void* config, const GLContextEGL* share)
{
    if (api != 2 && api != 3)
    {
        ErrorStringMsg("GL context: API version %d is not OpenGL ES 2 or 3", api);
        return false;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API))
        return false;
    if (share != nullptr && (share->m_Context == nullptr || share->m_Display != m_Display))
    {
        ErrorString("GL context: the context to share with is of another display or not created");
        return false;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, api, EGL_NONE};
    m_Context = eglCreateContext(m_Display, config != nullptr ? config : EGL_NO_CONFIG_KHR,
                                 share != nullptr ? share->m_Context : EGL_NO_CONTEXT, attributes);
    if (m_Context == EGL_NO_CONTEXT)
    {
        ErrorStringMsg("GL context: eglCreateContext failed (0x%x)", eglGetError());
        m_Context = nullptr;
        return false;
    }
    m_API = api;
    // Every GL call goes through the table filled from this context.
    SetGLProcLoader(LookUpGLProc);
    ResetExtensionCache();
    return MakeCurrent() && LoadCoreGLFunctions();
}

bool GLContextEGL::CreateHeadless(int api, int width, int height, const GLContextEGL* share)
{
    Destroy();
    if (width <= 0 || height <= 0)
    {
        ErrorStringMsg("GL context: a headless screen of %dx%d pixels is empty", width, height);
        return false;
    }
    if (!OpenDisplayFor(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY))
    {
        ErrorString("GL context: no surfaceless EGL display");
        return false;
    }
    m_Width = width;
    m_Height = height;
    if (!CreateContext(api, ChooseConfig(m_Display, api, EGL_PBUFFER_BIT), share) ||
        !CreateSystemFramebuffer())
    {
        Destroy();
        return false;
    }
    return true;
}

bool GLContextEGL::CreateForX11Window(int api, void* x11Display, unsigned long x11Window,
                                      const GLContextEGL* share)
{
    Destroy();
    const bool shareIsEGL = share != nullptr && share->m_Display != nullptr;
    if (!shareIsEGL && CreateThroughGLX(api, x11Display, x11Window, share))
        return true;
    return CreateThroughEGL(api, x11Display, x11Window, share);
}

bool GLContextEGL::CreateThroughGLX(int api, void* x11Display, unsigned long x11Window, const GLContextEGL* share)
{
    if (!m_GLX.Create(api, x11Display, x11Window, share != nullptr ? &share->m_GLX : nullptr))
        return false;
    KeepDriverLoadedUntilExit();
    m_API = api;
    m_GLX.GetSize(m_Width, m_Height);
    SetGLProcLoader(GLXWindowContext::GetProcAddress);
    ResetExtensionCache();
    if (!MakeCurrent() || !LoadCoreGLFunctions())
    {
        Destroy();
        return false;
    }
    return true;
}

bool GLContextEGL::CreateThroughEGL(int api, void* x11Display, unsigned long x11Window, const GLContextEGL* share)
{
    if (!OpenDisplayFor(EGL_PLATFORM_X11_KHR, x11Display))
    {
        ErrorString("GL context: no EGL display for the X11 connection");
        return false;
    }
    EGLConfig config = ChooseConfig(m_Display, api, EGL_WINDOW_BIT);
    if (config == nullptr)
    {
        ErrorString("GL context: no EGL configuration for the window");
        Destroy();
        return false;
    }
    auto createWindowSurface = reinterpret_cast<PFNEGLCREATEPLATFORMWINDOWSURFACEEXTPROC>(
        eglGetProcAddress("eglCreatePlatformWindowSurfaceEXT"));
    EGLSurface surface = createWindowSurface != nullptr
                             ? createWindowSurface(m_Display, config, &x11Window, nullptr)
                             : EGL_NO_SURFACE;
    if (surface == EGL_NO_SURFACE)
    {
        ErrorStringMsg("GL context: no EGL surface for the window (0x%x)", eglGetError());
        Destroy();
        return false;
    }
    m_Surface = surface;
    EGLint width = 0, height = 0;
    eglQuerySurface(m_Display, surface, EGL_WIDTH, &width);
    eglQuerySurface(m_Display, surface, EGL_HEIGHT, &height);
    m_Width = width;
    m_Height = height;
    if (!CreateContext(api, config, share))
    {
        Destroy();
        return false;
    }
    return true;
}

bool GLContextEGL::CreateSystemFramebuffer()
{
    gGL.GenFramebuffers(1, &m_Framebuffer);
    gGL.GenRenderbuffers(1, &m_ColorRenderbuffer);
    if (!AllocateSystemFramebuffer())
        return false;
    gGL.Viewport(0, 0, m_Width, m_Height);
    return true;
}

bool GLContextEGL::AllocateSystemFramebuffer()
{
    gGL.BindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    // Colour only, like a window's: a software rasteriser draws a framebuffer
    // without depth and stencil several times faster; the engine adds a
    // target with them when a frame needs them.
    gGL.BindRenderbuffer(GL_RENDERBUFFER, m_ColorRenderbuffer);
    gGL.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, m_Width, m_Height);
    gGL.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_ColorRenderbuffer);
    const GLenum status = gGL.CheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
    {
        ErrorStringMsg("GL context: the screen framebuffer is incomplete (0x%x)", status);
        return false;
    }
    return true;
}

void GLContextEGL::Destroy()
{
    ForgetGLHostContext(*this);
    if (m_GLX.IsCreated())
    {
        // The window's framebuffer is the only one: nothing of its own to
        // delete.
        if (gCurrent == this)
            gCurrent = nullptr;
        m_GLX.Destroy();
        m_API = m_Width = m_Height = 0;
        return;
    }
    if (m_Display == nullptr)
        return;
    if (m_Context != nullptr && m_Framebuffer != 0 && (eglGetCurrentContext() == m_Context || MakeCurrent()))
    {
        gGL.DeleteFramebuffers(1, &m_Framebuffer);
        gGL.DeleteRenderbuffers(1, &m_ColorRenderbuffer);
    }
    if (gCurrent == this || eglGetCurrentContext() == m_Context)
    {
        eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        gCurrent = nullptr;
    }
    if (m_Surface != nullptr)
        eglDestroySurface(m_Display, m_Surface);
    if (m_Context != nullptr)
        eglDestroyContext(m_Display, m_Context);
    if (--DisplayUsers()[m_Display] <= 0)
    {
        DisplayUsers().erase(m_Display);
        eglTerminate(m_Display);
    }
    m_Display = m_Context = m_Surface = nullptr;
    m_Framebuffer = 0;
    m_ShownFramebuffer = 0;
    m_ColorRenderbuffer = 0;
    m_API = m_Width = m_Height = 0;
}

void GLContextEGL::ReleaseOtherAPI()
{
    if (gCurrent == nullptr || gCurrent == this || gCurrent->m_GLX.IsCreated() == m_GLX.IsCreated())
        return;
    ReleaseCurrent();
}

void GLContextEGL::ReleaseCurrent()
{
    if (gCurrent->m_GLX.IsCreated())
        gCurrent->m_GLX.ReleaseCurrent();
    else
        eglMakeCurrent(gCurrent->m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    gCurrent = nullptr;
}

bool GLContextEGL::MakeCurrent()
{
    ReleaseOtherAPI();
    if (m_GLX.IsCreated())
    {
        if (!m_GLX.MakeCurrent())
            return false;
        gCurrent = this;
        return true;
    }
    if (m_Context == nullptr)
        return false;
    if (!eglMakeCurrent(m_Display, m_Surface, m_Surface, m_Context))
    {
        ErrorStringMsg("GL context: eglMakeCurrent failed (0x%x)", eglGetError());
        return false;
    }
    gCurrent = this;
    return true;
}

GLContextEGL* GLContextEGL::GetCurrent()
{
    return gCurrent;
}

void GLContextEGL::SetCurrent(GLContextEGL* context)
{
    if (context == gCurrent)
        return;
    if (context != nullptr)
    {
        context->MakeCurrent();
        return;
    }
    ReleaseCurrent();
}

bool GLContextEGL::Resize(int width, int height)
{
    if (m_GLX.IsCreated())
    {
        m_GLX.GetSize(m_Width, m_Height);
        return true;
    }
    if (m_Context == nullptr)
        return false;
    if (m_Surface != nullptr)
    {
        EGLint w = 0, h = 0;
        eglQuerySurface(m_Display, m_Surface, EGL_WIDTH, &w);
        eglQuerySurface(m_Display, m_Surface, EGL_HEIGHT, &h);
        m_Width = w;
        m_Height = h;
        return true;
    }
    if (width <= 0 || height <= 0)
        return false;
    if (width == m_Width && height == m_Height)
        return true;
    GLContextEGL* previous = gCurrent;
    if (!MakeCurrent())
        return false;
    m_Width = width;
    m_Height = height;
    GLint framebuffer = 0, renderbuffer = 0;
    gGL.GetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    gGL.GetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
    const bool complete = AllocateSystemFramebuffer();
    gGL.BindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
    gGL.BindRenderbuffer(GL_RENDERBUFFER, GLuint(renderbuffer));
    if (previous != nullptr)
        SetCurrent(previous);
    return complete;
}

void GLContextEGL::Present()
{
    if (m_GLX.IsCreated())
        m_GLX.SwapBuffers();
    else if (m_Surface != nullptr)
        eglSwapBuffers(m_Display, m_Surface);
    else if (m_Context != nullptr)
    {
        // Headless there is no swap to pace the frames: a flush alone lets a
        // threaded rasteriser queue frame after frame behind the next one,
        // each holding its binned draws. The present waits for the frame.
        gGL.Finish();
    }
}
