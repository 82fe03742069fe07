using System.Runtime.CompilerServices;

namespace ArdynEngine
{
    // Moves its game object over the navigation mesh toward a destination,
    // around other agents and obstacles and across off-mesh links.
    public sealed class NavMeshAgent : Behaviour
    {
        // False when the agent is not on a mesh or no polygon lies near the
        // point (the destination is remembered all the same).
        public bool SetDestination(Vector3 target)
        {
            return INTERNAL_CALL_SetDestination(ref target);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern bool INTERNAL_CALL_SetDestination(ref Vector3 target);

        public extern float remainingDistance
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern float speed
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern bool isOnOffMeshLink
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
