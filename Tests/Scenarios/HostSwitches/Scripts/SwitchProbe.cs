using System;
using ArdynEngine;

namespace Scenarios
{
    // Prints what the host's switches change: the screen, the frame times and
    // both clocks; stores preferences in an order that is not the keys'; asks
    // for a link; and starts a sound at frame 20, so that a WAV of the run is
    // silent before it and not after.
    public class SwitchProbe : MonoBehaviour
    {
        int m_Frame;
        AudioSource m_Source;

        static string F(float value) { return value.ToString("F4"); }

        void Start()
        {
            m_Source = gameObject.AddComponent<AudioSource>();
            m_Source.clip = (AudioClip)Resources.Load("Sounds/kickoff");
            Console.WriteLine("switches screen " + Screen.width + "x" + Screen.height + " clip " + (m_Source.clip != null));
        }

        void Update()
        {
            ++m_Frame;
            if (m_Frame >= 3 && m_Frame <= 5)
                Console.WriteLine("switches frame " + m_Frame + " delta " + F(Time.deltaTime) + " time " + F(Time.time) +
                                  " real " + F(Time.realtimeSinceStartup));
            if (m_Frame == 3)
            {
                PlayerPrefs.SetInt("Zebra", 1);
                PlayerPrefs.SetInt("Mango", 3);
                PlayerPrefs.SetInt("Apple", 2);
            }
            if (m_Frame == 4)
                Application.OpenURL("http://example.com/switches");
            if (m_Frame == 20)
            {
                m_Source.Play();
                Console.WriteLine("switches sound at real ms " + (int)(Time.realtimeSinceStartup * 1000f + 0.5f));
            }
        }
    }
}
