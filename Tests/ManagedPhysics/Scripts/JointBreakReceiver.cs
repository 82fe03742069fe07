using ArdynEngine;

namespace PhysicsScripts
{
    // Counts the joint breaks its game object hears of.
    public class JointBreakReceiver : MonoBehaviour
    {
        public static int breaks;
        public static float lastForce;

        void OnJointBreak(float breakForce)
        {
            breaks++;
            lastForce = breakForce;
        }
    }
}
