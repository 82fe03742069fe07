using System;
using ArdynEngine;

namespace Scenarios
{
    // Keeps one of the scene's four skinned figures, by the run's
    // ARDYN_SKIN_MODE: "flat" (an arm under a generic animator without bone
    // transforms, the renderer's bones found in the avatar), "rig" (the same
    // clip through bone transforms), "human-flat" and "human-rig" (a human's
    // arms under a humanoid animator playing muscle curves, without and with
    // bone transforms).
    public class SkinProbe : MonoBehaviour
    {
        static readonly string[] s_Modes = { "flat", "rig", "human-flat", "human-rig" };
        static readonly string[] s_Figures = { "Flat", "Rig", "HumanFlat", "HumanRig" };

        void Awake()
        {
            string mode = Environment.GetEnvironmentVariable("ARDYN_SKIN_MODE");
            int kept = Array.IndexOf(s_Modes, mode);
            if (kept < 0)
            {
                Debug.LogError("ARDYN_SKIN_MODE must be one of flat, rig, human-flat and human-rig");
                return;
            }
            for (int i = 0; i < s_Figures.Length; ++i)
                if (i != kept)
                    GameObject.Find(s_Figures[i]).SetActive(false);
            Debug.Log("skinned figure " + mode);
        }
    }
}
