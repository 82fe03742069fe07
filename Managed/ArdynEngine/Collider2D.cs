using System.Runtime.CompilerServices;

namespace ArdynEngine
{
    // The base of the 2D colliders.
    public class Collider2D : Behaviour
    {
        // The body the collider's shapes sit on; null for a collider without
        // shapes yet or one on the world's static ground.
        public extern Rigidbody2D attachedRigidbody
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // A new material reaches the shapes when they are next rebuilt.
        public extern PhysicsMaterial2D sharedMaterial
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
