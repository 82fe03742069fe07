using System;
using ArdynEngine;

namespace Scenarios
{
    // Prints the clocks and its game object's layer on the last frames, so a
    // check sees that the time settings loaded are usable.
    public class ClockProbe : MonoBehaviour
    {
        public string label = "";
        int frame;

        void Update()
        {
            frame++;
            if (frame == 5)
                Console.WriteLine(label + ": frame " + frame + " time " + Time.time.ToString("F2") + " scale " +
                                  Time.timeScale + " maximum step " + Time.maximumDeltaTime.ToString("F2") + " layer " +
                                  gameObject.layer);
        }
    }
}
