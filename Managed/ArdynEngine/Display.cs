using System;

namespace ArdynEngine
{
// The displays the device has; the engine refreshes the list.
public sealed class Display
{
    internal IntPtr nativeDisplay;
    public static Display[] displays = new Display[1] { new Display(IntPtr.Zero) };
    public static event Action onDisplaysUpdated;

    Display(IntPtr display)
    {
        nativeDisplay = display;
    }

    static void RecreateDisplayList(IntPtr[] nativeDisplays)
    {
        displays = new Display[nativeDisplays.Length];
        for (int i = 0; i < nativeDisplays.Length; ++i)
            displays[i] = new Display(nativeDisplays[i]);
    }

    static void FireDisplaysUpdated()
    {
        if (onDisplaysUpdated != null)
            onDisplaysUpdated();
    }
}
}
