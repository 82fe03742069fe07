using System;
using ArdynEngine;

namespace Scenarios
{
    // Rides along in both of the game's scenes. In the menu it sets the
    // case's preferences (GAME_CASE) and loads the match; in the match it
    // watches the four ragdolls and the score and prints what they do:
    //   stand     no input: each player's largest tilt from upright over 20 s
    //   hop       one press and release (the input file, some 2.6 s into
    //             the match, once every player has come to rest) of the
    //             player GAME_PLAYER: whether it stood at the press, its
    //             rise, which of its parts touch the ground first once it is
    //             in the air, and its largest tilt over the last second of
    //             the watch. It landed on its feet when it stood at the
    //             press, its first touch of the ground was by its lower legs
    //             alone (not its head, body or thighs) and it ends up
    //             standing (within 30 degrees of upright over that last
    //             second). Whether its head went down on the ground between
    //             the landing and the end is told too.
    //   computer  one press of side A against the computer: when side B
    //             scores
    //   held      PlayerA1, standing, pressed for two steps while a force
    //             against its jump keeps its feet on the ground: whether it
    //             is grounded just after that press and 0.8 s later, and the
    //             rise of its next, free hop
    public class TuningProbe : MonoBehaviour
    {
        static readonly string[] s_Players = { "PlayerA1", "PlayerA2", "PlayerB1", "PlayerB2" };
        static string s_Case;
        // 1.5 s of game time at the match's fixed step.
        const int SettleSteps = 88;
        // The end of the hop's watch, in game time: the input files press at
        // frame 180, some 2.6 s into the match.
        const float HopEndTime = 8.0f;
        // A rise of the body above its rest that counts as a hop.
        const float HopHeight = 0.3f;
        const float UprightTilt = 30.0f;
        // The hopping player's parts, feet first: the lower legs are its
        // feet; its head on the ground is a fall (its body may sit down).
        static readonly string[] s_HopParts = {
            Roles.lowerLegPartNameA, Roles.lowerLegPartNameB, Roles.frontLegPartName, Roles.backLegPartName,
            Roles.bodyPartName, Roles.headPartName };
        const int FeetParts = 2;
        const int HeadPart = 5;
        static bool s_Reported;

        Transform[] m_Bodies;
        float[] m_MaxTilt;
        int m_Frame;
        // The hop's watch.
        int m_Hopper = -1;
        PlayerBody m_HopperBody;
        GroundTouch[] m_Touches;
        bool m_Pressed;
        float m_RestY;
        bool m_StoodAtPress;
        float m_Rise;
        bool m_Airborne;
        string m_FirstTouch;
        bool m_FeetFirst;
        float m_LandingTilt = -1.0f;
        bool m_HeadDownAfter;
        float m_EndTilt;

        // The held case's steps: the held press, the free one, the end.
        const int HeldPressStep = 150;
        const int FreePressStep = 210;
        const int HeldEndStep = 290;
        float m_HeldRestY, m_HeldTop;

        static void Say(string text) { Console.WriteLine(text); }

        static float Tilt(Transform body)
        {
            float z = body.eulerAngles.z;
            return z > 180.0f ? 360.0f - z : z;
        }

        void Start()
        {
            if (Application.loadedLevelName == Roles.matchSceneName)
            {
                m_Bodies = new Transform[s_Players.Length];
                m_MaxTilt = new float[s_Players.Length];
                for (int i = 0; i < s_Players.Length; ++i)
                {
                    GameObject player = GameObject.Find(s_Players[i]);
                    m_Bodies[i] = player != null ? player.transform.Find(Roles.bodyPartName) : null;
                }
                if (s_Case == "hop")
                    StartHopWatch();
                return;
            }
            s_Case = Environment.GetEnvironmentVariable("GAME_CASE") ?? "";
            if (s_Case == "lint")
                return;
            // A new match waits for both sides: without a press the ball
            // hangs still and the players stand alone.
            GamePrefs.Set(GamePrefs.NewMatch, 1);
            GamePrefs.Set(GamePrefs.ScoreFirst, 0);
            GamePrefs.Set(GamePrefs.ScoreSecond, 0);
            GamePrefs.Set(GamePrefs.MatchOver, 0);
            GamePrefs.Set(GamePrefs.VersusComputer, s_Case == "computer" ? 1 : 0);
            // A hop drives one player: one button a player.
            GamePrefs.Set(GamePrefs.TwoPerSide, s_Case == "hop" ? 1 : 0);
            Application.LoadLevel(Roles.matchSceneName);
        }

