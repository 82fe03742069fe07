using System;
using ArdynEngine;

namespace Scenarios
{
    // Rides along in both of the game's scenes. In the menu it sets the
    // case's preferences (GAME_CASE) and loads the match; in the match it
    // watches the four ragdolls and the score and prints what they do:
    //   stand     no input: each player's largest tilt from upright
    //   hop       one press and release (the input file): each side-A player's
    //             rise and whether it stands again afterwards
    //   computer  one press of side A against the computer: when side B
    //             scores
    public class TuningProbe : MonoBehaviour
    {
        static readonly string[] s_Players = { "PlayerA1", "PlayerA2", "PlayerB1", "PlayerB2" };
        static string s_Case;
        static bool s_Reported;

        Transform[] m_Bodies;
        float[] m_MaxTilt;
        float[] m_RestY;
        float[] m_Rise;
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
                m_RestY = new float[s_Players.Length];
                m_Rise = new float[s_Players.Length];
                for (int i = 0; i < s_Players.Length; ++i)
                {
                    GameObject player = GameObject.Find(s_Players[i]);
                    m_Bodies[i] = player != null ? player.transform.Find(Roles.bodyPartName) : null;
                }
                return;
            }
            s_Case = Environment.GetEnvironmentVariable("GAME_CASE") ?? "";
            // A new match waits for both sides: without a press the ball
            // hangs still and the players stand alone.
            GamePrefs.Set(GamePrefs.NewMatch, 1);
            GamePrefs.Set(GamePrefs.ScoreFirst, 0);
            GamePrefs.Set(GamePrefs.ScoreSecond, 0);
            GamePrefs.Set(GamePrefs.MatchOver, 0);
            GamePrefs.Set(GamePrefs.VersusComputer, s_Case == "computer" ? 1 : 0);
            Application.LoadLevel(Roles.matchSceneName);
        }

        void FixedUpdate()
        {
            if (m_Bodies == null || s_Reported)
                return;
            ++m_Frame;
            for (int i = 0; i < m_Bodies.Length; ++i)
            {
                if (m_Bodies[i] == null)
                    continue;
                // The first half second settles the random lift of the start.
                if (m_Frame == 25)
                    m_RestY[i] = m_Bodies[i].position.y;
                if (m_Frame > 25)
                {
                    m_MaxTilt[i] = Mathf.Max(m_MaxTilt[i], Tilt(m_Bodies[i]));
                    m_Rise[i] = Mathf.Max(m_Rise[i], m_Bodies[i].position.y - m_RestY[i]);
                }
            }
            if (s_Case == "stand" && Time.time >= 20.0f)
            {
                for (int i = 0; i < m_Bodies.Length; ++i)
                    Say("stand " + s_Players[i] + " tilt " + m_MaxTilt[i].ToString("F1") + " at " + Time.time.ToString("F1"));
                s_Reported = true;
            }
            if (s_Case == "hop" && Time.time >= 4.0f)
            {
                for (int i = 0; i < 2; ++i)
                {
                    bool upright = Tilt(m_Bodies[i]) <= 30.0f;
                    bool down = m_Bodies[i].position.y - m_RestY[i] < 0.2f;
                    Say("hop " + s_Players[i] + " rise " + m_Rise[i].ToString("F2") + " tilt now " +
                        Tilt(m_Bodies[i]).ToString("F1") + " landed " + (upright && down ? "yes" : "no"));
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
