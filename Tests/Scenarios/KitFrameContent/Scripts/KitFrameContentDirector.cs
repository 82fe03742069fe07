using System;
using ArdynEngine;

namespace Scenarios
{
    // The kit frame built as content: the scene's sprites, text and camera
    // are all data; this only changes the score at the frame the code-made
    // frame does and captures the screen at the same frames, under the same
    // names.
    public class KitFrameContentDirector : MonoBehaviour
    {
        public lumoTextMesh score;
        int frame;

        void Update()
        {
            ++frame;
            if (frame == 7)
            {
                score.text = "47";
                Console.WriteLine("kitframe text changed frame " + frame + " to 47");
            }
            if (frame == 6 || frame == 7)
            {
                Application.CaptureScreenshot("kitframe-" + frame + ".png");
                Console.WriteLine("kitframe capture frame " + frame + " shows " + score.text);
            }
        }
    }
}
