using System;
using ArdynEngine;

namespace Scenarios
{
    // A button under the second scripted tap, a window the third drags and a
    // toggle the fourth turns on: prints each click with the changed flag,
    // each change of the toggle, and the window's place and skin in each
    // repaint.
    public class GUIControlsUser : MonoBehaviour
    {
        Rect m_Window = new Rect(200, 20, 120, 80);
        bool m_Sound;

        void OnGUI()
        {
            GUI.changed = false;
            if (GUI.Button(new Rect(50, 100, 100, 40), "Press"))
                Console.WriteLine("gui button clicked in frame " + Time.frameCount + ", changed " + GUI.changed);
            bool sound = GUI.Toggle(new Rect(50, 160, 100, 24), m_Sound, "Sound");
            if (sound != m_Sound)
                Console.WriteLine("gui toggle turned " + (sound ? "on" : "off") + " in frame " + Time.frameCount);
            m_Sound = sound;
            m_Window = GUI.Window(7, m_Window, DrawWindow, "A window");
            if (Event.current.type == EventType.Repaint)
                Console.WriteLine("gui window at " + m_Window.x + "," + m_Window.y);
        }

        void DrawWindow(int id)
        {
            if (Event.current.type == EventType.Repaint)
                Console.WriteLine("gui window " + id + " repainted with skin " + GUI.skin.name);
            GUI.DragWindow();
        }
    }
}
