using System;
using ArdynEngine;

namespace Scenarios
{
    // Asks to quit in the call the environment names ("QUIT_IN": Awake,
    // Start, Update, or a frame number for a later Update) and says which
    // frames it saw; never returns from the Update of the frame "LOOP_IN"
    // names.
    public class QuitProbe : MonoBehaviour
    {
        static string When { get { return Environment.GetEnvironmentVariable("QUIT_IN") ?? ""; } }

        void Quit(string where)
        {
            Console.WriteLine("quit asked in " + where);
            Application.Quit();
        }

        void Awake() { if (When == "Awake") Quit("Awake"); }
        void Start() { if (When == "Start") Quit("Start"); }

        void Update()
        {
            Console.WriteLine("update in frame " + Time.frameCount);
            if (When == "Update" || When == Time.frameCount.ToString())
                Quit("Update");
            if (Environment.GetEnvironmentVariable("LOOP_IN") == Time.frameCount.ToString())
            {
                Console.WriteLine("looping forever");
                for (long turns = 0; turns >= 0; turns += 0)
                {
                }
            }
        }
    }
}
