using System;
using System.Collections.Generic;
using ArdynEngine;

namespace Scenarios
{
    // Counts the service's calls, to show who asks it.
    public class CountingRecordingBackend : IRecordingBackend
    {
        public int calls;
        public bool recording;
        public bool IsRecording() { ++calls; return recording; }
        public void StartRecording() { ++calls; }
        public void StopRecording() { ++calls; }
        public void PlayLastRecording() { ++calls; }
        public void ShowSharingView() { ++calls; }
    }

    // Drives the match scene through the case named by GAME_CASE and prints
    // what the ball, the goals and the displays do. Its statics outlive the
    // scene loads; every load has its own probe.
    public class MatchProbe : MonoBehaviour
    {
        static int s_Loads;
        static string s_Case;
        int m_Frame;
        int m_Step;
        Ball m_Ball;
        bool m_WasKinematic = true;
        float m_TimeScale = -1.0f;
        int m_ScoreFirst = -1, m_ScoreSecond = -1;
        readonly Dictionary<string, int> m_Edges = new Dictionary<string, int>();
        readonly Dictionary<string, bool> m_Was = new Dictionary<string, bool>();

        static void Say(string text) { Console.WriteLine(text); }
        static int Pref(string key) { return GamePrefs.Get(key); }
        static void Set(string key, int value) { GamePrefs.Set(key, value); }
        static string Score() { return Pref(GamePrefs.ScoreFirst) + ":" + Pref(GamePrefs.ScoreSecond); }
        static string Now() { return Time.time.ToString("F3"); }
        static bool Active(string name) { GameObject o = GameObject.Find(name); return o != null && o.activeInHierarchy; }

        void Awake()
        {
            if (s_Loads++ > 0)
                return;
            s_Case = Environment.GetEnvironmentVariable("GAME_CASE") ?? "";
            string value = Environment.GetEnvironmentVariable("GAME_VALUE") ?? "0";
            // Most cases play a round of a running match.
            Set(GamePrefs.NewMatch, 0);
            switch (s_Case)
            {
            case "push":
            case "push-standing":
            case "spot":
                Set(GamePrefs.NewMatch, 1);
                if (s_Case == "push-standing")
                    Set(GamePrefs.StandingModifierA, 1);
                break;
            case "variant":
                Set(GamePrefs.NewMatch, 1);
                Set(GamePrefs.BallVariant, int.Parse(value));
                break;
            case "newmatch":
            case "newmatch-endless":
                Set(GamePrefs.NewMatch, 1);
                Set(GamePrefs.EndlessMatch, s_Case == "newmatch-endless" ? 1 : 0);
                break;
            case "contacts":
            case "contacts-slowmo":
            case "stall":
            case "stall-held":
            case "stall-shuffled":
            case "stall-nowhere":
                Set(GamePrefs.KickoffSide, 0);
                break;
            case "out":
            case "out-over":
                Set(GamePrefs.NewMatch, 1);
                Set(GamePrefs.MatchOver, s_Case == "out-over" ? 1 : 0);
                break;
            case "goal-first":
                Goals(2, 3, 1);
                break;
            case "goal-endless":
                Goals(5, 7, 1);
                Set(GamePrefs.EndlessMatch, 1);
                break;
            case "goal-two":
                Goals(4, 4, 1);
                break;
            case "goal-pending":
                Goals(3, 4, 1);
                break;
            case "result":
                Goals(3, 5, 1);
                Set(GamePrefs.MatchOver, 1);
                Set(GamePrefs.NewMatch, 1);
                break;
            case "result-shutout":
                Goals(5, 0, 1);
                Set(GamePrefs.MatchOver, 1);
                Set(GamePrefs.NewMatch, 1);
                break;
            case "displays":
                ScoreFont();
                // Found before their Start hides them.
                m_Legacy = GameObject.Find("Legacy");
                m_GateOne = GameObject.Find("Gate One");
                Set(GamePrefs.NewMatch, 1);
                Set(GamePrefs.VisualModifierA, 1);
                Set(GamePrefs.VisualModifierB, 1);
                break;
            case "e2e":
            case "record":
                Goals(3, 1, 1);
                if (s_Case == "record")
                    Set(GamePrefs.PlatformFlag, 1);
                break;
            }
        }

