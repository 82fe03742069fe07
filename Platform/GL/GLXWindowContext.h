#pragma once

// An OpenGL ES context on an X11 window made through GLX's ES profile. On
// Mesa's software path GLX presents a finished frame through the X server's
// shared memory, where EGL on X11 sends every frame's pixels through the X
// socket; the context is the same kind of ES context either way. Kept apart
// from the EGL context so that no desktop GL header meets the GLES ones.
class GLXWindowContext
{
public:
    GLXWindowContext() = default;
    ~GLXWindowContext() { Destroy(); }
    GLXWindowContext(const GLXWindowContext&) = delete;
    GLXWindowContext& operator=(const GLXWindowContext&) = delete;

    // api is 2 or 3. The configuration is the one of the window's own
    // visual, with depth and stencil when one of that visual has them. A
    // share context (created) gives the new context its objects. False,
    // with the reason logged, when the server or driver has no ES profile
    // or refuses the context.
    bool Create(int api, void* x11Display, unsigned long x11Window, const GLXWindowContext* share = nullptr);
    void Destroy();

    bool IsCreated() const { return m_Context != nullptr; }
    bool MakeCurrent() const;
    // Releases whatever context is current on this context's display.
    void ReleaseCurrent() const;
    bool IsCurrent() const;
    void SwapBuffers() const;
    // The window's size in pixels now.
    void GetSize(int& width, int& height) const;

    static void* GetProcAddress(const char* name);

private:
    void* m_Display = nullptr;
    void* m_Context = nullptr;
    unsigned long m_Window = 0;
};
