#pragma once

// The drawable layer of a GL view: it gives a renderbuffer the storage of
// the view's pixels and shows a finished frame. There is no compositor
// here, so the storage is an ordinary renderbuffer of the view's size, and
// presenting on a window copies the framebuffer that holds it into the
// window's framebuffer and swaps; headless it only tells the context which
// framebuffer holds the frame the screen shows.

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
    int GetStorageWidth() const { return m_StorageWidth; }
    int GetStorageHeight() const { return m_StorageHeight; }

    // On a window: copies colour attachment 0 of the framebuffer into the
    // window's framebuffer and shows it, restoring the framebuffer bindings.
    // Headless: makes the framebuffer the one the screen shows; no GL call.
    bool PresentFramebuffer(GLContextEGL& context, unsigned framebuffer);

private:
    const ShellView* m_View;
    bool m_Opaque = false;
    bool m_RetainedBacking = false;
    bool m_RGBA8 = true;
    int m_StorageWidth = 0;
    int m_StorageHeight = 0;
};
