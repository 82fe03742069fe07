using ArdynEngine;

namespace Scenarios
{
    // Added by the tuning probe to each part of the player it watches hop:
    // the fixed step in which the part last touched the ground, and whether
    // it has touched the ground since the probe last cleared the mark.
    // Touches are told by the enter and stay messages of each step, not by
    // pairing enters with exits.
    public class GroundTouch : MonoBehaviour
    {
        // The probe's count of fixed steps, set at the start of each of its
        // fixed updates; the messages of a step's physics come after them.
        public static int step;
        public int lastTouch = -1;
        public bool touched;

        // Whether the last physics step left the part on the ground.
        public bool Touching()
        {
            return lastTouch >= step - 1;
        }

        void Touch(Collision2D collision)
        {
            if (collision.transform.tag != Roles.groundTag)
                return;
            lastTouch = step;
            touched = true;
        }

        void OnCollisionEnter2D(Collision2D collision) { Touch(collision); }
        void OnCollisionStay2D(Collision2D collision) { Touch(collision); }
    }
}
