using System;
using System.Collections.Generic;
using ArdynEngine;

namespace Scenarios
{
    // Counts the recording service's stop calls.
    public class StopCountingBackend : IRecordingBackend
    {
        public bool recording;
        public int stops;
        public bool IsRecording() { return recording; }
        public void StartRecording() { }
        public void StopRecording() { ++stops; }
        public void PlayLastRecording() { }
        public void ShowSharingView() { }
    }

    // Reads the round's modifiers in its own Start, as the players and the
    // ball do. It sits before the set-up in the scene.
    public class ModifierReader : MonoBehaviour
    {
        public static string s_Seen;

        public static string Modifiers()
        {
            string line = "";
            foreach (string key in new[] { GamePrefs.LongLegs, GamePrefs.GroundVariant, GamePrefs.VisualModifierA,
                                           GamePrefs.VisualModifierB, GamePrefs.BallVariant, GamePrefs.BodyModifier })
                line += (line.Length > 0 ? " " : "") + GamePrefs.Get(key);
            return line;
        }

        void Awake() { RoundProbe.OnRound(); }
        void Start() { s_Seen = Modifiers(); }
    }

    // Sets the case's preferences in the boot scene (after the sound manager
    // classified the device), loads the round and watches it. GAME_CASE names
    // the case, GAME_VALUE its parameters.
    public class RoundProbe : MonoBehaviour
    {
        static RoundProbe s_Probe;
        static StopCountingBackend s_Backend;
        static string s_Case;
        static int[] s_Value;
        int m_Rounds;
        int m_Frame;
        int m_Matched;

        static void Say(string text) { Console.WriteLine(text); }
        static int Pref(string key) { return GamePrefs.Get(key); }
        static void Set(string key, int value) { GamePrefs.Set(key, value); }
        static bool Active(string name) { GameObject o = GameObject.Find(name); return o != null && o.activeInHierarchy; }
        static string F(float v) { return v.ToString("F3"); }

        public static void OnRound()
        {
            if (s_Probe != null)
            {
                ++s_Probe.m_Rounds;
                s_Probe.m_Frame = 0;
                if (s_Case == "buttons")
                    ButtonSprites();
            }
        }

        void Awake()
        {
            s_Probe = this;
            DontDestroyOnLoad(gameObject);
            s_Case = Environment.GetEnvironmentVariable("GAME_CASE") ?? "";
            string[] parts = (Environment.GetEnvironmentVariable("GAME_VALUE") ?? "").Split(new[] { ' ' },
                StringSplitOptions.RemoveEmptyEntries);
            s_Value = new int[8];
            for (int i = 0; i < parts.Length && i < s_Value.Length; ++i)
                s_Value[i] = int.Parse(parts[i]);
        }

        void Start()
        {
            Set(GamePrefs.PlatformFlag, 0);
            Set(GamePrefs.TabletScreen, 0);
            Set(GamePrefs.Screen1136, 0);
            Set(GamePrefs.LegacyDevice, 0);
            Set(GamePrefs.NewMatch, 1);
            switch (s_Case)
            {
            case "draws":
                Draws();
                return;
            case "first":
                // Last round's modifiers and a goal's slow motion are left over.
                Set(GamePrefs.LongLegs, 1);
                Set(GamePrefs.GroundVariant, 2);
                Set(GamePrefs.VisualModifierA, 1);
                Set(GamePrefs.BallVariant, 2);
                Set(GamePrefs.BodyModifier, 1);
                Set(GamePrefs.TwoPerSide, s_Value[0]);
                Time.timeScale = 0.1f;
                Time.fixedDeltaTime = 0.002f;
                break;
            case "rounds":
                Set(GamePrefs.ScoreFirst, 2);
                Set(GamePrefs.ScoreSecond, 1);
                Set(GamePrefs.StandingModifierA, s_Value[0]);
                break;
            case "recording":
                Set(GamePrefs.PlatformFlag, s_Value[0]);
                Set(GamePrefs.RecordingOff, s_Value[1]);
                Set(GamePrefs.LegacyDevice, s_Value[2]);
                s_Backend = new StopCountingBackend { recording = s_Value[3] == 1 };
                RecordingService.SetBackend(s_Backend);
                break;
            case "camera":
            case "marker":
                Set(GamePrefs.PlatformFlag, s_Value[0]);
                Set(GamePrefs.TabletScreen, s_Value[1]);
                break;
            case "buttons":
                Set(GamePrefs.PlatformFlag, s_Value[0]);
                Set(GamePrefs.TabletScreen, s_Value[1]);
                Set(GamePrefs.Screen1136, s_Value[2]);
                Set(GamePrefs.TwoPerSide, s_Value[3]);
                Set(GamePrefs.VersusComputer, s_Value[4]);
                Set(GamePrefs.NewMatch, s_Value[5]);
                Set(GamePrefs.LegacyDevice, s_Value[6]);
                break;
            case "ready":
                Set(GamePrefs.TwoPerSide, s_Value[0]);
                break;
            case "props":
                Set(GamePrefs.LegacyDevice, s_Value[0]);
                Application.LoadLevel("Props");
                return;
            }
            Application.LoadLevel("Round");
        }

