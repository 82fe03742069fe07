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
        // The spin clip's events (0.5 s, looping) and those fired since the last LateUpdate.
        static readonly float[] tickTimes = { 0.05f, 0.3f, 0.4f, 0.48f };
        const float spinLength = 0.5f;
        System.Collections.Generic.List<int> ticks = new System.Collections.Generic.List<int>();
        float spinTime;
        float spinSpeed;
        int wraps;
        // The frame of a Play still plays the state it leaves, whose events come first.
        bool justPlayed;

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

        void OnTick(int which)
        {
            ticks.Add(which);
        }

        // The ticks a step of the spin clip from one time to the next should fire, in order.
        static string ExpectedTicks(float from, float to, bool wrapped)
        {
            var expected = new System.Collections.Generic.List<int>();
            if (to < from && !wrapped)
            {
                // Played backwards: from the lower time up.
                for (int i = 0; i < tickTimes.Length; ++i)
                    if (tickTimes[i] > to && tickTimes[i] <= from)
                        expected.Add(i + 1);
            }
            else if (!wrapped)
            {
                for (int i = 0; i < tickTimes.Length; ++i)
                    if (tickTimes[i] > from && tickTimes[i] <= to)
                        expected.Add(i + 1);
            }
            else
            {
                // Over the loop's end: what lies after the start, then what lies before the end.
                for (int i = 0; i < tickTimes.Length; ++i)
                    if (tickTimes[i] > from)
                        expected.Add(i + 1);
                for (int i = 0; i < tickTimes.Length; ++i)
                    if (tickTimes[i] < to)
                        expected.Add(i + 1);
            }
            return string.Join(",", expected);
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
                        animator.Play("Spin");
                        spinTime = 0;
                        spinSpeed = 6;
                        justPlayed = true;
                        ticks.Clear();
                        Enter("spin");
                    }
                    break;
                case "spin":
                    if (wraps >= 2)
                    {
                        // A state of negative speed plays its clip backwards: its
                        // normalized time 0.1 is 90 % into the clip.
                        animator.Play("Rewind", 0, 0.1f);
                        spinTime = 0.9f * spinLength;
                        spinSpeed = -6;
                        justPlayed = true;
                        ticks.Clear();
                        Enter("rewind");
                    }
                    break;
                case "rewind":
                    if (phaseFrames >= 1)
                    {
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
            if (phase == "spin" || phase == "rewind")
            {
                float from = spinTime;
                float to = spinTime + Time.deltaTime * spinSpeed;
                bool wrapped = to >= spinLength;
                if (wrapped)
                {
                    to -= spinLength;
                    ++wraps;
                }
                if (phase == "rewind" && to < 0)
                    return;
                spinTime = to;
                string expected = ExpectedTicks(from, to, wrapped);
                string fired = string.Join(",", ticks);
                ticks.Clear();
                Console.WriteLine(phase + " " + from + " -> " + to + " ticks " + fired);
                bool matches = justPlayed ? (fired == expected || fired.EndsWith("," + expected)) : fired == expected;
                justPlayed = false;
                if (!matches)
                {
                    ++mismatches;
                    Console.WriteLine("MISMATCH " + phase + " ticks " + fired + " instead of " + expected);
                }
                return;
            }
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
