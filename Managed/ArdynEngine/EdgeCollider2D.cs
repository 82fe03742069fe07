using System.Runtime.CompilerServices;

namespace ArdynEngine
{
    // An open line through two or more points.
    public sealed class EdgeCollider2D : Collider2D
    {
        // Fewer than two points are refused with an error; the line stays.
        public extern Vector2[] points
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
