using System;
using ArdynEngine;

namespace Scenarios
{
    // Prints every mouse message its object receives, with the frame. In the
    // "destroy" case B destroys itself when pressed.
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
        void OnMouseDown()
        {
            Record("Down");
            if (name == "B" && Environment.GetEnvironmentVariable("MOUSE_CASE") == "destroy")
                Destroy(gameObject);
        }
        void OnMouseDrag() { Record("Drag"); }
        void OnMouseUp() { Record("Up"); ++Ups; }
        void OnMouseUpAsButton() { Record("Click"); }
    }
}
