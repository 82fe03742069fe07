using System;
using ArdynEngine;

namespace Scenarios
{
    // The test-only probe of the match's figures, added to both scenes; on
    // the menu it loads the match at once, in the mode the preference file
    // holds. It
    // prints, in game time: every round's length from its kickoff to the
    // load that ends it; every hop of a player (a jump from the ground) with
    // whether it came down on its feet; every fall (a player's body tilted
    // past lying) with the time it took to stand again, or "down" when the
    // round ended first; where the ball came to lie still; and the match's
    // end. It quits a second after the
    // match is over. Its statics outlive the scene loads.
    public class MatchFigures : MonoBehaviour
    {
        // A body tilted further than this from upright lies on the floor; it
        // stands again once it is within the standing angle.
        const float kFallenAngle = 70f;
        const float kStandingAngle = 30f;
        // On its feet: upright within this angle when the feet touch down.
        const float kLandedAngle = 45f;

        // A ball slower than this for this long lies still; where it lies is
        // where rounds stall.
        const float kStillSpeed = 0.05f;
        const float kStillSeconds = 3f;
        // A round this long reports where its ball and the players are, this
        // often.
        const float kLongRound = 45f;
        const float kLongReportEvery = 5f;

        static int s_Rounds;
        static float s_MatchStart = -1f, s_OverAt = -1f;
        static bool s_Over;

        Ball m_Ball;
        float m_KickoffAt = -1f;
        PlayerBody[] m_Players;
        bool[] m_WasAirborne;
        float m_StillSince = -1f;
        bool m_StillReported;
        float m_NextLongReport;
        float[] m_FellAt;

        static void Say(string text) { Console.WriteLine("figures " + text); }
        static string Seconds(float t) { return t.ToString("F2"); }

        void Start()
        {
            // The mode comes from the preference file: the menu goes straight
            // on to the match.
            if (Application.loadedLevelName != Roles.matchSceneName)
            {
                Application.LoadLevel(Roles.matchSceneName);
                return;
            }
            GameObject ball = GameObject.Find(Roles.ballObjectName);
            m_Ball = ball != null ? ball.GetComponent<Ball>() : null;
            if (s_MatchStart < 0f)
                s_MatchStart = Time.time;
            string[] names = { Roles.sideAFirstPlayerName, Roles.sideASecondPlayerName,
                               Roles.sideBFirstPlayerName, Roles.sideBSecondPlayerName };
            m_Players = new PlayerBody[names.Length];
            m_WasAirborne = new bool[names.Length];
            m_FellAt = new float[names.Length];
            for (int i = 0; i < names.Length; ++i)
            {
                GameObject player = GameObject.Find(names[i]);
                m_Players[i] = player != null ? player.GetComponent<PlayerBody>() : null;
                m_FellAt[i] = -1f;
            }
        }

        // The body's tilt from upright in degrees, 0 to 180.
        static float Tilt(PlayerBody player)
        {
            float angle = player.bodyTransform.eulerAngles.z % 360f;
            if (angle < 0f)
                angle += 360f;
            return angle > 180f ? 360f - angle : angle;
        }

        // Where the players are: each body's x, its tilt, whether it is on
        // the ground and whether the ball is in its reach.
        string Players()
        {
            string text = " players";
            foreach (PlayerBody player in m_Players)
                if (player != null && player.bodyTransform != null)
                    text += " " + player.name + " " + player.bodyTransform.position.x.ToString("F2") + " tilt " +
                            Tilt(player).ToString("F0") + (player.grounded ? " grounded" : " in the air") +
                            (player.ballInReach ? " reach" : "");
            return text;
        }

        void FixedUpdate()
        {
            if (m_Players == null || s_Over)
                return;
            if (m_Ball != null && m_Ball.ballRigidbody != null && !m_Ball.ballRigidbody.isKinematic)
            {
                if (m_KickoffAt < 0f)
                    m_KickoffAt = Time.time;
                Vector2 v = m_Ball.ballRigidbody.velocity;
                // A round that runs long: where the ball is, every few seconds.
                if (Time.time - m_KickoffAt >= kLongRound && Time.time >= m_NextLongReport)
                {
                    m_NextLongReport = Time.time + kLongReportEvery;
                    Vector3 p = m_Ball.variantTransform.position;
                    Say("long round ball at " + p.x.ToString("F2") + " " + p.y.ToString("F2") + " speed " +
                        Math.Sqrt(v.x * v.x + v.y * v.y).ToString("F2") + " touching " +
                        (m_Ball.touchingSideA ? "A" : "") + (m_Ball.touchingSideB ? "B" : "") + " after " +
                        Seconds(Time.time - m_KickoffAt) + Players());
                }
                if (v.x * v.x + v.y * v.y >= kStillSpeed * kStillSpeed)
                {
                    m_StillSince = -1f;
                    m_StillReported = false;
                }
                else if (m_StillSince < 0f)
                    m_StillSince = Time.time;
                else if (!m_StillReported && Time.time - m_StillSince >= kStillSeconds)
                {
                    m_StillReported = true;
                    Vector3 p = m_Ball.variantTransform.position;
                    Say("still ball at " + p.x.ToString("F2") + " " + p.y.ToString("F2") + " touching " +
                        (m_Ball.touchingSideA ? "A" : "") + (m_Ball.touchingSideB ? "B" : "") + " after " +
                        Seconds(Time.time - m_KickoffAt));
                }
            }
            for (int i = 0; i < m_Players.Length; ++i)
            {
                PlayerBody player = m_Players[i];
                if (player == null || player.bodyTransform == null)
                    continue;
                float tilt = Tilt(player);
                bool airborne = player.jumped && !player.grounded;
                if (m_WasAirborne[i] && player.grounded)
                    Say("hop " + player.name + " feet " + (tilt <= kLandedAngle) + " tilt " + tilt.ToString("F0"));
                m_WasAirborne[i] = airborne;
                if (m_FellAt[i] < 0f && tilt > kFallenAngle)
                    m_FellAt[i] = Time.time;
                else if (m_FellAt[i] >= 0f && tilt < kStandingAngle)
                {
                    Say("fall " + player.name + " stood after " + Seconds(Time.time - m_FellAt[i]));
                    m_FellAt[i] = -1f;
                }
            }
        }

        void LateUpdate()
        {
            if (m_Players == null)
                return;
            if (!s_Over && GamePrefs.Get(GamePrefs.MatchOver) == 1)
            {
                s_Over = true;
                s_OverAt = Time.time;
                Say("over " + GamePrefs.Get(GamePrefs.ScoreFirst) + ":" + GamePrefs.Get(GamePrefs.ScoreSecond) +
                    " after " + Seconds(Time.time - s_MatchStart));
            }
            if (s_Over && Time.time > s_OverAt + 1f)
                Application.Quit();
        }

        void OnDisable()
        {
            // The scene is going: the round it held ends here.
            if (m_Players == null)
                return;
            ++s_Rounds;
            if (m_KickoffAt >= 0f)
                Say("round " + s_Rounds + " lasted " + Seconds(Time.time - m_KickoffAt) + " at " +
                    GamePrefs.Get(GamePrefs.ScoreFirst) + ":" + GamePrefs.Get(GamePrefs.ScoreSecond));
            for (int i = 0; i < m_Players.Length; ++i)
                if (m_FellAt[i] >= 0f && m_Players[i] != null)
                    Say("fall " + m_Players[i].name + " down for " + Seconds(Time.time - m_FellAt[i]));
        }
    }
}
