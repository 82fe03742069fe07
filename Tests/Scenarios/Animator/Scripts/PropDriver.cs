using System;
using ArdynEngine;

namespace Scenarios
{
    // Drives the prop's animator from Update and, in LateUpdate (after the
    // animators wrote), compares what the clip wrote with the clip's own
    // curves at the time the state should have reached: the lid's scale goes
    // 1 -> 1.2 and the height 0 -> 2 over the 0.25 s "Hop".
    [Serializable]
    public struct Pose
    {
        public float tilt;
    }

    public class PropDriver : MonoBehaviour
    {
        public float height;
        public float untouched;
        public bool lit;
        public Pose pose;

        Animator animator;
        Transform lid;
        string phase = "idle";
        int phaseFrames;
        float hopTime;
        float speed = 1;
        bool playing;
        float frozenScale;
        float frozenHeight;
        int events;
        int mismatches;

        void Start()
        {
            animator = GetComponent<Animator>();
            lid = transform.Find("Lid");
            Console.WriteLine("animator found " + (animator != null) + ", lid found " + (lid != null));
        }

        void OnHopEvent(float value)
        {
            ++events;
            Console.WriteLine("hop event " + value + " at " + hopTime);
        }

        void Enter(string next)
        {
            Console.WriteLine("phase " + next + " at hop time " + hopTime);
            phase = next;
            phaseFrames = 0;
        }

        void Update()
        {
            ++phaseFrames;
            switch (phase)
            {
                case "idle":
                    if (phaseFrames > 3)
                    {
                        animator.Play("Hop");
                        hopTime = 0;
                        playing = true;
                        Enter("hop");
                    }
                    break;
                case "hop":
                    if (hopTime >= 0.08f)
                    {
                        speed = 0.5f;
                        animator.speed = speed;
                        Enter("slow");
                    }
                    break;
                case "slow":
                    if (hopTime >= 0.12f)
                    {
                        animator.enabled = false;
                        playing = false;
                        frozenScale = lid.localScale.x;
                        frozenHeight = height;
                        Enter("disabled");
                    }
                    break;
                case "disabled":
                    if (phaseFrames > 3)
                    {
                        animator.enabled = true;
                        playing = true;
                        Enter("resumed");
                    }
                    break;
                case "resumed":
                    if (hopTime >= 0.3f)
                    {
                        speed = 1;
                        animator.speed = speed;
                        animator.Play("Hop", 0, 0.5f);
                        hopTime = 0.125f;
                        Enter("midclip");
                    }
                    break;
                case "midclip":
                    if (hopTime >= 0.2f)
                    {
                        Console.WriteLine("events fired: " + events);
                        Console.WriteLine("mismatches: " + mismatches);
                        Application.Quit();
                        Enter("done");
                    }
                    break;
            }
        }

        void Expect(string what, float have, float expected)
        {
            if (Math.Abs(have - expected) > 1e-5f)
            {
                ++mismatches;
                Console.WriteLine("MISMATCH " + phase + " " + what + ": " + have + " instead of " + expected +
                                  " at hop time " + hopTime);
            }
        }

        void LateUpdate()
        {
            if (phase == "done")
                return;
            if (playing)
                hopTime += Time.deltaTime * speed;
            float progress = phase == "idle" ? 0 : Math.Min(1.0f, Math.Max(0.0f, hopTime / 0.25f));
            if (phase == "disabled")
            {
                Expect("frozen scale", lid.localScale.x, frozenScale);
                Expect("frozen height", height, frozenHeight);
            }
            else
            {
                Expect("scale", lid.localScale.x, 1 + 0.2f * progress);
                Expect("height", height, 2 * progress);
                Expect("tilt", pose.tilt, 4 * progress);
                Expect("lit", lit ? 1 : 0, progress > 0.001f ? 1 : 0);
            }
            Expect("scale y", lid.localScale.y, 1);
            Expect("lid position", lid.localPosition.x, 0.5f);
            Expect("untouched", untouched, 7);
        }
    }
}
