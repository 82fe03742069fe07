using System;
using ArdynEngine;

namespace BehaviourPlayer
{
    // Prints its life-cycle calls with the frame they ran in.
    public class PlayerProbe : MonoBehaviour
    {
        bool m_Updated;

        void Report(string what) { Console.WriteLine("probe " + gameObject.name + " " + what + " " + Time.frameCount); }

        void Awake() { Report("Awake"); }
        void OnEnable() { Report("OnEnable"); }
        void Start() { Report("Start"); }
        void Update()
        {
            if (m_Updated)
                return;
            m_Updated = true;
            Report("Update");
        }
        void OnDisable() { Report("OnDisable"); }
        void OnDestroy() { Report("OnDestroy"); }
    }

    public class ThrowingProbe : MonoBehaviour
    {
        void Report(string what) { Console.WriteLine("probe " + gameObject.name + " " + what + " " + Time.frameCount); }

        void Awake()
        {
            Report("Awake");
            throw new InvalidOperationException("awake failed on purpose");
        }
        void OnEnable() { Report("OnEnable"); }
        void Start() { Report("Start"); }
        void Update() { Report("Update"); }
        void OnDisable() { Report("OnDisable"); }
    }

    // Changes the scene frame by frame and says so before each change.
    public class Director : MonoBehaviour
    {
        int m_Frames;

        void Say(string what) { Console.WriteLine("director " + what + " " + Time.frameCount); }

        void Update()
        {
            ++m_Frames;
            if (m_Frames == 2)
            {
                Say("enables Dormant");
                GameObject.Find("Dormant").GetComponent<PlayerProbe>().enabled = true;
            }
            else if (m_Frames == 3)
            {
                Say("activates Sleeper");
                transform.Find("Sleeper").gameObject.SetActive(true);
            }
            else if (m_Frames == 4)
            {
                Say("adds Added");
                new GameObject("Added").AddComponent<PlayerProbe>();
            }
            else if (m_Frames == 5)
            {
                Say("destroys Awake");
                Destroy(GameObject.Find("Awake"));
            }
        }
    }
}
