using ArdynEngine;

namespace Scenarios
{
    // The door hangs on its hinge: it reports how far it has turned about the
    // hinge axis every 20 frames, and where its centre is.
    public class SwingReporter : MonoBehaviour
    {
        int frame;

        void Update()
        {
            ++frame;
            if (frame % 20 != 0)
                return;
            Vector3 position = transform.position;
            float angle = transform.eulerAngles.z;
            if (angle > 180)
                angle -= 360;
            System.Console.WriteLine("hinge frame " + frame + " angle " + angle.ToString("0") + " centre " +
                                     position.x.ToString("0.00") + " " + position.y.ToString("0.00"));
        }
    }
}