        // A text mesh on the score text with a font whose every glyph is a
        // unit quad.
        static void ScoreFont()
        {
            lumoFontData font = new GameObject("Font").AddComponent<lumoFontData>();
            font.chars = new lumoFontChar[128];
            for (int i = 0; i < font.chars.Length; ++i)
            {
                lumoFontChar glyph = new lumoFontChar();
                glyph.p0 = new Vector3(0f, 1f, 0f);
                glyph.p1 = new Vector3(0.8f, 0f, 0f);
                glyph.uv0 = new Vector3(i, 1f, 0f);
                glyph.uv1 = new Vector3(i + 1f, 0f, 0f);
                glyph.advance = 1f;
                glyph.gradientUv = new Vector2[] { new Vector2(0f, 1f), new Vector2(0.25f, 1f), new Vector2(0f, 0f),
                                                   new Vector2(0.25f, 0f) };
                font.chars[i] = glyph;
            }
            font.lineHeight = 1f;
            font.kerningPairs = new lumoFontKerning[0];
            GameObject holder = GameObject.Find("ScoreText");
            holder.AddComponent<MeshFilter>();
            holder.AddComponent<MeshRenderer>();
            lumoTextMesh mesh = holder.AddComponent<lumoTextMesh>();
            mesh.maxChars = 16;
            mesh.font = font;
        }

        static void Goals(int first, int second, int kickoffSide)
        {
            Set(GamePrefs.ScoreFirst, first);
            Set(GamePrefs.ScoreSecond, second);
            Set(GamePrefs.KickoffSide, kickoffSide);
        }

        void Start()
        {
            m_Ball = GameObject.Find("Ball") != null ? GameObject.Find("Ball").GetComponent<Ball>() : null;
            Say("loaded " + Application.loadedLevelName + " #" + s_Loads + " at " + Score() + " scale " +
                Time.timeScale.ToString("F2"));
            if (s_Case == "push" || s_Case == "push-standing")
                Physics2D.gravity = new Vector2(0, 0);
            // Off the platform the next round loads at once; the platform's
            // background load lands on a frame the loading thread decides.
            if (s_Case == "e2e")
                Set(GamePrefs.PlatformFlag, 0);
        }

        bool Edge(string name, bool now)
        {
            bool before;
            m_Was.TryGetValue(name, out before);
            m_Was[name] = now;
            if (now && !before)
            {
                int count;
                m_Edges.TryGetValue(name, out count);
                m_Edges[name] = count + 1;
                return true;
            }
            return false;
        }

        int Edges(string name)
        {
            int count;
            m_Edges.TryGetValue(name, out count);
            return count;
        }

        static bool Playing(int slot) { return SoundManager.GetSource(slot).isPlaying; }

        void FixedUpdate()
        {
            ++m_Step;
            if (m_Ball == null || m_Ball.ballRigidbody == null)
                return;
            Rigidbody2D body = m_Ball.ballRigidbody;
            if (s_Case == "push" || s_Case == "push-standing")
                Push(body);
            if (s_Case == "variant")
                Variant(body);
            if (s_Case.StartsWith("stall"))
                Stall(body);
        }

        // The released ball is laid at rest on the floor, clear of the
        // stand-ins; "stall-held" touches it in every step, so that only its
        // staying in one place brings it back into play, and "stall-shuffled"
        // also moves it 1.2 to and fro every half second, as against a lying
        // player's legs; "stall-nowhere" moves it 2.4 to and fro (too far for
        // the held ball's place), as kicked between two pairs of players.
        bool m_Laid, m_Dropped, m_Restarted;
        float m_LaidAt, m_DroppedAt, m_ReleasedAt = -1f;

