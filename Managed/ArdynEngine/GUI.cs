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