        // Modifier draws of many rounds after a goal, against the table's
        // probabilities (within three standard deviations), and the outfit
        // ranges.
        static void Draws()
        {
            const int rounds = 2000;
            Set(GamePrefs.ScoreFirst, 1);
            Set(GamePrefs.ScoreSecond, 0);
            string[] names = { "LongLegs", "GroundVariant2", "VisualModifierA", "VisualModifierB", "BallVariant1",
                               "BallVariant2", "BodyModifier" };
            double[] p = { 0.13, 0.2, 0.1, 0.18 * 0.9, 0.15, 0.12, 0.08 };
            int[] counts = new int[names.Length];
            int both = 0;
            for (int i = 0; i < rounds; ++i)
            {
                RoundSetup.DrawModifiers();
                int[] on = { Pref(GamePrefs.LongLegs), Pref(GamePrefs.GroundVariant) == 2 ? 1 : 0,
                             Pref(GamePrefs.VisualModifierA), Pref(GamePrefs.VisualModifierB),
                             Pref(GamePrefs.BallVariant) == 1 ? 1 : 0, Pref(GamePrefs.BallVariant) == 2 ? 1 : 0,
                             Pref(GamePrefs.BodyModifier) };
                for (int k = 0; k < on.Length; ++k)
                    counts[k] += on[k];
                if (on[2] == 1 && on[3] == 1)
                    ++both;
            }
            for (int k = 0; k < names.Length; ++k)
            {
                double expected = rounds * p[k];
                double sigma = Math.Sqrt(rounds * p[k] * (1 - p[k]));
                bool within = Math.Abs(counts[k] - expected) <= 3 * sigma && counts[k] > 0;
                Say("draws " + names[k] + " " + counts[k] + " of " + rounds + " expected " + expected.ToString("F1")
                    + " within " + within);
            }
            Say("draws both visual " + both);

            Set(GamePrefs.StandingModifierA, 1);
            int visual = 0;
            for (int i = 0; i < rounds; ++i)
            {
                RoundSetup.DrawModifiers();
                visual += Pref(GamePrefs.VisualModifierA) + Pref(GamePrefs.VisualModifierB);
            }
            Say("draws standing visual " + visual);

            int[] low = { 99, 99, 99, 99 }, high = { -1, -1, -1, -1 };
            string[] outfits = { GamePrefs.OutfitA, GamePrefs.OutfitB, GamePrefs.OutfitStyleA, GamePrefs.OutfitStyleB };
            for (int i = 0; i < rounds; ++i)
            {
                RoundSetup.DrawOutfits();
                for (int k = 0; k < outfits.Length; ++k)
                {
                    low[k] = Math.Min(low[k], Pref(outfits[k]));
                    high[k] = Math.Max(high[k], Pref(outfits[k]));
                }
            }
            for (int k = 0; k < outfits.Length; ++k)
                Say("draws " + outfits[k] + " " + low[k] + ".." + high[k]);

            foreach (string parent in new[] { "ButtonA", "ButtonA1", "ButtonA2", "ButtonB", "ButtonB1", "Other" })
                foreach (int tablet in new[] { 1, 0 })
                    Say("sprite " + parent + " tablet " + tablet + " -> "
                        + DeviceSpriteSelector.SpriteName(parent, tablet == 1, true) + " "
                        + DeviceSpriteSelector.SpriteName(parent, tablet == 1, false));
        }

