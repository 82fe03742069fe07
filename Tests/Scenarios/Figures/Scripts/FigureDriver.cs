using System;
using ArdynEngine;

namespace Scenarios
{
    // One figure's player. Its button is a finger in its half of the view
    // (the figure named "Left" owns the left half of the width the host
    // reports): while it is held the hinge motors swing the limbs one way,
    // otherwise back the other way.
    public class FigureDriver : MonoBehaviour
    {
        static readonly string[] kHinged = { "Head", "ThighL", "ThighR", "ShinL", "ShinR" };
        HingeJoint2D[] m_Hinges;
        bool m_OwnsLeftHalf;
        bool m_Held;

        void Start()
        {
            m_OwnsLeftHalf = gameObject.name == "Left";
            m_Hinges = new HingeJoint2D[kHinged.Length];
            for (int i = 0; i < kHinged.Length; ++i)
                m_Hinges[i] = transform.Find(kHinged[i]).GetComponent<HingeJoint2D>();
        }

        void Update()
        {
            bool held = false;
            float half = Screen.width * 0.5f;
            for (int i = 0; i < Input.touchCount; ++i)
            {
                Touch touch = Input.GetTouch(i);
                if (touch.phase == TouchPhase.Ended || touch.phase == TouchPhase.Canceled)
                    continue;
                if ((touch.position.x < half) == m_OwnsLeftHalf)
                    held = true;
            }
            if (held != m_Held)
            {
                m_Held = held;
                Console.WriteLine("figure " + gameObject.name + (held ? " pressed " : " released ") + Time.frameCount);
            }
        }

        void FixedUpdate()
        {
            JointMotor2D motor = new JointMotor2D();
            motor.motorSpeed = m_Held ? 240f : -240f;
            motor.maxMotorTorque = 30f;
            foreach (HingeJoint2D hinge in m_Hinges)
                hinge.motor = motor;
        }
    }
}
