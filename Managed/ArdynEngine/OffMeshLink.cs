using System.Runtime.CompilerServices;

namespace ArdynEngine
{
    // A link agents can cross between two points of the mesh that no walkable
    // polygon joins.
    public sealed class OffMeshLink : Behaviour
    {
        public extern Transform startTransform
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern Transform endTransform
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
