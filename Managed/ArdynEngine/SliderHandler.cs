using System;

namespace ArdynEngine
{
// The drag state of one slider control, kept by the GUI under its control ID.
internal class SliderState
{
    public float dragStartPos;
    public float dragStartValue;
    public bool isDragging;
}

// The device's local date and time as the GUI reads it; one function, so
// the GUI's timing can be driven from outside.
internal static class GUIClock
{
    internal static Func<DateTime> s_Now = () => DateTime.Now;

    public static DateTime now { get { return s_Now(); } }
}

// Carries out one slider or scroll bar for one event: draws it on repaint,
// grabs the mouse on a press, drags the thumb and pages while the trough is
// held. Process gives the control's new value.
public struct SliderHandler
{
    const float kPageStep = 0.9f;
    const float kMinimumThumbHit = 12f;

    readonly Rect position;
    readonly float currentValue;
    readonly float size;
    readonly float start;
    readonly float end;
    readonly GUIStyle slider;
    readonly GUIStyle thumb;
    readonly bool horiz;
    readonly int id;

    public SliderHandler(Rect position, float currentValue, float size, float start, float end, GUIStyle slider,
                         GUIStyle thumb, bool horiz, int id)
    {
        this.position = position;
        this.currentValue = currentValue;
        this.size = size;
        this.start = start;
        this.end = end;
        this.slider = slider;
        this.thumb = thumb;
        this.horiz = horiz;
        this.id = id;
    }

    public float Process()
    {
        if (slider == null || thumb == null)
            return currentValue;
        switch (CurrentEvent().GetTypeForControl(id))
        {
            case EventType.MouseDown:
                return OnMouseDown();
            case EventType.MouseDrag:
                return OnMouseDrag();
            case EventType.MouseUp:
                return OnMouseUp();
            case EventType.Repaint:
                return OnRepaint();
        }
        return currentValue;
    }

    float OnMouseDown()
    {
        if (!position.Contains(CurrentEvent().mousePosition) || IsEmptySlider())
            return currentValue;
        GUI.scrollTroughSide = 0;
        GUIUtility.hotControl = id;
        CurrentEvent().Use();
        if (ThumbSelectionRect().Contains(CurrentEvent().mousePosition))
        {
            StartDraggingWithValue(ClampedCurrentValue());
            return currentValue;
        }
        GUI.changed = true;
        if (SupportsPageMovements())
        {
            SliderState().isDragging = false;
            GUI.nextScrollStepTime = GUIClock.now.AddMilliseconds(250);
            GUI.scrollTroughSide = CurrentScrollTroughSide();
            return PageMovementValue();
        }
        float value = ValueForCurrentMousePosition();
        StartDraggingWithValue(value);
        return Clamp(value);
    }

    float OnMouseDrag()
    {
        if (GUIUtility.hotControl != id)
            return currentValue;
        SliderState state = SliderState();
        if (!state.isDragging)
            return currentValue;
        GUI.changed = true;
        CurrentEvent().Use();
        float moved = MousePosition() - state.dragStartPos;
        return Clamp(state.dragStartValue + moved / ValuesPerPixel());
    }

    float OnMouseUp()
    {
        if (GUIUtility.hotControl == id)
        {
            CurrentEvent().Use();
            GUIUtility.hotControl = 0;
        }
        return currentValue;
    }

    float OnRepaint()
    {
        slider.Draw(position, GUIContent.none, id);
        thumb.Draw(ThumbRect(), GUIContent.none, id);
        if (GUIUtility.hotControl != id || !position.Contains(CurrentEvent().mousePosition) || IsEmptySlider())
            return currentValue;
        if (ThumbRect().Contains(CurrentEvent().mousePosition))
        {
            if (GUI.scrollTroughSide != 0)
                GUIUtility.hotControl = 0;
            return currentValue;
        }
        GUI.InternalRepaintEditorWindow();
        if (GUIClock.now < GUI.nextScrollStepTime)
            return currentValue;
        if (CurrentScrollTroughSide() != GUI.scrollTroughSide)
            return currentValue;
        GUI.nextScrollStepTime = GUIClock.now.AddMilliseconds(30);
        if (SupportsPageMovements())
        {
            SliderState().isDragging = false;
            GUI.changed = true;
            return PageMovementValue();
        }
        return ClampedCurrentValue();
    }

