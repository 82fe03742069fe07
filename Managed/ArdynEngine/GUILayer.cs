using System.Runtime.CompilerServices;

namespace ArdynEngine
{
// Draws the GUI elements for its camera and finds the one under a point.
public sealed class GUILayer : Behaviour
{
    // The front-most element under the screen position (z ignored), or null.
    public GUIElement HitTest(Vector3 screenPosition)
    {
        return INTERNAL_CALL_HitTest(this, ref screenPosition);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern GUIElement INTERNAL_CALL_HitTest(GUILayer self, ref Vector3 screenPosition);
}
}
