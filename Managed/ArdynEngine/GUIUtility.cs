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

    internal static void BeginGUI(int skinMode, int instanceID, int useGUILayout)
    {
        s_SkinMode = skinMode;
        s_OriginalID = instanceID;
    }

    internal static void EndGUI(int layoutType)
    {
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