    float PageMovementValue()
    {
        float value = currentValue;
        int direction = end >= start ? 1 : -1;
        if (MousePosition() > PageUpMovementBound())
            value += size * direction * kPageStep;
        else
            value -= size * direction * kPageStep;
        return Clamp(value);
    }

    float PageUpMovementBound()
    {
        Rect thumbRect = ThumbRect();
        return horiz ? thumbRect.xMax - position.x : thumbRect.yMax - position.y;
    }

    Event CurrentEvent()
    {
        return Event.current;
    }

    float ValueForCurrentMousePosition()
    {
        Rect thumbRect = ThumbRect();
        float half = (horiz ? thumbRect.width : thumbRect.height) * 0.5f;
        return (MousePosition() - half) / ValuesPerPixel() + start - size * 0.5f;
    }

    float Clamp(float value)
    {
        return Mathf.Clamp(value, MinValue(), MaxValue());
    }

    Rect ThumbSelectionRect()
    {
        Rect rect = ThumbRect();
        if (rect.width < kMinimumThumbHit)
        {
            rect.x -= (kMinimumThumbHit - rect.width) / 2f;
            rect.width = kMinimumThumbHit;
        }
        if (rect.height < kMinimumThumbHit)
        {
            rect.y -= (kMinimumThumbHit - rect.height) / 2f;
            rect.height = kMinimumThumbHit;
        }
        return rect;
    }

    void StartDraggingWithValue(float dragStartValue)
    {
        SliderState state = SliderState();
        state.dragStartPos = MousePosition();
        state.dragStartValue = dragStartValue;
        state.isDragging = true;
    }

    SliderState SliderState()
    {
        return (SliderState)GUIUtility.GetStateObject(typeof(SliderState), id);
    }

    Rect ThumbRect()
    {
        return horiz ? HorizontalThumbRect() : VerticalThumbRect();
    }

    Rect VerticalThumbRect()
    {
        float k = ValuesPerPixel();
        RectOffset pad = slider.padding;
        if (start < end)
            return new Rect(position.x + pad.left, (ClampedCurrentValue() - start) * k + position.y + pad.top,
                            position.width - pad.horizontal, size * k + ThumbSize());
        return new Rect(position.x + pad.left, (ClampedCurrentValue() + size - start) * k + position.y + pad.top,
                        position.width - pad.horizontal, size * -k + ThumbSize());
    }

    Rect HorizontalThumbRect()
    {
        float k = ValuesPerPixel();
        RectOffset pad = slider.padding;
        if (start < end)
            return new Rect((ClampedCurrentValue() - start) * k + position.x + pad.left, position.y + pad.top,
                            size * k + ThumbSize(), position.height - pad.vertical);
        return new Rect((ClampedCurrentValue() + size - start) * k + position.x + pad.left, position.y,
                        size * -k + ThumbSize(), position.height);
    }

    float ClampedCurrentValue()
    {
        return Clamp(currentValue);
    }

    float MousePosition()
    {
        return horiz ? CurrentEvent().mousePosition.x - position.x : CurrentEvent().mousePosition.y - position.y;
    }

    float ValuesPerPixel()
    {
        if (horiz)
            return (position.width - slider.padding.horizontal - ThumbSize()) / (end - start);
        return (position.height - slider.padding.vertical - ThumbSize()) / (end - start);
    }

    float ThumbSize()
    {
        if (horiz)
            return thumb.fixedWidth != 0 ? thumb.fixedWidth : thumb.padding.horizontal;
        return thumb.fixedHeight != 0 ? thumb.fixedHeight : thumb.padding.vertical;
    }

    float MaxValue()
    {
        return Mathf.Max(start, end) - size;
    }

    float MinValue()
    {
        return Mathf.Min(start, end);
    }

    int CurrentScrollTroughSide()
    {
        float mouse = horiz ? CurrentEvent().mousePosition.x : CurrentEvent().mousePosition.y;
        float thumbStart = horiz ? ThumbRect().x : ThumbRect().y;
        return mouse > thumbStart ? 1 : -1;
    }

    bool IsEmptySlider()
    {
        return start == end;
    }

    bool SupportsPageMovements()
    {
        return size != 0 && GUI.usePageScrollbars;
    }
}
}
