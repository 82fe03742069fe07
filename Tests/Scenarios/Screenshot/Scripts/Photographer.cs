using System;
using ArdynEngine;

namespace Scenarios
{
    // Takes one screenshot after a few frames and says how large the screen is.
    public class Photographer : MonoBehaviour
    {
        int m_Frames;

        void Update()
        {
            ++m_Frames;
            if (m_Frames == 3)
            {
                Console.WriteLine("screen " + Screen.width + "x" + Screen.height);
                Application.CaptureScreenshot("shot.png");
            }
        }
    }
}
