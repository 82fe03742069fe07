using System.Runtime.CompilerServices;

namespace ArdynEngine
{
// A string drawn in screen space by the cameras with a GUI layer. What is
// set shows at the next draw.
public sealed class GUIText : GUIElement
{
    public extern string text
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    // 0 left, 1 centre, 2 right.
    public extern int alignment
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    // 0 upper left .. 8 lower right, row by row.
    public extern int anchor
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }
}
}