        // Kit sprites on the buttons' visuals, from a collection of quads with
        // a plain picture and every button picture, before the buttons start.
        static void ButtonSprites()
        {
            List<string> names = new List<string> { "plain" };
            foreach (string parent in new[] { "ButtonA", "ButtonB" })
                foreach (bool tablet in new[] { true, false })
                    foreach (bool normal in new[] { true, false })
                        names.Add(DeviceSpriteSelector.SpriteName(parent, tablet, normal));
            List<lumoSpriteDefinition> definitions = new List<lumoSpriteDefinition>();
            foreach (string name in names)
                definitions.Add(lumoRuntimeSpriteCollection.CreateDefinition(name, new Vector2(64f, 64f), 0.01f,
                    new Rect(0f, 0f, 8f, 8f), new Rect(0f, 0f, 8f, 8f), new Vector2(4f, 4f), false));
            lumoSpriteCollectionData collection = new GameObject("Collection").AddComponent<lumoSpriteCollectionData>();
            collection.collectionName = "buttons";
            collection.definitions = definitions.ToArray();
            collection.materials = new Material[0];
            foreach (string button in new[] { "ButtonA", "ButtonB", "ButtonA1", "ButtonA2", "ButtonB1", "ButtonB2" })
                foreach (string visual in new[] { "Normal", "Pressed" })
                {
                    GameObject holder = GameObject.Find(button).transform.Find(visual).gameObject;
                    holder.AddComponent<MeshFilter>();
                    holder.AddComponent<MeshRenderer>();
                    lumoSprite.AddComponent(holder, collection, "plain");
                }
        }

        static string SpriteOf(Transform visual) { return visual.GetComponent<lumoBaseSprite>().CurrentDefinition.name; }

        static string Text()
        {
            lumoTextMesh mesh = GameObject.Find("ModifierText").GetComponent<lumoTextMesh>();
            return "'" + mesh.text + "'";
        }

        void Round()
        {
            Say("round " + m_Rounds + " time scale " + F(Time.timeScale) + " fixed " + Time.fixedDeltaTime.ToString("F4")
                + " gravity2d " + Physics2D.gravity.x.ToString("F2") + " " + Physics2D.gravity.y.ToString("F2")
                + " gravity3d " + Physics.gravity.x.ToString("F0") + " " + Physics.gravity.y.ToString("F2"));
            Say("round " + m_Rounds + " modifiers " + ModifierReader.Modifiers() + " reader " + ModifierReader.s_Seen
                + " ground " + Active("Ground1") + " " + Active("Ground2") + " text " + Text());
            Say("round " + m_Rounds + " layouts single " + Active("SingleLayout") + " pairs " + Active("PairsLayout")
                + " score '" + GameObject.Find("ScoreText").GetComponent<lumoTextMesh>().text + "'");
            Say("round outfits " + Pref(GamePrefs.OutfitA) + " " + Pref(GamePrefs.OutfitB) + " "
                + Pref(GamePrefs.OutfitStyleA) + " " + Pref(GamePrefs.OutfitStyleB));
        }

        void Update()
        {
            if (m_Rounds == 0)
                return;
            ++m_Frame;
            switch (s_Case)
            {
            case "first":
                if (m_Frame == 2)
                    Round();
                break;
            case "rounds":
                if (m_Frame != 2)
                    break;
                Round();
                if (ModifierReader.s_Seen == ModifierReader.Modifiers())
                    ++m_Matched;
                if (m_Rounds < 8)
                    Application.LoadLevel("Round");
                else
                    Say("rounds reader matched " + m_Matched + " of " + m_Rounds);
                break;
            case "text":
                if (m_Frame == 2)
                {
                    // This round's modifiers as the case gives them, listed by
                    // a new text.
                    string[] keys = { GamePrefs.LongLegs, GamePrefs.GroundVariant, GamePrefs.VisualModifierA,
                                      GamePrefs.VisualModifierB, GamePrefs.BallVariant, GamePrefs.BodyModifier,
                                      GamePrefs.StandingModifierA, GamePrefs.StandingModifierB };
                    for (int i = 0; i < keys.Length; ++i)
                        Set(keys[i], s_Value[i]);
                    GameObject text = new GameObject("NewText");
                    text.AddComponent<lumoTextMesh>();
                    text.AddComponent<RoundModifierText>();
                }
                if (m_Frame == 4)
                {
                    RoundModifierText text = GameObject.Find("NewText").GetComponent<RoundModifierText>();
                    Say("text '" + text.textMesh.text + "' count " + text.count);
                }
                break;
            case "recording":
                if (m_Frame == 2)
                    Say("recording stops " + s_Backend.stops);
                break;
            }
        }