        void Stall(Rigidbody2D body)
        {
            if (!m_Laid && !body.isKinematic)
            {
                m_Laid = true;
                m_ReleasedAt = Time.time;
                m_Ball.variantTransform.position = new Vector3(0.5f, -2.0f, 0f);
                body.velocity = new Vector2(0, 0);
                m_LaidAt = Time.time;
                Say("stall laid");
            }
            if (m_Laid && s_Case != "stall" && !body.isKinematic)
                m_Ball.Touched();
            if (m_Laid && s_Case == "stall-shuffled" && !body.isKinematic && m_Step % 30 == 0)
            {
                Vector3 at = m_Ball.variantTransform.position;
                m_Ball.variantTransform.position = new Vector3(at.x > 0f ? -0.7f : 0.5f, at.y, at.z);
            }
            if (m_Laid && s_Case == "stall-nowhere" && !body.isKinematic && m_Step % 30 == 0)
            {
                Vector3 at = m_Ball.variantTransform.position;
                m_Ball.variantTransform.position = new Vector3(at.x > 0f ? -1.2f : 1.2f, at.y, at.z);
            }
            if (m_Laid && !m_Restarted && Pref(GamePrefs.BallOut) == 1)
            {
                m_Restarted = true;
                Say("stall restarted after " + (Time.time - m_ReleasedAt).ToString("F1") + " s of play, marker " +
                    Active(Roles.outMarkerName) + " sound " + Playing(5));
            }
            if (m_Laid && !m_Dropped && body.isKinematic)
            {
                m_Dropped = true;
                Vector3 p = m_Ball.variantTransform.position;
                m_DroppedAt = Time.time;
                Say("stall dropped after " + (m_DroppedAt - m_LaidAt).ToString("F1") + " s to " + p.x.ToString("F2") +
                    " " + p.y.ToString("F2"));
            }
            if (m_Dropped && !body.isKinematic)
            {
                m_Dropped = false;
                Say("stall in play again after " + (Time.time - m_DroppedAt).ToString("F1") + " s");
            }
        }

        void Push(Rigidbody2D body)
        {
            if (m_Step == 5)
            {
                Say("push thresholds " + m_Ball.minSquaredSpeed.ToString("F2") + " " + m_Ball.pushSpeed.ToString("F2"));
                body.isKinematic = false;
                body.velocity = new Vector2(Mathf.Sqrt(0.4f), 0);
                Say("push start " + body.velocity.SquaredLength().ToString("F4"));
            }
            if (m_Step > 5 && m_Step <= 9)
                Say("push free " + body.velocity.SquaredLength().ToString("F4"));
            if (m_Step == 10)
            {
                m_Ball.touchingSideA = true;
                body.velocity = new Vector2(0, Mathf.Sqrt(0.4f));
            }
            if (m_Step > 10 && m_Step <= 13)
                Say("push touched " + body.velocity.SquaredLength().ToString("F4"));
            if (m_Step == 14)
            {
                m_Ball.touchingSideA = false;
                body.velocity = new Vector2(0, 0);
            }
            if (m_Step > 14 && m_Step <= 16)
                Say("push rest " + body.velocity.SquaredLength().ToString("F4"));
        }

        float m_Angle;

        void Variant(Rigidbody2D body)
        {
            if (m_Step == 5)
            {
                string active = "";
                foreach (string name in new string[] { "BallVariant0", "BallVariant1", "BallVariant2" })
                    if (m_Ball.transform.Find(name).gameObject.activeSelf)
                        active += name;
                body.isKinematic = false;
                body.velocity = new Vector2(2, 0);
                m_Angle = m_Ball.visualTransform.eulerAngles.z;
                Say("variant active " + active + " noSpin " + m_Ball.noSpin + " body " + body.gameObject.name);
            }
            if (m_Step == 10)
                Say("variant spins " + (Mathf.Abs(m_Ball.visualTransform.eulerAngles.z - m_Angle) > 1.0f));
        }

