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
    // round ended first; each player's idle time in a round (its input up,
    // after a settling time) and how much of it the player stood on its
    // legs; where the ball came to lie still; and the match's end. It quits
    // a second after the
    // match is over. Its statics outlive the scene loads.
    public class MatchFigures : MonoBehaviour
    {
        // A body tilted further than this from upright lies on the floor; it
        // stands again once it is within the standing angle.
        const float kFallenAngle = 70f;
        const float kStandingAngle = 30f;
        // On its feet: upright within this angle when the feet touch down.
        const float kLandedAngle = 45f;
        // Standing on its legs: the hips above the lower foot by this share
        // of the leg's length (a split or a sit is well below it).
        const float kStandingShare = 0.75f;
        // A player is idle from this long after its input went up (a hop has
        // landed by then) or after the round's scene loaded (the drop from
        // the player's lift).
        const float kSettleSeconds = 1f;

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
        // The players' names, for the reports at the round's end: the
        // unloading scene may have destroyed a player before this probe.
        string[] m_Names;
        bool[] m_WasAirborne;
        float m_StillSince = -1f;
        bool m_StillReported;
        float m_NextLongReport;
        float[] m_FellAt;
        Transform[][] m_Thighs, m_Shins;
        float[] m_IdleFrom, m_IdleTime, m_StandingTime;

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
            m_Names = names;
            m_Players = new PlayerBody[names.Length];
            m_WasAirborne = new bool[names.Length];
            m_FellAt = new float[names.Length];
            m_Thighs = new Transform[names.Length][];
            m_Shins = new Transform[names.Length][];
            m_IdleFrom = new float[names.Length];
            m_IdleTime = new float[names.Length];
            m_StandingTime = new float[names.Length];
            for (int i = 0; i < names.Length; ++i)
            {
                GameObject player = GameObject.Find(names[i]);
                m_Players[i] = player != null ? player.GetComponent<PlayerBody>() : null;
                m_FellAt[i] = -1f;
                m_IdleFrom[i] = Time.time + kSettleSeconds;
                if (player == null)
                    continue;
                Transform root = player.transform;
                m_Thighs[i] = new Transform[] { root.Find(Roles.frontLegPartName), root.Find(Roles.backLegPartName) };
                m_Shins[i] = new Transform[] { root.Find(Roles.lowerLegPartNameA), root.Find(Roles.lowerLegPartNameB) };
            }
        }

        // A leg part's end along its box: the top (+1) or the bottom (-1).
        static Vector3 End(Transform part, float side)
        {
            BoxCollider2D box = part.GetComponent<BoxCollider2D>();
            return part.TransformPoint(0f, side * box.size.y / 2f, 0f);
        }

        // Whether the player stands on its legs: its hips (the thighs' tops)
        // above its lower foot by most of a leg's length.
        bool StandsOnLegs(int i)
        {
            Transform[] thighs = m_Thighs[i], shins = m_Shins[i];
            if (thighs == null || thighs[0] == null || thighs[1] == null || shins[0] == null || shins[1] == null)
                return false;
            float hip = (End(thighs[0], 1f).y + End(thighs[1], 1f).y) / 2f;
            float foot = Math.Min(End(shins[0], -1f).y, End(shins[1], -1f).y);
            float leg = thighs[0].GetComponent<BoxCollider2D>().size.y + shins[0].GetComponent<BoxCollider2D>().size.y;
            return hip - foot >= kStandingShare * leg;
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
                // canJump is down from a press to its release.
                if (!player.canJump)
                    m_IdleFrom[i] = Time.time + kSettleSeconds;
                else if (Time.time >= m_IdleFrom[i])
                {
                    m_IdleTime[i] += Time.fixedDeltaTime;
                    if (StandsOnLegs(i))
                        m_StandingTime[i] += Time.fixedDeltaTime;
                }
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
                ReportIdle();
            }
            if (s_Over && Time.time > s_OverAt + 1f)
                Application.Quit();
        }

        void OnApplicationQuit()
        {
            // A run that ends before the match does: its round's idle time.
            if (m_Players != null)
                ReportIdle();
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
            {
                if (m_FellAt[i] >= 0f)
                    Say("fall " + m_Names[i] + " down for " + Seconds(Time.time - m_FellAt[i]));
            }
            ReportIdle();
        }

        // The idle time so far and its standing share, once.
        void ReportIdle()
        {
            for (int i = 0; i < m_Players.Length; ++i)
            {
                if (m_IdleTime[i] > 0f)
                    Say("idle " + m_Names[i] + " " + Seconds(m_IdleTime[i]) + " standing " +
                        Seconds(m_StandingTime[i]));
                m_IdleTime[i] = m_StandingTime[i] = 0f;
            }
        }
    }
}