        // Camera phases: play, a goal's slow motion, the match over, and the
        // match over in slow motion; each frame's camera step is checked
        // against the previous frame's position and size.
        static readonly string[] s_Phases = { "play", "slowmo", "over", "over-slowmo" };
        int m_Phase = -1;
        int m_Mismatches;
        Vector3 m_LastPosition;
        float m_LastSize;

        void LateUpdate()
        {
            if (m_Rounds == 0)
                return;
            if (s_Case == "camera")
                CameraStep();
            else if (s_Case == "buttons" && m_Frame == 3)
                Buttons();
            else if (s_Case == "ready")
                Ready();
            else if (s_Case == "marker")
                Marker();
            else if (s_Case == "props")
                Props();
        }

        static Transform BallVariant() { return BallFinder.Find(); }

        void CameraStep()
        {
            MatchCamera cam = (MatchCamera)FindObjectOfType(typeof(MatchCamera));
            Camera camera = cam.GetComponent<Camera>();
            Transform ball = BallVariant();
            if (m_Frame == 1)
            {
                // The first frame's step may or may not have run, by whether
                // the ball had started before the camera.
                float opening = cam.baseSize + 0.3f;
                bool opened = Math.Abs(camera.orthographicSize - opening) < 1e-4f
                              || Math.Abs(camera.orthographicSize - Mathf.Lerp(opening, cam.baseSize, Time.deltaTime)) < 1e-4f;
                Say("camera base size " + F(cam.baseSize) + " height " + F(cam.baseHeight) + " opening " + F(opening)
                    + " " + opened);
            }
            else if (m_Phase >= 0 && ball != null)
            {
                bool over = Pref(GamePrefs.MatchOver) == 1;
                bool slow = Time.timeScale == 0.1f && !over;
                float target = slow ? cam.baseSize - 0.7f : cam.baseSize;
                float s = slow ? 20 : (over ? 10 : 1), d = slow ? 4 : (over ? 7 : 9), r = slow ? 13 : 10;
                // After the match the camera stands in the middle.
                float x = over ? 0.0f : ball.position.x / d;
                Vector3 position = Vector3.Lerp(m_LastPosition, new Vector3(x, cam.baseHeight, -10),
                                                r * Time.deltaTime);
                float size = Mathf.Lerp(m_LastSize, target, s * Time.deltaTime);
                Vector3 now = cam.transform.position;
                if (Math.Abs(now.x - position.x) > 1e-4f || Math.Abs(now.y - position.y) > 1e-4f
                    || Math.Abs(now.z - position.z) > 1e-4f || Math.Abs(camera.orthographicSize - size) > 1e-4f)
                    ++m_Mismatches;
                if (m_Frame % 200 == 0)
                    Say("camera " + s_Phases[m_Phase] + " size " + F(camera.orthographicSize) + " target " + F(target)
                        + " x " + F(now.x) + " ball x " + F(ball.position.x) + " follows " + F(ball.position.x / now.x)
                        + " mismatches " + m_Mismatches);
            }
            if (ball != null && m_Frame % 200 == 0)
            {
                if (++m_Phase >= s_Phases.Length)
                    return;
                m_Mismatches = 0;
                Set(GamePrefs.MatchOver, m_Phase >= 2 ? 1 : 0);
                Time.timeScale = m_Phase == 1 || m_Phase == 3 ? 0.1f : 0.85f;
            }
            if (ball != null)
                ball.position = new Vector3(3.6f, 1.0f, 0.0f);
            m_LastPosition = cam.transform.position;
            m_LastSize = camera.orthographicSize;
        }

