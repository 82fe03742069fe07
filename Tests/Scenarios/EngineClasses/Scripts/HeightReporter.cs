using ArdynEngine;

namespace Scenarios
{
    // Says how high its object is every 30 frames: where its transform is,
    // or, for an object drawn by a renderer (a cloth, whose vertices move
    // rather than its transform), the lowest and highest points of what it
    // draws.
    public class HeightReporter : MonoBehaviour
    {
        public string label;
        public bool drawnBounds;

        int frame;

        void LateUpdate()
        {
            ++frame;
            if (frame % 30 != 0)
                return;
            if (drawnBounds)
            {
                Bounds bounds = GetComponent<Renderer>().bounds;
                System.Console.WriteLine(label + " frame " + frame + " height " + bounds.min.y.ToString("0.00") +
                                         " top " + bounds.max.y.ToString("0.00"));
            }
            else
            {
                System.Console.WriteLine(label + " frame " + frame + " height " + transform.position.y.ToString("0.00"));
            }
        }
    }
}