        void LateUpdate()
        {
            ++m_Frame;
            if (m_Ball != null && m_Ball.ballRigidbody != null)
            {
                bool kinematic = m_Ball.ballRigidbody.isKinematic;
                if (m_WasKinematic && !kinematic)
                    Say("kickoff released at " + Now() + " from " + m_Ball.transform.position.x.ToString("F2") + " " +
                        m_Ball.transform.position.y.ToString("F2") + " ballout " + Pref(GamePrefs.BallOut));
                m_WasKinematic = kinematic;
            }
            if (Time.timeScale != m_TimeScale)
            {
                Say("time scale " + Time.timeScale.ToString("F2") + " fixed " + Time.fixedDeltaTime.ToString("F4") +
                    " at " + Now());
                m_TimeScale = Time.timeScale;
            }
            if (Pref(GamePrefs.ScoreFirst) != m_ScoreFirst || Pref(GamePrefs.ScoreSecond) != m_ScoreSecond)
            {
                if (m_ScoreFirst >= 0)
                    Say("goal " + Score() + " kickoff side " + Pref(GamePrefs.KickoffSide) + " at " + Now() +
                        " celebration " + Active("CelebrationFirst") + " " + Active("CelebrationSecond"));
                m_ScoreFirst = Pref(GamePrefs.ScoreFirst);
                m_ScoreSecond = Pref(GamePrefs.ScoreSecond);
            }
            if (Edge("matchover", Pref(GamePrefs.MatchOver) == 1) && s_Case.StartsWith("goal"))
                Say("match over at " + Score() + " at " + Now());
            switch (s_Case)
            {
            case "spot":
                if (m_Frame == 3)
                    Spots();
                break;
            case "newmatch":
            case "newmatch-endless":
                NewMatch();
                break;
            case "contacts":
            case "contacts-slowmo":
                Contacts();
                break;
            case "out":
            case "out-over":
                Out();
                break;
            case "goal-two":
            case "goal-pending":
                SecondGoal();
                break;
            case "goal-endless":
                if (m_Frame == 700)
                    Say("endless load " + s_Loads + " at " + Score() + " matchover " + Pref(GamePrefs.MatchOver) +
                        " panel " + Active("ResultPanel") + " banners " + Active("WinnerFirst") + " " +
                        Active("WinnerSecond"));
                break;
            case "result":
            case "result-shutout":
                Result();
                break;
            case "displays":
                Displays();
                break;
            case "record":
                Record();
                break;
            }
        }

        void Spots()
        {
            for (int row = 0; row < 8; ++row)
            {
                Set(GamePrefs.BallOut, row & 1);
                Set(GamePrefs.LastTouchSide, (row >> 1) & 1);
                Set(GamePrefs.KickoffSide, (row >> 2) & 1);
                Say("spot out " + (row & 1) + " last " + ((row >> 1) & 1) + " kickoff " + ((row >> 2) & 1) + " -> " +
                    (Ball.KickoffAtSpotA() ? "A" : "B"));
            }
            // No routine restarts.
            Goal goal = GameObject.Find("GoalSecond").GetComponent<Goal>();
            int refused = 0;
            foreach (System.Collections.IEnumerator routine in new System.Collections.IEnumerator[] {
                         m_Ball.Kickoff(), m_Ball.ReloadMatch(1), m_Ball.ReloadMatchAsync(1), goal.NextRound(1),
                         goal.NextRoundAsync(1), goal.MatchOver(1) })
            {
                try { routine.Reset(); }
                catch (NotSupportedException) { ++refused; }
            }
            Say("spot routines refusing a restart " + refused);
            Set(GamePrefs.BallOut, 1);
            Set(GamePrefs.LastTouchSide, 0);
            m_Ball.StartCoroutine(m_Ball.Kickoff());
            Say("spot kickoff at " + m_Ball.transform.position.x.ToString("F2") + " ballout " + Pref(GamePrefs.BallOut));
        }

        void NewMatch()
        {
            bool kinematic = m_Ball.ballRigidbody.isKinematic;
            if (m_Frame == 30 || m_Frame == 50)
                Say("newmatch frame " + m_Frame + " kinematic " + kinematic + " prompt " + Active("WaitPrompt") +
                    " newmatch " + Pref(GamePrefs.NewMatch));
            if (m_Frame == 35)
                Set(GamePrefs.ReadyA, 1);
            if (m_Frame == 60)
            {
                Set(GamePrefs.ReadyB, 1);
                Say("newmatch ready at " + Now());
            }
            if (m_Frame == 62)
                Say("newmatch started newmatch " + Pref(GamePrefs.NewMatch) + " prompt " + Active("WaitPrompt") +
                    " banners " + Active("NewMatchBanner") + " " + Active("EndlessMatchBanner") + " " +
                    Active("NextRoundBanner") + " countdown " + Playing(19) + " " + Playing(20));
            Edge("kickoff sound", Playing(14));
            if (m_Frame == 250)
                Say("newmatch kickoff sounds " + Edges("kickoff sound") + " newmatch " + Pref(GamePrefs.NewMatch));
        }

