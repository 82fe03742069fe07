using System;
using ArdynEngine;

namespace Scenarios
{
    // Once particles have touched it in two frames, it removes itself in the
    // next LateUpdate: after that frame's collision step, before its messages.
    public class SelfRemover : MonoBehaviour
    {
        int m_FramesHeard;
        int m_LastFrame = -1;
        bool m_Removed;

        void OnParticleCollision(GameObject other)
        {
            if (Time.frameCount != m_LastFrame)
            {
                m_LastFrame = Time.frameCount;
                ++m_FramesHeard;
            }
        }

        void LateUpdate()
        {
            if (m_FramesHeard < 2 || m_Removed)
                return;
            m_Removed = true;
            Console.WriteLine("plank removed frame " + Time.frameCount);
            DestroyImmediate(gameObject);
        }
    }
}
