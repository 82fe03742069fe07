using System;
using ArdynEngine;

namespace Scenarios
{
    // After the animators ran (LateUpdate), compares where root motion put
    // the object with the summed Time.deltaTime: a walker moves one unit per
    // second of its looping clip and its own y curve is not applied; a
    // still one (root motion off) follows its own curves and loses the
    // bone's movement, which is in the motion frame; a kinematic body
    // takes the motion and the transform follows the body. The walker ends
    // the run.
    public class WalkerProbe : MonoBehaviour
    {
        public string kind;

        Animator animator;
        Transform body;
        float total;
        int frames;
        int mismatches;
        float stoppedAt = -1;

        void Start()
        {
            animator = GetComponent<Animator>();
            body = transform.Find("Body");
        }

        void Check(string what, float expected, float actual)
        {
            if (Math.Abs(expected - actual) > 1e-4f)
            {
                ++mismatches;
                Console.WriteLine("MISMATCH " + kind + " " + what + " expected " + expected + " got " + actual +
                                  " at " + total);
            }
        }

        void LateUpdate()
        {
            ++frames;
            if (stoppedAt < 0)
                total += Time.deltaTime;
            Vector3 p = transform.position;
            if (kind == "walker")
            {
                Check("x", total, p.x);
                Check("y", 0, p.y);
                Check("body", 0, body.localPosition.x);
            }
            else if (kind == "still")
            {
                Check("x", 0, p.x);
                Check("y", 2 * (total - (float)Math.Floor(total)), p.y);
                // The bone is still expressed in the clip's motion frame.
                Check("body", 0, body.localPosition.x);
            }
            else if (kind == "kinematic")
            {
                if (frames == 60)
                {
                    animator.enabled = false;
                    stoppedAt = total;
                }
                if (frames == 80)
                    Check("x", stoppedAt, p.x);
            }
            if (frames == 90)
            {
                Console.WriteLine(kind + " at " + total + " x " + p.x + " y " + p.y + " mismatches " + mismatches);
                if (kind == "walker")
                    Application.Quit();
            }
        }
    }
}
