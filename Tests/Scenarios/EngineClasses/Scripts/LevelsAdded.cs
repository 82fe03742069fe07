using ArdynEngine;

namespace Scenarios
{
    // Loads the scenario's further scenes into this one, each beside what
    // is already there, so that each part of the scenario keeps a scene of
    // its own.
    public class LevelsAdded : MonoBehaviour
    {
        public string[] levels;

        void Awake()
        {
            foreach (string level in levels)
                Application.LoadLevelAdditive(level);
        }
    }
}
