using System;
using ArdynEngine;

namespace Scenarios
{
    // Prints every mouse message its object receives, with the frame.
    public class MouseRecorder : MonoBehaviour
    {
        public static int Ups;

        void Record(string message)
        {
            Console.WriteLine("mouse " + Time.frameCount + " " + name + " " + message);
        }

        void OnMouseEnter() { Record("Enter"); }
        void OnMouseOver() { Record("Over"); }
        void OnMouseExit() { Record("Exit"); }
        void OnMouseDown() { Record("Down"); }
        void OnMouseDrag() { Record("Drag"); }
        void OnMouseUp() { Record("Up"); ++Ups; }
        void OnMouseUpAsButton() { Record("Click"); }
    }
}
