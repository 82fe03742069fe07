using System;
using ArdynEngine;

namespace Scenarios
{
    // In LateUpdate of frame 10, while the frame's particle jobs run, destroys
    // the busy "Doomed" system at once; the frames after it go on.
    public class Doomsday : MonoBehaviour
    {
        void LateUpdate()
        {
            if (Time.frameCount == 10)
            {
                GameObject doomed = GameObject.Find("Doomed");
                Console.WriteLine("doomed found " + (doomed != null));
                DestroyImmediate(doomed);
                Console.WriteLine("doomed gone " + (GameObject.Find("Doomed") == null));
            }
            else if (Time.frameCount == 20)
                Console.WriteLine("frame 20 after the doomed system");
        }
    }
}