        void Contacts()
        {
            Collider2D collider = m_Ball.ballRigidbody.GetComponent<Collider2D>();
            if (m_Frame == 2 && s_Case == "contacts-slowmo")
                Time.timeScale = 0.1f;
            string material = collider.sharedMaterial != null ? collider.sharedMaterial.name : "none";
            if (Edge("material " + material, true))
                Say("contact material " + material + " last touch " + Pref(GamePrefs.LastTouchSide) + " touching " +
                    m_Ball.touchingSideA + " " + m_Ball.touchingSideB + " at " + Now());
            foreach (string other in new string[] { "Ball", "Player contact" })
                if (other != material)
                    m_Was["material " + other] = false;
            if (Playing(1) || Playing(2) || Playing(3))
                Edge("bump", true);
            if (m_Frame == (s_Case == "contacts" ? 400 : 1500))
                Say("contacts bumps " + Edges("bump"));
        }

        void Out()
        {
            if (m_Frame == 5 && s_Loads == 1)
            {
                m_Ball.ballRigidbody.isKinematic = false;
                m_Ball.transform.position = new Vector3(9.5f, 0, 0);
                Say("out moved at " + Now());
            }
            if (m_Frame == 10 && s_Loads == 1)
                Say("out marker " + Active("OutMarker") + " ballout " + Pref(GamePrefs.BallOut) + " sound " + Playing(5));
        }

        void SecondGoal()
        {
            // Into the other goal while the first goal's slow motion runs.
            if (s_Loads == 1 && Time.timeScale == 0.1f && Edge("second goal", true))
            {
                m_Ball.variantTransform.position = new Vector3(6, -1.4f, 0);
                Say("second goal ball moved at " + Score());
            }
            if (s_Loads == 1 && m_Frame == 400)
                Say("goal end " + Score() + " matchover " + Pref(GamePrefs.MatchOver) + " banners " +
                    Active("WinnerFirst") + " " + Active("WinnerSecond") + " scale " + Time.timeScale.ToString("F2"));
        }

        void Result()
        {
            if (m_Frame == 3)
                Say("result banners " + Active("WinnerFirst") + " " + Active("WinnerSecond") + " panel " +
                    Active("ResultPanel") + " shutout " + Active("ShutOut") + " sounds " + Playing(18) + " " +
                    Playing(17) + " " + Playing(21) + " at " + GameObject.Find("Result").transform.position);
            if (m_Frame == 60 || m_Frame == 80)
                Say("result shut-out sound frame " + m_Frame + " " + Playing(21));
            if (m_Frame == 100)
            {
                Set(GamePrefs.Rematch, 1);
                GameObject.Find("Result").transform.position = new Vector3(5, 5, 5);
            }
            if (m_Frame == 103)
                Say("result after rematch at " + GameObject.Find("Result").transform.position);
        }

        GameObject m_LayoutTemplate;
        int m_LayoutRow = -1;
        GameObject m_LayoutClone;

