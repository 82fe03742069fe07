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
    ValidateCommand = 13,
    ExecuteCommand = 14,
    DragExited = 15,
}

[Flags]
public enum EventModifiers
{
    None = 0,
    Shift = 1,
    Control = 2,
    Alt = 4,
    Command = 8,
    Numeric = 16,
    CapsLock = 32,
    FunctionKey = 64,
}

// Thrown by GUI code to leave the rest of an event pass; the GUI catches it.
public sealed class ExitGUIException : Exception
{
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
    public extern EventModifiers modifiers { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    public extern float pressure { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    public extern int clickCount { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    public extern char character { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    public extern string commandName { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

    public extern KeyCode keyCode { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

    // There are no mouse rays on this platform.
    public Ray mouseRay
    {
        get { return new Ray(new Vector3(0, 1, 0), new Vector3(0, 1, 0)); }
        set { }
    }

    bool GetModifier(EventModifiers flag) { return (modifiers & flag) != 0; }
    void SetModifier(EventModifiers flag, bool on)
    {
        if (on)
            modifiers |= flag;
        else
            modifiers &= ~flag;
    }

    public bool shift { get { return GetModifier(EventModifiers.Shift); } set { SetModifier(EventModifiers.Shift, value); } }
    public bool control { get { return GetModifier(EventModifiers.Control); } set { SetModifier(EventModifiers.Control, value); } }
    public bool alt { get { return GetModifier(EventModifiers.Alt); } set { SetModifier(EventModifiers.Alt, value); } }
    public bool command { get { return GetModifier(EventModifiers.Command); } set { SetModifier(EventModifiers.Command, value); } }
    public bool numeric { get { return GetModifier(EventModifiers.Numeric); } set { SetModifier(EventModifiers.Numeric, value); } }
    public bool capsLock { get { return GetModifier(EventModifiers.CapsLock); } set { SetModifier(EventModifiers.CapsLock, value); } }
    public bool functionKey { get { return GetModifier(EventModifiers.FunctionKey); } }

    public bool isKey
    {
        get { EventType t = type; return t == EventType.KeyDown || t == EventType.KeyUp; }
    }

    public bool isMouse
    {
        get { EventType t = type; return t == EventType.MouseMove || t == EventType.MouseDown || t == EventType.MouseUp || t == EventType.MouseDrag; }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void Use();

    static System.Collections.Generic.Dictionary<string, int> s_KeyNames;

    // The key names of descriptions, by case number.
    static System.Collections.Generic.Dictionary<string, int> KeyNames()
    {
        if (s_KeyNames == null)
        {
            string[] names = {
                "[0]", "[1]", "[2]", "[3]", "[4]", "[5]", "[6]", "[7]", "[8]", "[9]",
                "[.]", "[/]", "[-]", "[+]", "=", "[=]", "[enter]",
                "up", "down", "left", "right", "insert", "home", "end", "page up", "pgup", "page down", "pgdown",
                "backspace", "delete", "tab",
                "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12", "f13", "f14", "f15",
                "escape", "return", "space",
            };
            s_KeyNames = new System.Collections.Generic.Dictionary<string, int>(names.Length);
            for (int i = 0; i < names.Length; ++i)
                s_KeyNames[names[i]] = i;
        }
        return s_KeyNames;
    }

    void SetKey(char c, KeyCode code, EventModifiers add, EventModifiers remove)
    {
        character = c;
        keyCode = code;
        modifiers = (modifiers | add) & ~remove;
    }

    // A key-down event from a description: modifier prefixes ("&" Alt, "^"
    // Control, "%" Command, "#" Shift), then a key name, one character or a
    // key code's name.
    public static Event KeyboardEvent(string key)
    {
        Event e = new Event();
        e.type = EventType.KeyDown;
        if (string.IsNullOrEmpty(key))
            return e;
        int start = 0;
        for (; start < key.Length; ++start)
        {
            char prefix = key[start];
            if (prefix == '&')
                e.modifiers |= EventModifiers.Alt;
            else if (prefix == '^')
                e.modifiers |= EventModifiers.Control;
            else if (prefix == '%')
                e.modifiers |= EventModifiers.Command;
            else if (prefix == '#')
                e.modifiers |= EventModifiers.Shift;
            else
                break;
        }
        string name = key.Substring(start).ToLowerInvariant();
        const EventModifiers none = EventModifiers.None;
        const EventModifiers function = EventModifiers.FunctionKey;
        int row;
        if (KeyNames().TryGetValue(name, out row))
        {
            if (row <= 9)
                e.SetKey((char)('0' + row), KeyCode.Keypad0 + row, none, none);
            else if (row >= 31 && row <= 45)
                e.SetKey('\0', KeyCode.F1 + (row - 31), function, none);
            else
            {
                switch (row)
                {
                case 10: e.SetKey('.', KeyCode.KeypadPeriod, none, none); break;
                case 11: e.SetKey('/', KeyCode.KeypadDivide, none, none); break;
                case 12: e.SetKey('-', KeyCode.KeypadMinus, none, none); break;
                case 13: e.SetKey('+', KeyCode.KeypadPlus, none, none); break;
                case 14:
                case 15: e.SetKey('=', KeyCode.KeypadEquals, none, none); break;
                case 16: e.SetKey('\n', KeyCode.KeypadEnter, none, none); break;
                case 17: e.SetKey('\0', KeyCode.UpArrow, function, none); break;
                case 18: e.SetKey('\0', KeyCode.DownArrow, function, none); break;
                case 19: e.SetKey('\0', KeyCode.LeftArrow, function, none); break;
                case 20: e.SetKey('\0', KeyCode.RightArrow, function, none); break;
                case 21: e.SetKey('\0', KeyCode.Insert, function, none); break;
                case 22: e.SetKey('\0', KeyCode.Home, function, none); break;
                case 23: e.SetKey('\0', KeyCode.End, function, none); break;
                case 24:
                case 25: e.SetKey('\0', KeyCode.PageUp, function, none); break;
                case 26:
                case 27: e.SetKey('\0', KeyCode.PageDown, function, none); break;
                case 28: e.SetKey('\0', KeyCode.Backspace, function, none); break;
                case 29: e.SetKey('\0', KeyCode.Delete, function, none); break;
                case 30: e.SetKey('\0', KeyCode.Tab, none, none); break;
                case 46: e.SetKey('\0', KeyCode.Escape, none, none); break;
                case 47: e.SetKey('\n', KeyCode.Return, none, function); break;
                case 48: e.SetKey(' ', KeyCode.Space, none, function); break;
                }
            }
        }
        else if (name.Length == 1)
        {
            e.character = name[0];
            e.keyCode = (KeyCode)name[0];
            if (e.modifiers != EventModifiers.None)
                e.character = '\0';
        }
        else
        {
            try
            {
                e.keyCode = (KeyCode)Enum.Parse(typeof(KeyCode), name, true);
            }
            catch (ArgumentException)
            {
                Debug.LogError(string.Format("Unable to find key name that matches '{0}'", name));
            }
        }
        return e;
    }

    public override int GetHashCode()
    {
        int hash = 1;
        if (isKey)
            hash = (ushort)keyCode;
        if (isMouse)
            hash = mousePosition.GetHashCode();
        return hash * 37 | (int)modifiers;
    }

    public override bool Equals(object obj)
    {
        if (obj == null)
            return false;
        if (ReferenceEquals(this, obj))
            return true;
        if (obj.GetType() != GetType())
            return false;
        Event other = (Event)obj;
        if (type != other.type || modifiers != other.modifiers)
            return false;
        if (isKey)
            return keyCode == other.keyCode;
        if (isMouse)
            return mousePosition == other.mousePosition;
        return false;
    }

    public override string ToString()
    {
        if (isKey)
        {
            if (character == '\0')
                return string.Format("Event:{0}   Character:\\0   Modifiers:{1}   KeyCode:{2}", type, modifiers, keyCode);
            return string.Format("Event:" + type + "   Character:" + (int)character + "   Modifiers:" + modifiers + "   KeyCode:" + keyCode);
        }
        if (isMouse)
            return string.Format("Event: {0}   Position: {1} Modifiers: {2}", type, mousePosition, modifiers);
        if (type == EventType.ExecuteCommand || type == EventType.ValidateCommand)
            return string.Format("Event: {0}  \"{1}\"", type, commandName);
        return "" + type;
    }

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
