using System.Runtime.CompilerServices;

namespace ArdynEngine
{
    // An object agents steer around or, when carving, cut out of the mesh.
    public sealed class NavMeshObstacle : Behaviour
    {
        public extern bool carving
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
