using ArdynEngine;

namespace Scenarios
{
    // The character controller walks by its animator's root motion: says
    // once where it rose onto the step ahead of it, and where it stands at
    // the end.
    public class StepReporter : MonoBehaviour
    {
        public float stepHeight;
        public int reportFrame;

        int frame;
        bool risen;

        void LateUpdate()
        {
            ++frame;
            Vector3 p = transform.position;
            if (!risen && p.y > stepHeight * 0.5f)
            {
                risen = true;
                System.Console.WriteLine("controller rose onto the step at x " + p.x.ToString("0.00") + " frame " +
                                         frame);
            }
            if (frame == reportFrame)
                System.Console.WriteLine("controller at x " + p.x.ToString("0.00") + " y " + p.y.ToString("0.00"));
        }
    }
}
