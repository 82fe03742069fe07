using System.Runtime.CompilerServices;

namespace ArdynEngine
{
    // A closed outline of any shape, split into convex pieces by the engine.
    public sealed class PolygonCollider2D : Collider2D
    {
        // Replaces every path by one path of these points.
        public extern Vector2[] points
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
