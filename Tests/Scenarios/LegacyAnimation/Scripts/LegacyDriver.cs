using System;
using ArdynEngine;

namespace Scenarios
{
    // Drives the walker's Animation from Update and, in LateUpdate (after the
    // animation wrote), compares the positions with the clips' own curves at
    // the time each state should have reached: "slide" loops x = 2 t over
    // 1 s on the walker, "bob" moves the arm's y = 2 t once over 0.5 s.
    public class LegacyDriver : MonoBehaviour
    {
        Animation animation;
        Transform arm;
        string phase = "slide";
        float slideTime;
        float bobTime;
        float phaseTime;
        float frozenX;
        bool firstFrame = true;
        bool slideFaded;
        bool bobFaded;
        int steps;
        int bobEnds;
        int mismatches;

        void Start()
        {
            animation = GetComponent<Animation>();
            arm = transform.Find("Arm");
            Console.WriteLine("animation found " + (animation != null) + ", arm found " + (arm != null) + ", clips "
                + animation.GetClipCount() + ", playing slide " + animation.IsPlaying("slide"));
        }

        void OnStep(int which)
        {
            ++steps;
            Console.WriteLine("step " + which + " in " + phase + " at " + slideTime.ToString("0.000"));
        }

        void OnBobEnd(float value)
        {
            ++bobEnds;
            Console.WriteLine("bob end " + value + " in " + phase + " at " + bobTime.ToString("0.000"));
        }

        void Enter(string next)
        {
            phase = next;
            phaseTime = 0;
            Console.WriteLine("phase " + next + " x " + transform.localPosition.x.ToString("0.000") + " y "
                + arm.localPosition.y.ToString("0.000"));
        }

        void Update()
        {
            // A state shows its first pose in the frame it is played and
            // advances from the next frame on. Slide was played when the
            // scene loaded, in the first frame.
            float dt = firstFrame ? 0 : Time.deltaTime;
            firstFrame = false;
            phaseTime += dt;
            slideTime += dt;
            bobTime += dt;
            if (phase == "slide" && slideTime >= 1.25f)
            {
                // Stop the loop a quarter into its second turn and play bob,
                // with slide queued after it.
                frozenX = transform.localPosition.x;
                animation.Stop();
                animation.Play("bob");
                animation.PlayQueued("slide");
                bobTime = 0;
                Enter("bob");
            }
            else if (phase == "queued" && phaseTime >= 0.6f)
            {
                animation.CrossFade("bob", 0.3f);
                bobTime = 0;
                Enter("fade");
            }
            else if (phase == "fade" && phaseTime >= 0.8f)
            {
                Enter("done");
                Console.WriteLine("playing " + animation.isPlaying + " slide " + animation.IsPlaying("slide")
                    + " bob " + animation.IsPlaying("bob"));
                Console.WriteLine("steps: " + steps);
                Console.WriteLine("bob ends: " + bobEnds);
                Console.WriteLine("mismatches: " + mismatches);
                Application.Quit();
            }
        }

        void Expect(string what, float seen, float wanted)
        {
            if (Math.Abs(seen - wanted) > 0.002f)
            {
                ++mismatches;
                Console.WriteLine("MISMATCH " + phase + " " + what + " " + seen + " wanted " + wanted + " at "
                    + slideTime + " / " + bobTime);
            }
        }

        static float Loop(float time)
        {
            return 2 * (time - (float)Math.Floor(time));
        }

        void LateUpdate()
        {
            float x = transform.localPosition.x;
            float y = arm.localPosition.y;
            if (phase == "slide")
            {
                Expect("x", x, Loop(slideTime));
                Expect("y", y, 0);
            }
            else if (phase == "bob")
            {
                if (!animation.IsPlaying("bob"))
                {
                    // The queued slide starts in the update that ends bob.
                    slideTime = 0;
                    Console.WriteLine("queued slide started, bob at " + bobTime.ToString("0.000") + " x "
                        + x.ToString("0.000") + " y " + y.ToString("0.000") + " playing slide "
                        + animation.IsPlaying("slide"));
                    Enter("queued");
                    return;
                }
                Expect("x", x, frozenX);
                Expect("y", y, 2 * bobTime);
            }
            else if (phase == "queued")
            {
                Expect("x", x, Loop(slideTime));
                if (!animation.IsPlaying("slide"))
                    Expect("slide playing", 0, 1);
            }
            else if (phase == "fade")
            {
                // Each property has one state, so its value is that state's
                // whatever the state's weight, until the weight reaches zero:
                // slide fades out over 0.3 s from the cross-fade on, and bob,
                // played once, fades in and then out again over its last
                // 0.3 s.
                if (phaseTime > 0 && phaseTime < 0.25f)
                {
                    Expect("y", y, 2 * bobTime);
                    Expect("x", x, Loop(slideTime));
                }
                else if (phaseTime > 0 && bobTime < 0.45f)
                    Expect("y", y, 2 * bobTime);
                if (!slideFaded && !animation.IsPlaying("slide"))
                {
                    slideFaded = true;
                    Console.WriteLine("slide faded out after " + phaseTime.ToString("0.000"));
                }
                if (!bobFaded && !animation.IsPlaying("bob"))
                {
                    bobFaded = true;
                    Console.WriteLine("bob stopped at " + bobTime.ToString("0.000") + " y " + y.ToString("0.000"));
                }
            }
        }
    }
}
