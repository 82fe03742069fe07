using System;
using System.Runtime.CompilerServices;

namespace ArdynEngine
{
public class GUI
{
    public delegate void WindowFunction(int id);

    // The running page scroll of the scroll bars: when it steps next and on
    // which side of the thumb it started (-1, 0 none, 1).
    internal static DateTime nextScrollStepTime = DateTime.Now;
    internal static int scrollTroughSide;

    static GUISkin s_Skin;

    // The skin the controls draw with; only inside a GUI pass. A null or
    // destroyed skin selects the default one.
    public static GUISkin skin
    {
        get
        {
            GUIUtility.CheckOnGUI();
            if (s_Skin == null)
                DoSetSkin(null);
            return s_Skin;
        }
        set
        {
            GUIUtility.CheckOnGUI();
            DoSetSkin(value);
        }
    }

    internal static void DoSetSkin(GUISkin newSkin)
    {
        if (newSkin == null)
            newSkin = GUIUtility.GetDefaultSkin();
        s_Skin = newSkin;
        newSkin.MakeCurrent();
    }

    // The start of a GUI pass selects the default skin again.
    internal static void ResetSkin()
    {
        s_Skin = null;
    }

    // Whether controls answer the mouse and keys; a disabled GUI's key and
    // mouse events read Ignore.
    public static extern bool enabled { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

    // Set by a control whose value changed during the event.
    public static extern bool changed { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

    internal static extern bool usePageScrollbars { [MethodImpl(MethodImplOptions.InternalCall)] get; }

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void InternalRepaintEditorWindow();

    // The engine calls a window's function while it draws the window.
    internal static void CallWindowDelegate(WindowFunction function, int id, GUISkin skin, int forceRect,
                                            float width, float height, GUIStyle style)
    {
        if (function != null)
            function(id);
    }
}
}
