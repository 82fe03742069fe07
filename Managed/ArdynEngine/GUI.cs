namespace ArdynEngine
{
public class GUI
{
    public delegate void WindowFunction(int id);

    // The engine calls a window's function while it draws the window.
    internal static void CallWindowDelegate(WindowFunction function, int id, GUISkin skin, int forceRect,
                                            float width, float height, GUIStyle style)
    {
        if (function != null)
            function(id);
    }
}
}
