using System;
using ArdynEngine;

namespace Scenarios
{
    // At the first particle it tries to destroy itself at once (refused while
    // the messages run), then the ordinary way.
    public class Breakable : MonoBehaviour
    {
        bool m_Hit;

        void OnParticleCollision(GameObject other)
        {
            if (m_Hit)
                return;
            m_Hit = true;
            Console.WriteLine("target hit by " + other.name + " frame " + Time.frameCount);
            DestroyImmediate(gameObject);
            Console.WriteLine("target after DestroyImmediate " + (gameObject != null));
            Destroy(gameObject);
        }
    }
}
