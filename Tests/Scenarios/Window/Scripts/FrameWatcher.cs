using System;
using ArdynEngine;

namespace Scenarios
{
    // Says how large the view is and how many frames ran before the quit.
    public class FrameWatcher : MonoBehaviour
    {
        int m_Frames;

        void Start()
        {
            Console.WriteLine("window view " + Screen.width + "x" + Screen.height);
        }

        void Update()
        {
            ++m_Frames;
        }

        void OnApplicationQuit()
        {
            Console.WriteLine("window quits after " + m_Frames + " frames");
        }
    }
}
