namespace ArdynEngine
{
    // A 2D joint with an anchor on each of its two bodies.
    public class AnchoredJoint2D : Joint2D
    {
    }
}
