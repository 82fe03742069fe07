using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace ArdynEngine
{
// How a control takes part in keyboard focus.
public enum FocusType
{
    Native = 0,
    Keyboard = 1,
    Passive = 2,
}

// Per-control objects that live from pass to pass until another type is
// asked for under the same control ID.
internal static class GUIStateCache
{
    static readonly Dictionary<int, object> s_StateCache = new Dictionary<int, object>();

    internal static object GetStateObject(Type t, int controlID)
    {
        object state;
        if (!s_StateCache.TryGetValue(controlID, out state) || state == null || state.GetType() != t)
        {
            state = Activator.CreateInstance(t);
            s_StateCache[controlID] = state;
        }
        return state;
    }

    // Null when the object under the ID is not a t; an unknown ID raises.
    internal static object QueryStateObject(Type t, int controlID)
    {
        object state = s_StateCache[controlID];
        return t.IsInstanceOfType(state) ? state : null;
    }
}

// The managed half of the immediate-mode GUI around each GUI callback:
// the pass's begin and end, control IDs and focus, state objects, the
// default skin and coordinate conversions.
public class GUIUtility
{
    internal static int s_SkinMode;
    internal static int s_OriginalID;
    static GUISkin s_FallbackSkin;

    // The control that owns the mouse, and the one that has the keyboard; 0 for none.
    public static int hotControl { get { return Internal_GetHotControl(); } set { Internal_SetHotControl(value); } }
    public static extern int keyboardControl { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    internal static extern bool mouseUsed { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    internal static extern bool textFieldInput { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    public static extern bool hasModalWindow { [MethodImpl(MethodImplOptions.InternalCall)] get; }

    // The process's own copy buffer.
    internal static extern string systemCopyBuffer { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern int GetControlID(int hint, FocusType focus);

    public static int GetControlID(FocusType focus)
    {
        return GetControlID(0, focus);
    }

    public static int GetControlID(GUIContent contents, FocusType focus)
    {
        return GetControlID(contents.hash, focus);
    }

    public static int GetControlID(int hint, FocusType focus, Rect position)
    {
        return INTERNAL_CALL_Internal_GetNextControlID2(hint, focus, ref position);
    }

    public static int GetControlID(FocusType focus, Rect position)
    {
        return GetControlID(0, focus, position);
    }

    public static int GetControlID(GUIContent contents, FocusType focus, Rect position)
    {
        return GetControlID(contents.hash, focus, position);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern int GetPermanentControlID();

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void SetDidGUIWindowsEatLastEvent(bool value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void UpdateUndoName();

    // The object of the type kept for the control, made empty on first use.
    public static object GetStateObject(Type t, int controlID)
    {
        return GUIStateCache.GetStateObject(t, controlID);
    }

    public static object QueryStateObject(Type t, int controlID)
    {
        return GUIStateCache.QueryStateObject(t, controlID);
    }

    // Leaves the rest of the GUI callback; the pass ends quietly.
    public static void ExitGUI()
    {
        throw new ExitGUIException();
    }

    // Controls and skins exist only inside a GUI pass.
    internal static void CheckOnGUI()
    {
        if (Internal_GetGUIDepth() <= 0)
            throw new ArgumentException("You can only call GUI functions from inside OnGUI.");
    }

    // The built-in skin; a player without built-in resources gets one plain
    // skin made once instead, so that the controls still have styles.
    internal static GUISkin GetDefaultSkin()
    {
        GUISkin skin = Internal_GetDefaultSkin(s_SkinMode);
        if (skin != null)
            return skin;
        if (s_FallbackSkin == null)
        {
            s_FallbackSkin = ScriptableObject.CreateInstance<GUISkin>();
            s_FallbackSkin.name = "GameSkin";
        }
        return s_FallbackSkin;
    }

    internal static GUISkin GetBuiltinSkin(int index)
    {
        return Internal_GetBuiltinSkin(index) as GUISkin;
    }

    public static Vector2 GUIToScreenPoint(Vector2 guiPoint)
    {
        return GUIClip.Unclip(guiPoint);
    }

    public static Vector2 ScreenToGUIPoint(Vector2 screenPoint)
    {
        return GUIClip.Clip(screenPoint);
    }

    internal static Rect GUIToScreenRect(Rect guiRect)
    {
        Vector2 corner = GUIToScreenPoint(new Vector2(guiRect.x, guiRect.y));
        return new Rect(corner.x, corner.y, guiRect.width, guiRect.height);
    }

    internal static Rect ScreenToGUIRect(Rect screenRect)
    {
        Vector2 corner = ScreenToGUIPoint(new Vector2(screenRect.x, screenRect.y));
        return new Rect(corner.x, corner.y, screenRect.width, screenRect.height);
    }

    // Rotates the GUI by degrees around a point of the innermost clip; the
    // point is taken where it is on the screen without the GUI matrix.
    public static void RotateAroundPivot(float angle, Vector2 pivotPoint)
    {
        Matrix4x4 matrix = GUIClip.GetMatrix();
        GUIClip.SetMatrix(Matrix4x4.Identity);
        Vector2 screen = GUIClip.Unclip(pivotPoint);
        Vector3 pivot = new Vector3(screen.x, screen.y, 0f);
        Matrix4x4 rotation = Matrix4x4.TRS(pivot, Quaternion.Euler(0f, 0f, angle), new Vector3(1f, 1f, 1f)) *
                             Matrix4x4.TRS(-pivot, Quaternion.Identity, new Vector3(1f, 1f, 1f));
        GUIClip.SetMatrix(rotation * matrix);
    }

    // Scales the GUI around a point of the innermost clip, taken under the
    // GUI matrix in force.
    public static void ScaleAroundPivot(Vector2 scale, Vector2 pivotPoint)
    {
        Matrix4x4 matrix = GUIClip.GetMatrix();
        Vector2 screen = GUIClip.Unclip(pivotPoint);
        Vector3 pivot = new Vector3(screen.x, screen.y, 0f);
        Matrix4x4 scaling = Matrix4x4.TRS(pivot, Quaternion.Identity, new Vector3(scale.x, scale.y, 1f)) *
                            Matrix4x4.TRS(-pivot, Quaternion.Identity, new Vector3(1f, 1f, 1f));
        GUIClip.SetMatrix(scaling * matrix);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern int Internal_GetHotControl();
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_SetHotControl(int value);
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern int INTERNAL_CALL_Internal_GetNextControlID2(int hint, FocusType focus, ref Rect rect);
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern int Internal_GetGUIDepth();
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern GUISkin Internal_GetDefaultSkin(int skinMode);
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Object Internal_GetBuiltinSkin(int skin);
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_ExitGUI();

    // Called by the scripting host before a GUI callback.
    internal static void BeginGUI(int skinMode, int instanceID, int useGUILayout)
    {
        s_SkinMode = skinMode;
        s_OriginalID = instanceID;
        GUI.ResetSkin();
        if (useGUILayout != 0)
        {
            GUILayoutUtility.SelectIDList(instanceID, false);
            GUILayoutUtility.Begin(instanceID);
        }
        GUI.changed = false;
    }

    // Called by the scripting host after a GUI callback returned: the layout
    // pass at the end of the layout event (1 normal, 2 the whole screen).
    internal static void EndGUI(int layoutType)
    {
        try
        {
            Event e = Event.current;
            if (e != null && e.type == EventType.Layout)
            {
                if (layoutType == 1)
                    GUILayoutUtility.Layout();
                else if (layoutType == 2)
                    GUILayoutUtility.LayoutFromEditorWindow();
            }
            GUILayoutUtility.SelectIDList(s_OriginalID, false);
            GUIContent.ClearStaticCache();
        }
        finally
        {
            Internal_ExitGUI();
        }
    }

    // After a GUI callback threw: true when the exception was the GUI's own
    // way out (an ExitGUIException, also as the inner exception), which ends
    // the pass quietly; false when the host should report it.
    internal static bool EndGUIFromException(Exception exception)
    {
        if (exception == null)
            return false;
        if (!(exception is ExitGUIException) && !(exception.InnerException is ExitGUIException))
            return false;
        Internal_ExitGUI();
        return true;
    }
}
}
