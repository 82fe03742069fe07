using System;
using ArdynEngine;

namespace Scenarios
{
    // Tells the check that the scene woke, and when the target is gone.
    public class SceneProbe : MonoBehaviour
    {
        bool m_TargetSeen = true;

        void Start()
        {
            Console.WriteLine("particle collisions awake");
        }

        void Update()
        {
            if (m_TargetSeen && GameObject.Find("Target") == null)
            {
                m_TargetSeen = false;
                Console.WriteLine("target gone frame " + Time.frameCount);
            }
        }
    }
}
