using System;
using ArdynEngine;

namespace Scenarios
{
    // Rides along in both of the game's scenes. In the menu it sets the
    // case's preferences (GAME_CASE) and loads the match; in the match it
    // watches the four ragdolls and the score and prints what they do:
    //   stand     no input: each player's largest tilt from upright over 20 s
    //   hop       one press and release (the input file) of the player
    //             GAME_PLAYER: its rise, and its tilt when its feet touch
    //             the ground again (on its feet: within 30 degrees)
    //   computer  one press of side A against the computer: when side B
    //             scores
    public class TuningProbe : MonoBehaviour
    {
        static readonly string[] s_Players = { "PlayerA1", "PlayerA2", "PlayerB1", "PlayerB2" };
        static string s_Case;
        // 1.5 s of game time at the match's fixed step.
        const int SettleSteps = 88;
        const int HopRestSteps = 59;
        // A rise of the body above its rest that counts as a hop.
        const float HopHeight = 0.3f;
        static bool s_Reported;

        Transform[] m_Bodies;
        float[] m_MaxTilt;
        float[] m_HopRestY;
        float[] m_Rise;
        bool[] m_Airborne;
        float[] m_LandingTilt;
        int m_Frame;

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
                m_HopRestY = new float[s_Players.Length];
                m_Rise = new float[s_Players.Length];
                m_Airborne = new bool[s_Players.Length];
                m_LandingTilt = new float[s_Players.Length];
                for (int i = 0; i < s_Players.Length; ++i)
                    m_LandingTilt[i] = -1.0f;
                for (int i = 0; i < s_Players.Length; ++i)
                {
                    GameObject player = GameObject.Find(s_Players[i]);
                    m_Bodies[i] = player != null ? player.transform.Find(Roles.bodyPartName) : null;
                }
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
            // A hop drives one player each side: one button a player.
            GamePrefs.Set(GamePrefs.TwoPerSide, s_Case == "hop" ? 1 : 0);
            Application.LoadLevel(Roles.matchSceneName);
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
                // A hop's press comes after a second of game time.
                if (m_Frame == HopRestSteps)
                    m_HopRestY[i] = m_Bodies[i].position.y;
                if (m_Frame > HopRestSteps)
                    m_Rise[i] = Mathf.Max(m_Rise[i], m_Bodies[i].position.y - m_HopRestY[i]);
                // Landing: the first foot contact after the player left the
                // ground in a hop.
                PlayerBody body = m_Bodies[i].parent.GetComponent<PlayerBody>();
                if (m_Rise[i] > HopHeight && !body.grounded)
                    m_Airborne[i] = true;
                if (m_Airborne[i] && body.grounded && m_LandingTilt[i] < 0.0f)
                    m_LandingTilt[i] = Tilt(m_Bodies[i]);
            }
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
            if (s_Case == "hop" && Time.time >= 6.5f)
            {
                int i = Array.IndexOf(s_Players, Environment.GetEnvironmentVariable("GAME_PLAYER"));
                if (i >= 0 && m_Bodies[i] != null)
                {
                    bool landed = m_LandingTilt[i] >= 0.0f && m_LandingTilt[i] <= 30.0f;
                    Say("hop " + s_Players[i] + " rise " + m_Rise[i].ToString("F2") + " landing tilt " +
                        m_LandingTilt[i].ToString("F1") + " landed " + (landed ? "yes" : "no"));
                }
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
