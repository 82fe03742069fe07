using System;
using ArdynEngine;

namespace Scenarios
{
    // Prints every event its OnGUI sees, with the frame it came in: the
    // stored type, and the mouse position of the presses.
    public class GUIEventPrinter : MonoBehaviour
    {
        void OnGUI()
        {
            Event e = Event.current;
            string line = "ongui " + Time.frameCount + " " + e.rawType;
            if (e.rawType == EventType.MouseDown)
                line += " at " + e.mousePosition.x + "," + e.mousePosition.y;
            Console.WriteLine(line);
        }
    }
}
