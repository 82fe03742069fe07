using System;
using ArdynEngine;

namespace Scenarios
{
    // Keeps one of the scene's two arms, by the run's ARDYN_SKIN_MODE: "flat"
    // (an animator without bone transforms, the renderer's bones found in
    // the avatar) or "rig" (the same clip through bone transforms).
    public class SkinProbe : MonoBehaviour
    {
        void Awake()
        {
            string mode = Environment.GetEnvironmentVariable("ARDYN_SKIN_MODE");
            if (mode != "flat" && mode != "rig")
            {
                Debug.LogError("ARDYN_SKIN_MODE must be flat or rig");
                return;
            }
            GameObject.Find(mode == "flat" ? "Rig" : "Flat").SetActive(false);
            Debug.Log("skinned arm " + mode);
        }
    }
}