        void Buttons()
        {
            foreach (string name in new[] { "ButtonA", "ButtonB", "ButtonA1", "ButtonA2", "ButtonB1", "ButtonB2" })
            {
                GameObject button = GameObject.Find(name);
                BoxCollider2D area = button.GetComponent<BoxCollider2D>();
                Say("button " + name + " at " + button.transform.position.x.ToString("F2") + " "
                    + button.transform.position.y.ToString("F2") + " area " + area.size.x.ToString("F2") + " "
                    + area.size.y.ToString("F2") + " hint " + button.transform.Find("Hint").gameObject.activeSelf
                    + " ready " + button.transform.Find("ReadyMark").gameObject.activeSelf
                    + " sprites " + SpriteOf(button.transform.Find("Normal")) + " "
                    + SpriteOf(button.transform.Find("Pressed")));
            }
            Say("offset y " + GameObject.Find("Offset").transform.position.y.ToString("F2"));
        }

        readonly Dictionary<string, bool> m_Hints = new Dictionary<string, bool>();
        float m_BothAt = -1.0f;

        void Ready()
        {
            bool pairs = Pref(GamePrefs.TwoPerSide) == 1;
            if (m_Frame == 10)
                Set(pairs ? GamePrefs.ReadyA1 : GamePrefs.ReadyA, 1);
            if (m_Frame == 30)
            {
                Set(GamePrefs.ReadyA, 1);
                Set(GamePrefs.ReadyB, 1);
                if (pairs)
                    Set(GamePrefs.ReadyB1, 1);
                m_BothAt = Time.time;
                Say("ready both at " + F(Time.time));
            }
            foreach (string name in pairs ? new[] { "ButtonA1", "ButtonA2", "ButtonB1", "ButtonB2" } : new[] { "ButtonA", "ButtonB" })
            {
                Transform button = GameObject.Find(name).transform;
                string state = "hint " + button.Find("Hint").gameObject.activeSelf + " ready "
                               + button.Find("ReadyMark").gameObject.activeSelf;
                string key = name;
                bool known = m_Hints.ContainsKey(key + state);
                if (!known)
                {
                    m_Hints[key + state] = true;
                    Say("ready " + name + " " + state + " at frame " + m_Frame + " time " + F(Time.time));
                    if (m_BothAt >= 0.0f && state == "hint False ready False")
                        Say("ready " + name + " marks hidden after " + F(Time.time - m_BothAt));
                }
            }
        }

        static string V(Vector3 v) { return v.x.ToString("F2") + " " + v.y.ToString("F2") + " " + v.z.ToString("F2"); }
        static Rigidbody2D Body(string name) { GameObject o = GameObject.Find(name); return o != null ? o.GetComponent<Rigidbody2D>() : null; }

        int m_Jumps;
        float m_LastCrateSpeed;
        Vector3 m_StillAt;
        readonly Dictionary<string, string> m_Masses = new Dictionary<string, string>();

        // The knockable crate's jumps, seen as sudden rises of its upward
        // speed between fixed steps.
        void FixedUpdate()
        {
            if (s_Case != "props" || m_Rounds == 0)
                return;
            CountJumpSounds();
            Rigidbody2D crate = Body("Crate");
            if (crate == null)
                return;
            if (crate.velocity.y - m_LastCrateSpeed > 3.0f)
                ++m_Jumps;
            m_LastCrateSpeed = crate.velocity.y;
            foreach (string name in new[] { "LooseStill", "LooseShelf", "LooseFloor" })
            {
                Rigidbody2D loose = Body(name);
                string state = loose.mass.ToString("F2") + " com " + loose.centerOfMass.x.ToString("F2") + " "
                               + loose.centerOfMass.y.ToString("F2");
                string last;
                if (!m_Masses.TryGetValue(name, out last) || last != state)
                {
                    m_Masses[name] = state;
                    Say("props " + name + " mass " + state);
                }
            }
        }

