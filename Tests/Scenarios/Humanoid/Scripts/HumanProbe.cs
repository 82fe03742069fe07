using System;
using ArdynEngine;

namespace Scenarios
{
    // A humanoid of three layers whose middle layer has an IK pass:
    // OnAnimatorIK must arrive once per frame, for layer 1 only, and the
    // clip's muscles must turn the arms. Ends the run after 60 frames.
    public class HumanProbe : MonoBehaviour
    {
        int frames;
        int calls;
        int mismatches;
        int lastFrame = -1;
        Transform arm;
        Quaternion rest;
        bool turned;

        void Start()
        {
            arm = transform.Find("Hips/Spine/Chest/LeftUpperArm");
            rest = arm.localRotation;
        }

        void OnAnimatorIK(int layer)
        {
            ++calls;
            if (layer != 1)
            {
                ++mismatches;
                Console.WriteLine("MISMATCH OnAnimatorIK for layer " + layer);
            }
            if (Time.frameCount == lastFrame)
            {
                ++mismatches;
                Console.WriteLine("MISMATCH OnAnimatorIK twice in frame " + lastFrame);
            }
            lastFrame = Time.frameCount;
        }

        void LateUpdate()
        {
            ++frames;
            Quaternion q = arm.localRotation;
            if (Math.Abs(q.x - rest.x) + Math.Abs(q.y - rest.y) + Math.Abs(q.z - rest.z) > 1e-3f)
                turned = true;
            if (frames == 60)
            {
                Console.WriteLine("humanoid ik calls " + calls + " frames " + frames + " mismatches " + mismatches +
                                  " arm " + (turned ? "turned" : "still"));
                Application.Quit();
            }
        }
    }
}
