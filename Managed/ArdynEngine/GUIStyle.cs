using System;
using System.Runtime.InteropServices;
using System.Runtime.CompilerServices;

namespace ArdynEngine
{
[StructLayout(LayoutKind.Sequential)]
internal struct Internal_DrawArguments
{
    public IntPtr target;
    public Rect position;
    public int isHover;
    public int isActive;
    public int on;
    public int hasKeyboardFocus;
}

[StructLayout(LayoutKind.Sequential)]
internal struct Internal_DrawWithTextSelectionArguments
{
    public IntPtr target;
    public Rect position;
    public int firstPos;
    public int lastPos;
    public Color cursorColor;
    public Color selectionColor;
    public int isHover;
    public int isActive;
    public int on;
    public int hasKeyboardFocus;
    public int drawSelectionAsComposition;
}

// How a GUI element looks, held by a native record the style owns. Its
// state and offset wrappers share the record and keep the style alive.
public sealed class GUIStyle
{
    internal IntPtr m_Ptr;
    GUIStyleState m_Normal;
    RectOffset m_Margin;
    RectOffset m_Padding;
    static GUIStyle s_None;

    public GUIStyle()
    {
        Init();
        RegisterObjectForAssetGarbageCollection();
    }

    ~GUIStyle()
    {
        Cleanup();
    }

    public static GUIStyle none
    {
        get
        {
            if (s_None == null)
                s_None = new GUIStyle();
            return s_None;
        }
    }

    public GUIStyleState normal
    {
        get
        {
            if (m_Normal == null)
                m_Normal = new GUIStyleState(this, GetStyleStatePtr(0));
            return m_Normal;
        }
    }

    public RectOffset margin
    {
        get
        {
            if (m_Margin == null)
                m_Margin = new RectOffset(this, GetRectOffsetPtr(1));
            return m_Margin;
        }
    }

    public RectOffset padding
    {
        get
        {
            if (m_Padding == null)
                m_Padding = new RectOffset(this, GetRectOffsetPtr(2));
            return m_Padding;
        }
    }

