#pragma once

// The abstract base of the legacy screen-space GUI elements, drawn on top of
// the picture of every camera with a GUI layer. An element joins the GUI
// layers' registry while it is enabled and active.

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Objects/Behaviour.h"

class GUIElement : public Behaviour
{
    DECLARE_OBJECT_CLASS(GUIElement, Behaviour)

public:
    GUIElement(MemoryLabel label, ObjectCreationMode mode);

    void Enlist() override;
    void Delist() override;

    // cameraRect: the camera's pixel rectangle.
    virtual void RenderGUIElement(const Rectf& cameraRect) = 0;
    virtual Rectf GetScreenRect(const Rectf& cameraRect) = 0;
    // x <= p.x < x + width and y <= p.y < y + height of the screen rectangle.
    bool HitTest(const Vector2f& screenPoint, const Rectf& cameraRect);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~GUIElement() override {}
};
