using System.Collections.Generic;
using ArdynEngine;

namespace BehaviourTests
{
    // What the fixtures did, in order; the native tests take and compare it.
    public static class Trace
    {
        static readonly List<string> s_Entries = new List<string>();

        public static void Add(string entry) { s_Entries.Add(entry); }

        public static void Add(Component component, string what) { Add(component.gameObject.name + ":" + what); }

        // The entries so far, joined by '|', and a fresh start.
        public static string Take()
        {
            string text = string.Join("|", s_Entries.ToArray());
            s_Entries.Clear();
            return text;
        }
    }
}
