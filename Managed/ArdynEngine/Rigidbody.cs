using System.Runtime.CompilerServices;

namespace ArdynEngine
{
    // A 3D rigid body; the engine keeps its centre of mass and simulates
    // nothing.
    public sealed class Rigidbody : Component
    {
        public Vector3 centerOfMass
        {
            get { Vector3 value; INTERNAL_get_centerOfMass(out value); return value; }
            set { INTERNAL_set_centerOfMass(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_centerOfMass(out Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_centerOfMass(ref Vector3 value);
    }
}
