using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace ArdynEngine
{
// The managed half of the immediate-mode GUI around each OnGUI call.
public class GUIUtility
{
    internal static int s_SkinMode;
    internal static int s_OriginalID;
    static Dictionary<int, object> s_StateObjects = new Dictionary<int, object>();

    // The control that owns the mouse, and the one that has the keyboard; 0 for none.
    public static int hotControl { get { return Internal_GetHotControl(); } set { Internal_SetHotControl(value); } }
    public static extern int keyboardControl { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

    // The object of the type kept for the control, made empty on first use.
    public static object GetStateObject(Type type, int controlID)
    {
        object state;
        if (!s_StateObjects.TryGetValue(controlID, out state) || state == null || state.GetType() != type)
        {
            state = Activator.CreateInstance(type);
            s_StateObjects[controlID] = state;
        }
        return state;
    }

    // The process's own copy buffer.
    internal static extern string systemCopyBuffer { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern int Internal_GetHotControl();
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_SetHotControl(int value);

    static GUISkin s_FallbackSkin;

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

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern int Internal_GetGUIDepth();
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern GUISkin Internal_GetDefaultSkin(int skinMode);

    internal static void BeginGUI(int skinMode, int instanceID, int useGUILayout)
    {
        s_SkinMode = skinMode;
        s_OriginalID = instanceID;
        GUI.ResetSkin();
    }

    internal static void EndGUI(int layoutType)
    {
        GUIContent.ClearStaticCache();
    }

    // After an OnGUI threw: true when the exception was the GUI's own way
    // out and is fully handled. The GUI has no such signal of its own yet,
    // so every exception is the script's and gets logged.
    internal static bool EndGUIFromException(Exception exception)
    {
        return false;
    }
}
}
