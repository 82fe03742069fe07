using System.Runtime.CompilerServices;

namespace ArdynEngine
{
    // A box around a centre; setting an unchanged value rebuilds nothing.
    public sealed class BoxCollider2D : Collider2D
    {
        public Vector2 center
        {
            set { INTERNAL_set_center(ref value); }
        }

        // Each side at least 0.0001.
        public Vector2 size
        {
            get { Vector2 value; INTERNAL_get_size(out value); return value; }
            set { INTERNAL_set_size(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_center(ref Vector2 value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_size(out Vector2 value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_size(ref Vector2 value);
    }
}
