using ArdynEngine;

namespace BehaviourTests
{
    // Two scripts with a field of one name at different places, for the
    // animation bindings of script fields.
    public class AnimatedLamp : MonoBehaviour
    {
        public float level;
        public bool lit;
    }

    public class AnimatedDoor : MonoBehaviour
    {
        public int hinge;
        public int latch;
        public float level;
    }
}
