#pragma once

// The drawable layer of a GL view: it gives the view's pixels their storage
// and shows a finished frame. On a window the storage is the window's own
// back buffer and presenting it swaps; another framebuffer presented on a
// window is copied into the window's first. Headless the storage is an
// ordinary renderbuffer of the view's size, and presenting tells the context
// which framebuffer holds the frame the screen shows and flushes it.

class GLContextEGL;
class ShellView;

class GLLayer
{
public:
    explicit GLLayer(const ShellView* view) : m_View(view) {}

    const ShellView* GetView() const { return m_View; }
    // The view's bounds in points, and its pixels per point.
    float GetBoundsWidth() const;
    float GetBoundsHeight() const;
    float GetContentScale() const;

    bool IsOpaque() const { return m_Opaque; }
    void SetOpaque(bool opaque) { m_Opaque = opaque; }
    // The drawable's properties: whether its contents survive a present,
    // and RGBA8 (else RGB565) colour.
    void SetDrawableProperties(bool retainedBacking, bool rgba8)
    {
        m_RetainedBacking = retainedBacking;
        m_RGBA8 = rgba8;
    }
    bool IsRetainedBacking() const { return m_RetainedBacking; }
    bool IsRGBA8() const { return m_RGBA8; }

    // Storage of the view's pixel size and the drawable's colour format for
    // the renderbuffer bound in the current context; the headless drawable
    // of the context follows the size. False when the view is empty.
    bool RenderbufferStorage(GLContextEGL& context);
    // On a window: the window's back buffer is the storage, of the view's
    // pixel size; no GL call. False when the view is empty.
    bool UseWindowStorage(GLContextEGL& context);
    int GetStorageWidth() const { return m_StorageWidth; }
    int GetStorageHeight() const { return m_StorageHeight; }

    // On a window: shows the window's framebuffer; any other framebuffer's
    // colour attachment 0 is first copied into it, restoring the framebuffer
    // bindings. Headless: makes the framebuffer the one the screen shows.
    bool PresentFramebuffer(GLContextEGL& context, unsigned framebuffer);

private:
    bool StorageSize(int& width, int& height) const;

    const ShellView* m_View;
    bool m_Opaque = false;
    bool m_RetainedBacking = false;
    bool m_RGBA8 = true;
    int m_StorageWidth = 0;
    int m_StorageHeight = 0;
};
