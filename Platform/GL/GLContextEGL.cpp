#include "Platform/GL/GLContextEGL.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GpuCaps.h"

namespace
{
void* LookUpGLProc(const char* name)
{
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

EGLDisplay OpenDisplay(EGLenum platform, void* nativeDisplay)
{
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr)
        return EGL_NO_DISPLAY;
    EGLDisplay display = getPlatformDisplay(platform, nativeDisplay, nullptr);
    if (display == EGL_NO_DISPLAY)
        return EGL_NO_DISPLAY;
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor))
        return EGL_NO_DISPLAY;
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
                                 24,
                                 EGL_STENCIL_SIZE,
                                 8,
                                 EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, attributes, &config, 1, &count) || count < 1)
        return nullptr;
    return config;
}
} // namespace

bool GLContextEGL::CreateContext(int api, void* config)
{
    if (api != 2 && api != 3)
    {
        ErrorStringMsg("GL context: API version %d is not OpenGL ES 2 or 3", api);
        return false;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API))
        return false;
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, api, EGL_NONE};
    m_Context = eglCreateContext(m_Display, config != nullptr ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT,
                                 attributes);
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

bool GLContextEGL::CreateHeadless(int api, int width, int height)
{
    Destroy();
    if (width <= 0 || height <= 0)
    {
        ErrorStringMsg("GL context: a headless screen of %dx%d pixels is empty", width, height);
        return false;
    }
    m_Display = OpenDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY);
    if (m_Display == EGL_NO_DISPLAY)
    {
        m_Display = nullptr;
        ErrorString("GL context: no surfaceless EGL display");
        return false;
    }
    m_Width = width;
    m_Height = height;
    if (!CreateContext(api, ChooseConfig(m_Display, api, EGL_PBUFFER_BIT)) || !CreateSystemFramebuffer())
    {
        Destroy();
        return false;
    }
    return true;
}

bool GLContextEGL::CreateForX11Window(int api, void* x11Display, unsigned long x11Window)
{
    Destroy();
    m_Display = OpenDisplay(EGL_PLATFORM_X11_KHR, x11Display);
    if (m_Display == EGL_NO_DISPLAY)
    {
        m_Display = nullptr;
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
    if (!CreateContext(api, config))
    {
        Destroy();
        return false;
    }
    return true;
}

bool GLContextEGL::CreateSystemFramebuffer()
{
    gGL.GenFramebuffers(1, &m_Framebuffer);
    gGL.BindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    gGL.GenRenderbuffers(2, m_Renderbuffers);
    gGL.BindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffers[0]);
    gGL.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, m_Width, m_Height);
    gGL.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Renderbuffers[0]);
    gGL.BindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffers[1]);
    gGL.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, m_Width, m_Height);
    gGL.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_Renderbuffers[1]);
    gGL.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_Renderbuffers[1]);
    const GLenum status = gGL.CheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
    {
        ErrorStringMsg("GL context: the screen framebuffer is incomplete (0x%x)", status);
        return false;
    }
    gGL.Viewport(0, 0, m_Width, m_Height);
    return true;
}

void GLContextEGL::Destroy()
{
    if (m_Display == nullptr)
        return;
    if (m_Context != nullptr && eglGetCurrentContext() == m_Context && m_Framebuffer != 0)
    {
        gGL.DeleteFramebuffers(1, &m_Framebuffer);
        gGL.DeleteRenderbuffers(2, m_Renderbuffers);
    }
    eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_Surface != nullptr)
        eglDestroySurface(m_Display, m_Surface);
    if (m_Context != nullptr)
        eglDestroyContext(m_Display, m_Context);
    eglTerminate(m_Display);
    m_Display = m_Context = m_Surface = nullptr;
    m_Framebuffer = 0;
    m_Renderbuffers[0] = m_Renderbuffers[1] = 0;
    m_API = m_Width = m_Height = 0;
}

bool GLContextEGL::MakeCurrent()
{
    if (m_Context == nullptr)
        return false;
    if (!eglMakeCurrent(m_Display, m_Surface, m_Surface, m_Context))
    {
        ErrorStringMsg("GL context: eglMakeCurrent failed (0x%x)", eglGetError());
        return false;
    }
    return true;
}

void GLContextEGL::Present()
{
    if (m_Surface != nullptr)
        eglSwapBuffers(m_Display, m_Surface);
    else if (m_Context != nullptr)
        gGL.Flush();
}