        // The jump sound's slot gets a fresh random volume at every play:
        // strong jumps from 0.8, weak hops below 0.5.
        float m_LastVolume = -1.0f;
        int m_StrongSounds, m_WeakSounds;

        void CountJumpSounds()
        {
            AudioSource slot = GameObject.Find("Sound").GetComponents<AudioSource>()[0];
            float volume = slot.volume;
            if (volume == m_LastVolume)
                return;
            if (m_LastVolume >= 0.0f)
            {
                if (volume >= 0.8f)
                    ++m_StrongSounds;
                else
                    ++m_WeakSounds;
            }
            m_LastVolume = volume;
        }

        void Props()
        {
            // With GAME_VALUE's second number 1 nothing frees or touches a prop.
            bool still = s_Value[1] == 1;
            Rigidbody2D crate = Body("Crate");
            Transform toucher = GameObject.Find("Toucher").transform;
            if (m_Frame == 3)
            {
                GameObject mirror = GameObject.Find("MirrorParent").transform.Find("Mirror").gameObject;
                Say("props mirror active " + mirror.activeSelf + " at " + V(mirror.transform.position) + " angle "
                    + mirror.transform.eulerAngles.z.ToString("F2") + " scale " + V(mirror.transform.localScale));
                Say("props follower at " + V(GameObject.Find("Follower").transform.position) + " sibling follower at "
                    + V(GameObject.Find("SiblingFollower").transform.position) + " anchor at "
                    + V(GameObject.Find("Anchor").transform.position));
                float low = 2, high = -1;
                for (int i = 0; i < 40; ++i)
                {
                    float speed = GameObject.Find("Random" + i).GetComponent<Animator>().speed;
                    low = Math.Min(low, speed);
                    high = Math.Max(high, speed);
                }
                Say("props animation speeds " + (low >= 0.5f) + " " + (high <= 1.0f) + " spread " + (high - low > 0.2f));
                Say("props fixed angle " + Body("Angle").fixedAngle + " crate kinematic " + crate.isKinematic);
                if (!still)
                    foreach (string name in new[] { "LooseShelf", "LooseFloor", "LooseOut" })
                        Body(name).isKinematic = false;
                m_StillAt = GameObject.Find("LooseStill").transform.position;
            }
            Animator wobble = GameObject.Find("Crate").transform.Find("Wobble").GetComponent<Animator>();
            if (!still && (m_Frame == 5 || m_Frame == 25 || m_Frame == 45))
            {
                // A touch: the crate held still where it is, the toucher put
                // onto it.
                crate.velocity = new Vector2(0.0f, 0.0f);
                m_LastCrateSpeed = 0.0f;
                toucher.position = crate.transform.position;
            }
            if (!still && (m_Frame == 15 || m_Frame == 35 || m_Frame == 55))
            {
                toucher.position = new Vector3(20.0f, 20.0f, 0.0f);
                Say("props after touch jumps " + m_Jumps + " animator enabled " + wobble.enabled + " kinematic "
                    + crate.isKinematic);
                // Switched back on: a later touch must leave it so.
                wobble.enabled = true;
            }
            if (m_Frame == 200)
            {
                Say("props still moved " + (GameObject.Find("LooseStill").transform.position != m_StillAt)
                    + " out destroyed " + (GameObject.Find("LooseOut") == null));
                Say("props jump sounds strong " + m_StrongSounds + " weak " + (m_WeakSounds > 0 ? "some" : "none"));
                Say("props loose ball turned " + (GameObject.Find("LooseBall").transform.Find("Visual").eulerAngles.z != 0.0f));
            }
        }

        void Marker()
        {
            Transform ball = BallVariant();
            if (ball == null)
                return;
            if (m_Frame == 5)
                ball.position = new Vector3(1.5f, 6.1f, 0.0f);
            if (m_Frame == 8)
            {
                GameObject marker = GameObject.Find("BallMarker");
                Say("marker ball y " + ball.position.y.ToString("F2") + " shown "
                    + marker.transform.Find("Marker").gameObject.activeSelf + " at "
                    + marker.transform.position.x.ToString("F2") + " " + marker.transform.position.y.ToString("F2"));
            }
        }
    }
}