        void Displays()
        {
            if (m_Frame == 3)
            {
                Set(GamePrefs.ScoreFirst, 3);
                Set(GamePrefs.ScoreSecond, 1);
                ScoreText text = GameObject.Find("ScoreText").GetComponent<ScoreText>();
                int commits = text.textMesh.CommitCount;
                text.Refresh();
                Say("displays score '" + text.textMesh.text + "' committed " + (text.textMesh.CommitCount > commits));
                Say("displays gates " + Active("Gate One") + " " + Active("Gate Two") + " modifier " +
                    Active("Plain") + " " + Active("VisualModifierA") + " " + Active("VisualModifierB"));
                ReplayHints();
                List<string> names = new List<string>();
                for (int side = 0; side < 2; ++side)
                    for (int group = 0; group < 3; ++group)
                    {
                        for (int v = 1; v <= 5; ++v)
                            names.Add(OutfitNames.Outfit(side == 0, v, group));
                        for (int v = 1; v <= 2; ++v)
                            names.Add(OutfitNames.Style(side == 0, v, group));
                    }
                Say("displays outfits " + names.Count + " distinct " + new HashSet<string>(names).Count + " " +
                    OutfitNames.Outfit(true, 3, OutfitNames.GroupOf("LowerLegB")) + " " +
                    OutfitNames.Style(false, 2, OutfitNames.GroupOf("FrontLeg")) + " " +
                    (OutfitNames.Outfit(true, 6, 0) == null) + " " + OutfitNames.GroupOf("Head"));
                // Clones start from the template with both groups shown.
                m_LayoutTemplate = GameObject.Find("Controls");
                foreach (string group in new string[] { "PlatformControls", "OtherControls" })
                    m_LayoutTemplate.transform.Find(group).gameObject.SetActive(true);
                m_LayoutTemplate.SetActive(false);
                Say("displays legacy device " + Pref(GamePrefs.LegacyDevice) + " legacy shown " + Active("Legacy"));
            }
            // The control layout over its three preferences, one clone a frame.
            if (m_Frame >= 5 && m_Frame % 2 == 1 && m_LayoutRow < 8)
            {
                if (m_LayoutClone != null)
                {
                    string shown = "";
                    foreach (Transform group in new Transform[] { m_LayoutClone.transform.Find("PlatformControls"),
                                                                  m_LayoutClone.transform.Find("OtherControls") })
                    {
                        if (!group.gameObject.activeSelf)
                            continue;
                        foreach (string layout in new string[] { "SingleVersusComputer", "SingleTwoHumans",
                                                                 "PairsVersusComputer", "PairsTwoHumans" })
                            if (group.Find(layout).gameObject.activeSelf)
                                shown += " " + group.name + "/" + layout;
                    }
                    Say("layout platform " + (m_LayoutRow & 1) + " pairs " + ((m_LayoutRow >> 1) & 1) + " versus " +
                        ((m_LayoutRow >> 2) & 1) + " ->" + shown);
                    Destroy(m_LayoutClone);
                    m_LayoutClone = null;
                }
                if (++m_LayoutRow < 8)
                {
                    Set(GamePrefs.PlatformFlag, m_LayoutRow & 1);
                    Set(GamePrefs.TwoPerSide, (m_LayoutRow >> 1) & 1);
                    Set(GamePrefs.VersusComputer, (m_LayoutRow >> 2) & 1);
                    m_LayoutClone = (GameObject)Instantiate(m_LayoutTemplate);
                    m_LayoutClone.SetActive(true);
                }
            }
            if (m_Frame == 30)
            {
                // Hider and gate on clones made after their preferences.
                Set(GamePrefs.LegacyDevice, 1);
                Set(GamePrefs.StandingModifierA, 1);
                m_Hider = (GameObject)Instantiate(m_Legacy);
                m_Gate = (GameObject)Instantiate(m_GateOne);
                m_Gate.SetActive(true);
            }
            if (m_Frame == 32)
                Say("displays legacy hidden " + !m_Hider.activeSelf + " gate shown " + m_Gate.activeSelf);
        }

        GameObject m_Hider, m_Gate, m_Legacy, m_GateOne;

        static void ReplayHints()
        {
            ReplayHint hint = GameObject.Find("ReplayHint Display").GetComponent<ReplayHint>();
            CountingRecordingBackend counting = new CountingRecordingBackend();
            RecordingService.SetBackend(counting);
            int[,] rows = { { 0, 0, 0, 1 }, { 1, 1, 0, 1 }, { 0, 1, 0, 1 }, { 1, 0, 1, 1 }, { 1, 0, 0, 0 }, { 1, 0, 0, 1 } };
            for (int i = 0; i < rows.GetLength(0); ++i)
            {
                Set(GamePrefs.PlatformFlag, rows[i, 0]);
                Set(GamePrefs.RecordingOff, rows[i, 1]);
                Set(GamePrefs.LegacyDevice, rows[i, 2]);
                counting.recording = rows[i, 3] == 1;
                counting.calls = 0;
                hint.hint.SetActive(false);
                hint.Show();
                Say("hint platform " + rows[i, 0] + " off " + rows[i, 1] + " legacy " + rows[i, 2] + " recording " +
                    rows[i, 3] + " -> asked " + counting.calls + " shown " + hint.hint.activeSelf);
            }
            RecordingService.SetBackend(null);
            Set(GamePrefs.PlatformFlag, 1);
            Set(GamePrefs.RecordingOff, 0);
            Set(GamePrefs.LegacyDevice, 0);
        }

        void Record()
        {
            if (Edge("recording", RecordingService.IsRecording()))
                Say("record clip started at " + Now() + " load " + s_Loads);
            if (s_Loads == 1 && Time.timeScale == 0.1f && Edge("hint", true))
                Say("record hint " + Active("ReplayHint"));
            if (s_Loads == 2 && m_Frame == 20)
            {
                Say("record leaving for the menu, recording " + RecordingService.IsRecording());
                Application.LoadLevel("Menu");
            }
            if (s_Loads == 3 && m_Frame == 3)
                Say("record menu recording " + RecordingService.IsRecording() + " scale " + Time.timeScale.ToString("F2"));
        }
    }
}
