using ArdynEngine;

namespace Scenarios
{
    // Tells the check that the scene's objects woke.
    public class SceneProbe : MonoBehaviour
    {
        void Start()
        {
            Debug.Log("particle scene awake");
        }
    }
}
