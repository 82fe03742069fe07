using System;
using System.Runtime.CompilerServices;

namespace ArdynEngine
{
public enum EventType
{
    MouseDown = 0,
    MouseUp = 1,
    MouseMove = 2,
    MouseDrag = 3,
    KeyDown = 4,
    KeyUp = 5,
    ScrollWheel = 6,
    Repaint = 7,
    Layout = 8,
    DragUpdated = 9,
    DragPerform = 10,
    Ignore = 11,
    Used = 12,
}

// An input or GUI event held by a native record. An event made by either of
// the public constructors owns its record and frees it when finalised; one
// made over an engine record only refers to it.
public sealed class Event
{
    IntPtr m_Ptr;
    static Event s_Current;
    static Event s_MasterEvent;

    public Event()
    {
        Init();
    }

    public Event(Event other)
    {
        if (other == null)
            throw new ArgumentException("Event to copy from is null.");
        InitCopy(other);
    }

    Event(IntPtr pointer)
    {
        InitPtr(pointer);
    }

    ~Event()
    {
        Cleanup();
    }

    public static Event current
    {
        get { return s_Current; }
        set
        {
            s_Current = value != null ? value : s_MasterEvent;
            Internal_SetNativeEvent(s_Current != null ? s_Current.m_Ptr : IntPtr.Zero);
        }
    }

    // The engine makes its one master event the current event.
    static void Internal_MakeMasterEventCurrent()
    {
        if (s_MasterEvent == null)
            s_MasterEvent = new Event();
        s_Current = s_MasterEvent;
        Internal_SetNativeEvent(s_MasterEvent.m_Ptr);
    }

    // The stored type; type reads it as the GUI lets controls see it.
    public extern EventType rawType { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    public extern EventType type { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern EventType GetTypeForControl(int controlID);

    public Vector2 mousePosition
    {
        get { Vector2 value; Internal_GetMousePosition(out value); return value; }
        set { INTERNAL_CALL_Internal_SetMousePosition(this, ref value); }
    }

    public Vector2 delta
    {
        get { Vector2 value; Internal_GetMouseDelta(out value); return value; }
        set { INTERNAL_CALL_Internal_SetMouseDelta(this, ref value); }
    }

    public extern int button { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    public extern int modifiers { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    public extern float pressure { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    public extern int clickCount { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    public extern char character { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    public extern string commandName { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

    public extern KeyCode keyCode { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void Use();

    // Takes the oldest queued input event into outEvent; false when there is none.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern bool PopEvent(Event outEvent);

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Init();
    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Cleanup();
    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void InitCopy(Event other);
    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void InitPtr(IntPtr pointer);
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_Internal_SetMousePosition(Event self, ref Vector2 value);
    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Internal_GetMousePosition(out Vector2 value);
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_Internal_SetMouseDelta(Event self, ref Vector2 value);
    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Internal_GetMouseDelta(out Vector2 value);
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_SetNativeEvent(IntPtr pointer);
}
}