    public extern string name { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    public extern float fixedWidth { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    public extern float fixedHeight { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    public extern bool stretchWidth { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    public extern bool stretchHeight { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

    public Vector2 contentOffset
    {
        get { Vector2 value; INTERNAL_get_contentOffset(out value); return value; }
        set { INTERNAL_set_contentOffset(ref value); }
    }

    internal Vector2 Internal_clipOffset
    {
        set { INTERNAL_set_Internal_clipOffset(ref value); }
    }

    // Whole pixels, halves to even.
    public float lineHeight
    {
        get { return (float)Math.Round(Internal_GetLineHeight(m_Ptr)); }
    }

    public void Draw(Rect position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
    {
        Draw(position, GUIContent.none, isHover, isActive, on, hasKeyboardFocus);
    }

    public void Draw(Rect position, GUIContent content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
    {
        Internal_DrawArguments arguments = new Internal_DrawArguments();
        arguments.target = m_Ptr;
        arguments.position = position;
        arguments.isHover = isHover ? 1 : 0;
        arguments.isActive = isActive ? 1 : 0;
        arguments.on = on ? 1 : 0;
        arguments.hasKeyboardFocus = hasKeyboardFocus ? 1 : 0;
        Internal_Draw(content, ref arguments);
    }

    public void Draw(Rect position, GUIContent content, int controlID)
    {
        Draw(position, content, controlID, false);
    }

    public void Draw(Rect position, GUIContent content, int controlID, bool on)
    {
        if (content == null)
        {
            Debug.LogError("Style.Draw may not be called with GUIContent that is null.");
            return;
        }
        INTERNAL_CALL_Internal_Draw2(m_Ptr, ref position, content, controlID, on);
    }

    public void DrawWithTextSelection(Rect position, GUIContent content, int controlID, int firstSelectedCharacter,
                                      int lastSelectedCharacter)
    {
        DrawWithTextSelection(position, content, controlID, firstSelectedCharacter, lastSelectedCharacter, false);
    }

    internal void DrawWithTextSelection(Rect position, GUIContent content, int controlID, int firstSelectedCharacter,
                                        int lastSelectedCharacter, bool drawSelectionAsComposition)
    {
        Event e = Event.current;
        Color cursorColor = BlinkingCursorColor();
        Internal_DrawWithTextSelectionArguments arguments = new Internal_DrawWithTextSelectionArguments();
        arguments.target = m_Ptr;
        arguments.position = position;
        arguments.firstPos = firstSelectedCharacter;
        arguments.lastPos = lastSelectedCharacter;
        arguments.cursorColor = cursorColor;
        arguments.selectionColor = GUI.skin.settings.selectionColor;
        arguments.isHover = e != null && position.Contains(e.mousePosition) ? 1 : 0;
        arguments.isActive = controlID == GUIUtility.hotControl ? 1 : 0;
        arguments.on = 0;
        arguments.hasKeyboardFocus = controlID == GUIUtility.keyboardControl ? 1 : 0;
        arguments.drawSelectionAsComposition = drawSelectionAsComposition ? 1 : 0;
        Internal_DrawWithTextSelection(content, ref arguments);
    }

    // Draws the text cursor before the character; only when repainting.
    public void DrawCursor(Rect position, GUIContent content, int controlID, int character)
    {
        Event e = Event.current;
        if (e == null || e.type != EventType.Repaint)
            return;
        Color cursorColor = BlinkingCursorColor();
        INTERNAL_CALL_Internal_DrawCursor(m_Ptr, ref position, content, character, ref cursorColor);
    }

    // The skin's cursor colour in the first half of each blink cycle and
    // always when the cycle is 0; transparent otherwise.
    static Color BlinkingCursorColor()
    {
        GUISettings settings = GUI.skin.settings;
        float speed = settings.cursorFlashSpeed;
        float phase = (float)(((double)Time.realtimeSinceStartup - Internal_GetCursorFlashOffset()) % speed / speed);
        if (speed == 0f || phase < 0.5f)
            return settings.cursorColor;
        return new Color(0f, 0f, 0f, 0f);
    }

    public Vector2 GetCursorPixelPosition(Rect position, GUIContent content, int cursorStringIndex)
    {
        Vector2 result;
        INTERNAL_CALL_Internal_GetCursorPixelPosition(m_Ptr, ref position, content, cursorStringIndex, out result);
        return result;
    }

    public int GetCursorStringIndex(Rect position, GUIContent content, Vector2 cursorPixelPosition)
    {
        return INTERNAL_CALL_Internal_GetCursorStringIndex(m_Ptr, ref position, content, ref cursorPixelPosition);
    }

    public Vector2 CalcSize(GUIContent content)
    {
        Vector2 result;
        Internal_CalcSize(m_Ptr, content, out result);
        return result;
    }

    public float CalcHeight(GUIContent content, float width)
    {
        return Internal_CalcHeight(m_Ptr, content, width);
    }

    public override string ToString()
    {
        return string.Format("GUIStyle '{0}'", name);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void RegisterObjectForAssetGarbageCollection();
    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Init();
    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Cleanup();
    [MethodImpl(MethodImplOptions.InternalCall)]
    extern IntPtr GetStyleStatePtr(int index);
    [MethodImpl(MethodImplOptions.InternalCall)]
    extern IntPtr GetRectOffsetPtr(int index);
    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_get_contentOffset(out Vector2 value);
    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_set_contentOffset(ref Vector2 value);
    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_set_Internal_clipOffset(ref Vector2 value);
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern float Internal_GetLineHeight(IntPtr target);
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_Draw(GUIContent content, ref Internal_DrawArguments arguments);
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_Internal_Draw2(IntPtr target, ref Rect position, GUIContent content, int controlID, bool on);
    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern float Internal_GetCursorFlashOffset();
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_Internal_DrawCursor(IntPtr target, ref Rect position, GUIContent content, int pos, ref Color cursorColor);
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_DrawWithTextSelection(GUIContent content, ref Internal_DrawWithTextSelectionArguments arguments);
    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void SetDefaultFont(Font font);
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_Internal_GetCursorPixelPosition(IntPtr target, ref Rect position, GUIContent content, int cursorStringIndex, out Vector2 result);
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern int INTERNAL_CALL_Internal_GetCursorStringIndex(IntPtr target, ref Rect position, GUIContent content, ref Vector2 cursorPixelPosition);
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_CalcSize(IntPtr target, GUIContent content, out Vector2 result);
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern float Internal_CalcHeight(IntPtr target, GUIContent content, float width);
}

// The look of one state of a style: its own record (made by the public
// constructor) or one of a style's, which it keeps alive and never frees.
public sealed class GUIStyleState
{
    internal IntPtr m_Ptr;
    readonly GUIStyle m_SourceStyle;

    public GUIStyleState()
    {
        Init();
    }

    internal GUIStyleState(GUIStyle sourceStyle, IntPtr source)
    {
        m_SourceStyle = sourceStyle;
        m_Ptr = source;
    }

    ~GUIStyleState()
    {
        if (m_SourceStyle == null)
            Cleanup();
    }

    public Color textColor
    {
        set { INTERNAL_set_textColor(ref value); }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Init();
    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Cleanup();
    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_set_textColor(ref Color value);
}
}
