using System;
using ArdynEngine;

namespace Scenarios
{
    // Prints every "OnParticleCollision" its game object hears, with the
    // other side and the frame.
    public class ParticleHitReporter : MonoBehaviour
    {
        void OnParticleCollision(GameObject other)
        {
            Console.WriteLine("particle collision " + gameObject.name + " with " + other.name + " frame " +
                              Time.frameCount);
        }
    }
}