        static string YesNo(bool value) { return value ? "yes" : "no"; }

        // A press whose jump is cancelled by an equal force the other way in
        // the same step: the feet never leave the ground, as under a player
        // lying on top.
        void WatchHeld()
        {
            PlayerBody player = m_Bodies[0].parent.GetComponent<PlayerBody>();
            float y = m_Bodies[0].position.y;
            if (m_Frame == HeldPressStep)
            {
                player.Press();
                Vector3 d = (m_Bodies[0].GetWorldUp() * 1.3f + Vector3.AxisY * 1.2f) / 2.0f;
                Vector3 against = d * (-0.75f * player.normalJumpForce / Time.fixedDeltaTime);
                player.bodyRigidbody.AddForce(new Vector2(against.x, against.y), ForceMode2D.Force);
            }
            else if (m_Frame == HeldPressStep + 1)
                Say("held grounded after the press " + YesNo(player.grounded));
            else if (m_Frame == HeldPressStep + 2)
                player.Release();
            else if (m_Frame == HeldPressStep + 40)
                Say("held grounded 0.8 s later " + YesNo(player.grounded));
            else if (m_Frame == FreePressStep)
            {
                m_HeldRestY = m_HeldTop = y;
                player.Press();
            }
            else if (m_Frame == FreePressStep + 15)
                player.Release();
            else if (m_Frame == HeldEndStep)
            {
                Say("held next hop rise " + (m_HeldTop - m_HeldRestY).ToString("F2"));
                s_Reported = true;
            }
            if (m_Frame > FreePressStep)
                m_HeldTop = Mathf.Max(m_HeldTop, y);
        }

        void StartHopWatch()
        {
            m_Hopper = Array.IndexOf(s_Players, Environment.GetEnvironmentVariable("GAME_PLAYER"));
            if (m_Hopper < 0 || m_Bodies[m_Hopper] == null)
            {
                Say("hop: GAME_PLAYER names none of the players");
                return;
            }
            Transform player = m_Bodies[m_Hopper].parent;
            m_HopperBody = player.GetComponent<PlayerBody>();
            m_Touches = new GroundTouch[s_HopParts.Length];
            for (int k = 0; k < s_HopParts.Length; ++k)
                m_Touches[k] = player.Find(s_HopParts[k]).gameObject.AddComponent<GroundTouch>();
        }

        bool Touches(int first, int end)
        {
            for (int k = first; k < end; ++k)
                if (m_Touches[k].Touching())
                    return true;
            return false;
        }

