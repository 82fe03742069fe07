using ArdynEngine;

namespace PhysicsScripts
{
    // Keeps the first surface its character controller reports, and counts
    // them all.
    public class ControllerHitReceiver : MonoBehaviour
    {
        public static int hits;
        public static ControllerColliderHit first;

        void OnControllerColliderHit(ControllerColliderHit hit)
        {
            if (hits == 0)
                first = hit;
            hits++;
        }
    }
}
