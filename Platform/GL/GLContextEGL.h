#pragma once

#include "Platform/GL/GLXWindowContext.h"

// The platform GL context. Headless it is an EGL context without any
// surface, drawing into a framebuffer object of its own (RGBA8 colour, no
// depth or stencil, as a window) that stands for the screen; on a window
// it draws into the window's own framebuffer, through GLX's ES profile
// where the server and driver have it (Mesa's software path then presents
// through shared memory), else through an EGL window surface. Either way it
// is an OpenGL ES context. The driver may hand out a newer API than the one
// asked for: the API asked for is what the device behaves as.
class GLContextEGL
{
public:
    GLContextEGL() = default;
    ~GLContextEGL() { Destroy(); }
    GLContextEGL(const GLContextEGL&) = delete;
    GLContextEGL& operator=(const GLContextEGL&) = delete;

    // api is 2 or 3. False, with the reason logged, when EGL refuses. A
    // share context (of the same kind, created) gives the new context the
    // same textures, buffers and renderbuffers.
    bool CreateHeadless(int api, int width, int height, const GLContextEGL* share = nullptr);
    // On an X11 window: the display connection and the window ID. A share
    // context made through EGL makes this one through EGL too.
    bool CreateForX11Window(int api, void* x11Display, unsigned long x11Window, const GLContextEGL* share = nullptr);
    void Destroy();

    // Loading the driver behind the headless display (Mesa with LLVM: tens
    // of milliseconds of the start) begins on a thread, beside start-up work
    // that needs no graphics; the first headless context waits for it and
    // reports any failure itself. Worth it only with a second processor.
    static void StartOpeningHeadlessDisplay();
    // Waits until a display opened ahead is ready (nothing when none is
    // opening); a process that ends early calls it before exit.
    static void FinishOpeningHeadlessDisplay();

    bool IsCreated() const { return m_Context != nullptr || m_GLX.IsCreated(); }
    bool MakeCurrent();
    // The context made current last through MakeCurrent (or SetCurrent),
    // or null.
    static GLContextEGL* GetCurrent();
    // Makes the context current, or releases the current one for null.
    static void SetCurrent(GLContextEGL* context);
    // Shows the finished frame on the window; headless it waits until the
    // frame's work is done.
    void Present();
    // Headless: gives the screen framebuffer a new size (its contents are
    // lost). On a window: reads the window's size again.
    bool Resize(int width, int height);
    // The framebuffer a finished frame is copied into before Present on a
    // window (0, the window's); headless the screen framebuffer.
    unsigned GetDrawableFramebuffer() const { return m_Framebuffer; }

    int GetRequestedAPI() const { return m_API; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    bool IsHeadless() const { return m_Surface == nullptr && !m_GLX.IsCreated(); }
    // On a window, whether it was made through GLX.
    bool IsGLX() const { return m_GLX.IsCreated(); }
    // The framebuffer that stands for the screen: the context's own object
    // when headless, else 0 (the window's).
    unsigned GetSystemFramebuffer() const { return m_Framebuffer; }
    // Headless: the screen framebuffer's colour renderbuffer (the context
    // owns it); 0 on a window.
    unsigned GetSystemColorRenderbuffer() const { return m_ColorRenderbuffer; }
    // Headless nobody sees the screen, so a finished frame is not copied
    // anywhere: presenting notes the framebuffer that holds it, and reading
    // what the screen shows reads that one.
    void ShowFramebuffer(unsigned framebuffer) { m_ShownFramebuffer = framebuffer; }
    // What the screen shows: the window's framebuffer (0), or headless the
    // framebuffer presented last (the screen framebuffer before any).
    unsigned GetShownFramebuffer() const
    {
        return IsHeadless() && m_ShownFramebuffer != 0 ? m_ShownFramebuffer : m_Framebuffer;
    }

private:
    bool OpenDisplayFor(int platform, void* nativeDisplay);
    bool CreateContext(int api, void* config, const GLContextEGL* share);
    bool CreateSystemFramebuffer();
    bool AllocateSystemFramebuffer();
    bool CreateThroughGLX(int api, void* x11Display, unsigned long x11Window, const GLContextEGL* share);
    // A thread has one current context of one API: the other API's is
    // released before this one becomes current.
    void ReleaseOtherAPI();
    // Leaves the current context (of either API) current to no one.
    static void ReleaseCurrent();
    bool CreateThroughEGL(int api, void* x11Display, unsigned long x11Window, const GLContextEGL* share);

    void* m_Display = nullptr;
    void* m_Context = nullptr;
    void* m_Surface = nullptr;
    int m_API = 0;
    int m_Width = 0;
    int m_Height = 0;
    unsigned m_Framebuffer = 0;
    unsigned m_ShownFramebuffer = 0;
    unsigned m_ColorRenderbuffer = 0;
    GLXWindowContext m_GLX;
};

// Makes a context current for a scope (nothing for null or the one already
// current); the context current before comes back at its end.
class GLContextScope
{
public:
    explicit GLContextScope(GLContextEGL* context) : m_Previous(GLContextEGL::GetCurrent())
    {
        if (context != nullptr && context != m_Previous)
            context->MakeCurrent();
    }
    ~GLContextScope() { GLContextEGL::SetCurrent(m_Previous); }
    GLContextScope(const GLContextScope&) = delete;
    GLContextScope& operator=(const GLContextScope&) = delete;

private:
    GLContextEGL* m_Previous;
};