        // Before the press (the player's canJump, which every press clears):
        // the rest height and whether the player stands (its feet on the
        // ground, its body within 30 degrees of upright). After it: the rise;
        // the moment none of its parts touches the ground (it is in the
        // air); then the parts that touch the ground first; then whether its
        // head comes down on it. Touching another player is neither:
        // a hop among the others may bump them or land on their feet.
        void WatchHop()
        {
            Transform body = m_Bodies[m_Hopper];
            float tilt = Tilt(body);
            // Until its first press the player may jump.
            if (m_HopperBody.canJump && !m_Pressed)
            {
                m_RestY = body.position.y;
                m_StoodAtPress = tilt <= UprightTilt && Touches(0, FeetParts);
                return;
            }
            m_Pressed = true;
            m_Rise = Mathf.Max(m_Rise, body.position.y - m_RestY);
            if (Time.time >= HopEndTime - 1.0f)
                m_EndTilt = Mathf.Max(m_EndTilt, tilt);
            if (!m_Airborne)
            {
                if (m_Rise <= HopHeight || Touches(0, s_HopParts.Length))
                    return;
                m_Airborne = true;
                foreach (GroundTouch touch in m_Touches)
                    touch.touched = false;
                return;
            }
            if (m_FirstTouch == null)
            {
                string parts = "";
                bool feetOnly = true;
                for (int k = 0; k < m_Touches.Length; ++k)
                {
                    if (!m_Touches[k].touched)
                        continue;
                    parts += (parts.Length > 0 ? "+" : "") + s_HopParts[k];
                    feetOnly &= k < FeetParts;
                }
                if (parts.Length == 0)
                    return;
                m_FirstTouch = parts;
                m_FeetFirst = feetOnly;
                m_LandingTilt = tilt;
                foreach (GroundTouch touch in m_Touches)
                    touch.touched = false;
                return;
            }
            m_HeadDownAfter |= m_Touches[HeadPart].touched;
        }

        void FixedUpdate()
        {
            if (m_Bodies == null || s_Case == "lint")
                return;
            // Once the case is told, the run has nothing more to show.
            if (s_Reported)
            {
                Application.Quit();
                return;
            }
            ++m_Frame;
            for (int i = 0; i < m_Bodies.Length; ++i)
            {
                if (m_Bodies[i] == null)
                    continue;
                // The round starts with every player dropped from a random
                // lift with a random spin; the watch begins once they landed.
                if (m_Frame > SettleSteps)
                    m_MaxTilt[i] = Mathf.Max(m_MaxTilt[i], Tilt(m_Bodies[i]));
            }
            GroundTouch.step = m_Frame;
            if (m_Touches != null)
                WatchHop();
            if (Environment.GetEnvironmentVariable("GAME_TRACE") != null && m_Frame % 25 == 0)
            {
                string line = "trace " + Time.time.ToString("F1");
                for (int i = 0; i < m_Bodies.Length; ++i)
                {
                    PlayerBody b = m_Bodies[i].parent.GetComponent<PlayerBody>();
                    line += " | " + Tilt(m_Bodies[i]).ToString("F0") + (b.grounded ? " G " : " - ") +
                            m_Bodies[i].position.y.ToString("F2");
                }
                Say(line);
            }
            if (s_Case == "stand" && m_Frame >= SettleSteps + 1177)
            {
                for (int i = 0; i < m_Bodies.Length; ++i)
                    Say("stand " + s_Players[i] + " tilt " + m_MaxTilt[i].ToString("F1") + " from 1.5 s to " +
                        Time.time.ToString("F1") + " s");
                s_Reported = true;
            }
            if (s_Case == "held")
                WatchHeld();
            if (m_Touches != null && Time.time >= HopEndTime)
            {
                Say("hop " + s_Players[m_Hopper] + " stood at press " + YesNo(m_StoodAtPress) + " rise " +
                    m_Rise.ToString("F2") + " first touch " + (m_FirstTouch ?? "none") + " at tilt " +
                    m_LandingTilt.ToString("F1") + " head down after " + YesNo(m_HeadDownAfter) +
                    " last second's tilt " + m_EndTilt.ToString("F1") + " landed " +
                    YesNo(m_StoodAtPress && m_FeetFirst && m_EndTilt <= UprightTilt));
                s_Reported = true;
            }
            if (s_Case == "computer" && GamePrefs.Get(GamePrefs.ScoreSecond) > 0)
            {
                Say("computer scored at " + Time.time.ToString("F1") + " score " + GamePrefs.Get(GamePrefs.ScoreFirst) +
                    ":" + GamePrefs.Get(GamePrefs.ScoreSecond));
                s_Reported = true;
            }
        }
    }
}
