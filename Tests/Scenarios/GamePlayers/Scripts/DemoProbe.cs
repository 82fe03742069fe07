using System;
using ArdynEngine;

namespace Scenarios
{
    // In the demo scene: counts the presses of the four demo players, which
    // only the computer drives, on side B, and shows that the demo touches no
    // readiness preference.
    public class DemoProbe : MonoBehaviour
    {
        int m_Frame;
        DemoPlayerBody[] m_Players;
        int[] m_Presses;
        bool[] m_Pressed;

        static void Say(string text) { Console.WriteLine(text); }

        void Start()
        {
            string[] names = { "PlayerA1", "PlayerA2", "PlayerB1", "PlayerB2" };
            m_Players = new DemoPlayerBody[names.Length];
            m_Presses = new int[names.Length];
            m_Pressed = new bool[names.Length];
            string computer = "";
            for (int i = 0; i < names.Length; ++i)
            {
                m_Players[i] = GameObject.Find(names[i]).GetComponent<DemoPlayerBody>();
                computer += " " + m_Players[i].isComputer;
            }
            Say("demo computer" + computer);
        }

        void LateUpdate()
        {
            ++m_Frame;
            for (int i = 0; i < m_Players.Length; ++i)
            {
                DemoPlayerBody p = m_Players[i];
                bool pressed = p.frontLegJoint.motor.motorSpeed == 800.0f * p.direction;
                if (pressed && !m_Pressed[i])
                    ++m_Presses[i];
                m_Pressed[i] = pressed;
            }
            if (m_Frame == 1200)
            {
                string ready = "";
                foreach (string key in new string[] { GamePrefs.ReadyA, GamePrefs.ReadyA1, GamePrefs.ReadyA2,
                                                      GamePrefs.ReadyB, GamePrefs.ReadyB1, GamePrefs.ReadyB2 })
                    ready += " " + GamePrefs.Get(key);
                Say("demo presses " + m_Presses[0] + " " + m_Presses[1] + " / " + m_Presses[2] + " " + m_Presses[3] +
                    " ready" + ready);
            }
        }
    }
}
