using System;
using ArdynEngine;

namespace Scenarios
{
    // Counts the runs in the preferences: prints what the earlier runs left
    // and stores one more.
    public class RunCounter : MonoBehaviour
    {
        void Start()
        {
            int runs = PlayerPrefs.GetInt("scenario.runs", 0);
            int best = PlayerPrefs.GetInt("scenario.best", -1);
            Console.WriteLine("prefs runs " + runs + " best " + best);
            PlayerPrefs.SetInt("scenario.runs", runs + 1);
            PlayerPrefs.SetInt("scenario.best", Math.Max(best, 40 + runs));
        }
    }
}
