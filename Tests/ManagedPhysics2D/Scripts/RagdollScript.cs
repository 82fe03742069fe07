using ArdynEngine;

namespace Physics2DScripts
{
    // The player script of a ragdoll of six bodies and five motor hinges: a
    // finger on the left half of the screen swings the legs forwards, one on
    // the right half backwards; without a finger the motors are let go.
    static class RagdollScript
    {
        static readonly string[] kLimbs = { "Head", "ThighL", "ThighR", "ShinL", "ShinR" };
        static HingeJoint2D[] s_Hinges;

        public static void Start()
        {
            s_Hinges = new HingeJoint2D[kLimbs.Length];
            for (int i = 0; i < kLimbs.Length; ++i)
                s_Hinges[i] = GameObject.Find(kLimbs[i]).GetComponent<HingeJoint2D>();
        }

        // Once per fixed step, before the world steps.
        public static void FixedUpdate()
        {
            int direction = 0;
            for (int i = 0; i < Input.touchCount; ++i)
            {
                Touch touch = Input.GetTouch(i);
                if (touch.phase == TouchPhase.Ended || touch.phase == TouchPhase.Canceled)
                    continue;
                direction = touch.position.x < 160f ? 1 : -1;
            }
            foreach (HingeJoint2D hinge in s_Hinges)
            {
                if (direction == 0)
                {
                    hinge.useMotor = false;
                    continue;
                }
                JointMotor2D motor = new JointMotor2D();
                motor.motorSpeed = 300f * direction;
                motor.maxMotorTorque = 400f;
                hinge.motor = motor;
            }
        }
    }
}
