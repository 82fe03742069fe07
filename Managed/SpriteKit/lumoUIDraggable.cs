using System;
using ArdynEngine;

// Follows the finger that presses its item, keeping where on the object the
// finger took hold, until the touch is released or the control disabled.
public class lumoUIDraggable : lumoUIItemControl
{
    [NonSerialized] Vector3 grabOffset;
    [NonSerialized] bool isDragging;

    public bool IsDragging { get { return isDragging; } }

    void OnEnable()
    {
        if (uiItem == null)
            return;
        uiItem.Pressed += BeginDrag;
        uiItem.Released += EndDrag;
    }

    void OnDisable()
    {
        if (uiItem != null)
        {
            uiItem.Pressed -= BeginDrag;
            uiItem.Released -= EndDrag;
        }
        lumoUIManager manager = lumoUIManager.ExistingInstance;
        if (isDragging && manager != null)
            manager.InputUpdated -= Follow;
        isDragging = false;
    }

    // The touch on this object's plane, plus the grab offset.
    Vector3 TouchWorldPosition()
    {
        Vector3 own = transform.position;
        return lumoUIManager.Instance.ScreenPointOnPlane(gameObject, uiItem.Touch.position, own.z, own) + grabOffset;
    }

    void BeginDrag()
    {
        if (!isDragging)
            lumoUIManager.Instance.InputUpdated += Follow;
        isDragging = true;
        grabOffset = new Vector3(0f, 0f, 0f);
        grabOffset = transform.position - TouchWorldPosition();
    }

    void Follow()
    {
        transform.position = TouchWorldPosition();
    }

    void EndDrag()
    {
        if (!isDragging)
            return;
        lumoUIManager.Instance.InputUpdated -= Follow;
        isDragging = false;
    }
}
