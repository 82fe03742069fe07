/*
 * Turns the view's bounds and scale into a pixel size, gives the drawable storage of that size,
 * and brings a finished frame to the screen. One of the two storage methods must succeed before a
 * present, because it records the size that PresentFramebuffer checks and copies from. The GL
 * calls here go to the current context, so the caller makes the passed one current first.
 */
#include "Platform/GL/GLLayer.h"

#include <cmath>

#include "Platform/GL/GLContextEGL.h"
#include "Platform/Shell/ShellView.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"

float GLLayer::GetBoundsWidth() const
{
    return m_View != nullptr ? m_View->GetBoundsWidth() : 0.0f;
}

float GLLayer::GetBoundsHeight() const
{
    return m_View != nullptr ? m_View->GetBoundsHeight() : 0.0f;
}

float GLLayer::GetContentScale() const
{
    return m_View != nullptr ? m_View->GetContentScale() : 1.0f;
}

bool GLLayer::StorageSize(int& width, int& height) const
{
    // Points are rounded before scaling, and the product again: 100.4 points at scale 1.5 become
    // 100, then 150 pixels, not 151.
    width = int(std::lround(std::round(GetBoundsWidth()) * GetContentScale()));
    height = int(std::lround(std::round(GetBoundsHeight()) * GetContentScale()));
    if (width <= 0 || height <= 0)
    {
        ErrorStringMsg("GL layer: a drawable of %dx%d pixels is empty", width, height);
        return false;
    }
    return true;
}

bool GLLayer::UseWindowStorage(GLContextEGL& context)
{
    int width = 0, height = 0;
    if (!StorageSize(width, height))
        return false;
    m_StorageWidth = width;
    m_StorageHeight = height;
    // On a window Resize ignores these arguments and reads the window's real size, which may
    // differ from the size recorded above.
    context.Resize(width, height);
    return true;
}

bool GLLayer::RenderbufferStorage(GLContextEGL& context)
{
    int width = 0, height = 0;
    if (!StorageSize(width, height))
        return false;
    gGL.RenderbufferStorage(GL_RENDERBUFFER, m_RGBA8 ? GL_RGBA8_OES : GL_RGB565, width, height);
    m_StorageWidth = width;
    m_StorageHeight = height;
    // Resize puts the caller's renderbuffer binding back after reallocating the screen's own.
    if (context.IsHeadless())
        context.Resize(width, height);
    return true;
}

bool GLLayer::PresentFramebuffer(GLContextEGL& context, unsigned framebuffer)
{
    if (m_StorageWidth <= 0 || m_StorageHeight <= 0)
        return false;
    // Headless the frame stays where it was drawn, with no copy; it is
    // flushed, so that the rasteriser runs the frame's queued work now
    // instead of piling it up behind later frames.
    if (context.IsHeadless())
    {
        context.ShowFramebuffer(framebuffer);
        context.Present();
        return true;
    }
    // The window's own back buffer: shown as it is.
    if (framebuffer == context.GetDrawableFramebuffer())
    {
        context.Present();
        return true;
    }
    // A window may have been resized since the last frame.
    context.Resize(m_StorageWidth, m_StorageHeight);
    GLint read = 0, draw = 0;
    gGL.GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    gGL.GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    // The scissor test would clip the blit to the frame's last scissor rectangle.
    GLint scissor = 0;
    gGL.GetIntegerv(GL_SCISSOR_TEST, &scissor);
    if (scissor)
        gGL.Disable(GL_SCISSOR_TEST);
    gGL.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    gGL.BindFramebuffer(GL_DRAW_FRAMEBUFFER, context.GetDrawableFramebuffer());
    // Equal sizes copy pixel for pixel; otherwise the frame is stretched to the window with linear
    // filtering.
    const bool sameSize = context.GetWidth() == m_StorageWidth && context.GetHeight() == m_StorageHeight;
    gGL.BlitFramebuffer(0, 0, m_StorageWidth, m_StorageHeight, 0, 0, context.GetWidth(), context.GetHeight(),
                        GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    gGL.BindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
    gGL.BindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(draw));
    if (scissor)
        gGL.Enable(GL_SCISSOR_TEST);
    context.Present();
    return true;
}
