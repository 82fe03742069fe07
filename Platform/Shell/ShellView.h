#pragma once

// A rectangle of a window that receives touches. Its bounds are in points;
// the content scale says how many pixels a point has.

#include "Platform/Shell/ShellTouch.h"

// What a view's owner implements to hear its touches. Each call carries the
// touches that changed and every touch currently on the screen.
class ShellTouchResponder
{
public:
    virtual ~ShellTouchResponder() = default;
    virtual void touchesBegan(const ShellTouchSet& touches, const ShellTouchSet& allTouches) = 0;
    virtual void touchesMoved(const ShellTouchSet& touches, const ShellTouchSet& allTouches) = 0;
    virtual void touchesEnded(const ShellTouchSet& touches, const ShellTouchSet& allTouches) = 0;
    virtual void touchesCancelled(const ShellTouchSet& touches, const ShellTouchSet& allTouches) = 0;
};

class ShellView
{
public:
    ShellView(float width, float height, float contentScale = 1.0f)
        : m_Width(width), m_Height(height), m_ContentScale(contentScale)
    {
    }

    float GetBoundsWidth() const { return m_Width; }
    float GetBoundsHeight() const { return m_Height; }
    void SetBounds(float width, float height)
    {
        m_Width = width;
        m_Height = height;
    }
    float GetContentScale() const { return m_ContentScale; }
    void SetContentScale(float scale) { m_ContentScale = scale; }

    // How the view's content is turned in its window: the linear part
    // (a, b, c, d) of an affine transform, the identity unless a forced
    // orientation turned it.
    struct Transform
    {
        float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    };
    const Transform& GetTransform() const { return m_Transform; }
    void SetTransform(const Transform& transform) { m_Transform = transform; }

    bool IsMultipleTouchEnabled() const { return m_MultipleTouchEnabled; }
    void SetMultipleTouchEnabled(bool enabled) { m_MultipleTouchEnabled = enabled; }

    ShellTouchResponder* GetResponder() const { return m_Responder; }
    void SetResponder(ShellTouchResponder* responder) { m_Responder = responder; }

private:
    float m_Width;
    float m_Height;
    float m_ContentScale;
    Transform m_Transform;
    bool m_MultipleTouchEnabled = true;
    ShellTouchResponder* m_Responder = nullptr;
};
