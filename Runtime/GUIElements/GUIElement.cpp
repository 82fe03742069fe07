/*
 * Queues an element's entry to and exit from the GUI registry by instance ID, and tests points
 * against the rectangle that the concrete element reports.
 */
#include "Runtime/GUIElements/GUIElement.h"

#include "Runtime/GUIElements/GUILayer.h"
#include "Runtime/Objects/ImplementObjectClass.h"

GUIElement::GUIElement(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
}

template <class TransferFunction> void GUIElement::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_ABSTRACT_OBJECT_CLASS(GUIElement)

void GUIElement::Enlist()
{
    // While there is no manager the change is dropped, not kept for later.
    if (GUIElementManager* manager = GetGUIElementManager())
        manager->QueueChange(true, GetInstanceID());
}

void GUIElement::Delist()
{
    if (GUIElementManager* manager = GetGUIElementManager())
        manager->QueueChange(false, GetInstanceID());
}

bool GUIElement::HitTest(const Vector2f& p, const Rectf& cameraRect)
{
    const Rectf r = GetScreenRect(cameraRect);
    // Half-open edges give a point on the border of two adjoining rectangles to just one of them;
    // an empty rectangle holds no point.
    return r.x <= p.x && p.x < r.x + r.width && r.y <= p.y && p.y < r.y + r.height;
}
