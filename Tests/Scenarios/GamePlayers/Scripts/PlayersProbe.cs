using System;
using System.Collections.Generic;
using ArdynEngine;

namespace Scenarios
{
    // Drives the four players of the scene through the case named by
    // GAME_CASE and prints what their joints, bodies, sounds and the
    // preferences show.
    public class PlayersProbe : MonoBehaviour
    {
        string m_Case;
        int m_Frame;
        int m_Step;
        PlayerBody a1, a2, b1, b2;
        readonly Dictionary<string, bool> m_Pressed = new Dictionary<string, bool>();
        readonly Dictionary<string, int> m_Edges = new Dictionary<string, int>();

        static void Say(string text) { Console.WriteLine(text); }
        static int Pref(string key) { return GamePrefs.Get(key); }
        static PlayerBody Find(string name) { return GameObject.Find(name).GetComponent<PlayerBody>(); }

        void Awake()
        {
            m_Case = Environment.GetEnvironmentVariable("GAME_CASE") ?? "";
            switch (m_Case)
            {
            case "longlegs":
                GamePrefs.Set(GamePrefs.LongLegs, 1);
                SetBackLimits("PlayerA1", -6, 20);
                SetBackLimits("PlayerA2", -20, 6);
                SetBackLimits("PlayerB1", 5, 7);
                break;
            case "body":
                GamePrefs.Set(GamePrefs.BodyModifier, 1);
                break;
            case "ready-single":
                GamePrefs.Set(GamePrefs.ReadyB, 1);
                break;
            case "ready-pairs":
            case "keys-pairs":
            case "e2e":
                GamePrefs.Set(GamePrefs.TwoPerSide, 1);
                break;
            case "ready-newmatch":
                GamePrefs.Set(GamePrefs.NewMatch, 1);
                foreach (string key in new string[] { GamePrefs.ReadyA, GamePrefs.ReadyA1, GamePrefs.ReadyA2,
                                                      GamePrefs.ReadyB, GamePrefs.ReadyB1, GamePrefs.ReadyB2 })
                    GamePrefs.Set(key, 1);
                break;
            case "ready-computer":
            case "computer":
            case "keys-versus":
                GamePrefs.Set(GamePrefs.NewMatch, 1);
                GamePrefs.Set(GamePrefs.VersusComputer, 1);
                break;
            case "keys-versus-pairs":
                GamePrefs.Set(GamePrefs.VersusComputer, 1);
                GamePrefs.Set(GamePrefs.TwoPerSide, 1);
                break;
            case "sprites":
                Sprites();
                break;
            case "demo":
                GamePrefs.Set(GamePrefs.NewMatch, 1);
                break;
            }
        }

        static lumoSprite AddSprite(GameObject holder, lumoSpriteCollectionData collection)
        {
            holder.AddComponent<MeshFilter>();
            holder.AddComponent<MeshRenderer>();
            return lumoSprite.AddComponent(holder, collection, "plain");
        }

        // Kit sprites on the players' hair, faces and outfit parts, from a
        // collection of quads with every name the game sets, before the
        // players start.
        void Sprites()
        {
            List<string> names = new List<string> { "plain" };
            for (int hair = 1; hair <= 11; ++hair)
                names.Add(Roles.hairSpritePrefix + hair);
            for (int side = 0; side < 2; ++side)
                for (int group = 0; group < 3; ++group)
                {
                    for (int v = 1; v <= 5; ++v)
                        names.Add(OutfitNames.Outfit(side == 0, v, group));
                    for (int v = 1; v <= 2; ++v)
                        names.Add(OutfitNames.Style(side == 0, v, group));
                }
            List<lumoSpriteDefinition> definitions = new List<lumoSpriteDefinition>();
            foreach (string name in names)
                definitions.Add(lumoRuntimeSpriteCollection.CreateDefinition(name, new Vector2(64f, 64f), 0.01f,
                    new Rect(0f, 0f, 8f, 8f), new Rect(0f, 0f, 8f, 8f), new Vector2(4f, 4f), false));
            lumoSpriteCollectionData collection = new GameObject("Collection").AddComponent<lumoSpriteCollectionData>();
            collection.collectionName = "players";
            collection.definitions = definitions.ToArray();
            collection.materials = new Material[0];
            foreach (string player in new string[] { "PlayerA1", "PlayerA2", "PlayerB1", "PlayerB2" })
            {
                Transform root = GameObject.Find(player).transform;
                AddSprite(root.Find("Head").Find("Hair").gameObject, collection);
                AddSprite(root.Find("Head").Find("Face").gameObject, collection);
                foreach (string part in new string[] { "Body", "LowerLegB", "Head" })
                {
                    AddSprite(root.Find(part).gameObject, collection);
                    root.Find(part).gameObject.AddComponent<OutfitSpriteA>();
                }
                AddSprite(root.Find("FrontLeg").gameObject, collection);
                root.Find("FrontLeg").gameObject.AddComponent<OutfitSpriteB>();
            }
            GamePrefs.Set(GamePrefs.OutfitA, 3);
            GamePrefs.Set(GamePrefs.OutfitB, 6);
            GamePrefs.Set(GamePrefs.OutfitStyleA, 2);
            GamePrefs.Set(GamePrefs.OutfitStyleB, 1);
            GameObject front = new GameObject("Front");
            front.AddComponent<MeshFilter>();
            front.AddComponent<MeshRenderer>();
            front.AddComponent<SortingLayerSetter>();
        }

        static string SpriteOf(Transform part) { return part.GetComponent<lumoBaseSprite>().CurrentDefinition.name; }

        void ShowSprites()
        {
            foreach (PlayerBody p in All())
            {
                Transform head = p.transform.Find("Head");
                lumoBaseSprite hair = head.Find("Hair").GetComponent<lumoBaseSprite>();
                lumoBaseSprite face = head.Find("Face").GetComponent<lumoBaseSprite>();
                Say("sprites " + p.name + " hair " + (SpriteOf(head.Find("Hair")) == p.look.HairSpriteName) + " " +
                    (hair.color == PlayerLook.ToColor(p.look.hair)) + " skin " +
                    (face.color == PlayerLook.ToColor(p.look.skin)) + " outfits " + SpriteOf(p.transform.Find("Body")) +
                    " " + SpriteOf(p.transform.Find("LowerLegB")) + " " + SpriteOf(p.transform.Find("FrontLeg")) + " " +
                    SpriteOf(head));
            }
            Say("sprites front order " + GameObject.Find("Front").GetComponent<Renderer>().sortingOrder);
        }

        static void SetBackLimits(string player, float lower, float upper)
        {
            HingeJoint2D joint = GameObject.Find(player).transform.Find("BackLeg").GetComponent<HingeJoint2D>();
            JointAngleLimits2D limits = joint.limits;
            limits.lowerAngle = lower;
            limits.upperAngle = upper;
            joint.limits = limits;
        }

        void Start()
        {
            a1 = Find("PlayerA1");
            a2 = Find("PlayerA2");
            b1 = Find("PlayerB1");
            b2 = Find("PlayerB2");
            if (m_Case == "looks")
                Looks();
            if (m_Case == "own-stream")
                OwnStreamDraws();
        }

        // The game's own seeded generator against the runtime's: the same
        // numbers for the same seed, in every kind of draw the streams make
        // (ranges narrow, empty, reversed and wider than one sample).
        static void OwnStreamDraws()
        {
            int[] seeds = { 20141, 0, 1, -7, int.MaxValue, int.MinValue };
            int[,] ranges = { { 0, 1 }, { 0, 10 }, { -5, 5 }, { 3, 3 }, { 9, 2 }, { 0, int.MaxValue },
                              { int.MinValue, int.MaxValue }, { -1, int.MaxValue } };
            int draws = 0, differ = 0;
            foreach (int seed in seeds)
            {
                SubtractiveRandom own = new SubtractiveRandom(seed);
                System.Random runtime = new System.Random(seed);
                for (int i = 0; i < 2000; ++i)
                {
                    ++draws;
                    if (own.NextDouble() != runtime.NextDouble())
                        ++differ;
                    for (int r = 0; r < ranges.GetLength(0); ++r)
                    {
                        int min = ranges[r, 0], max = ranges[r, 1];
                        ++draws;
                        int expected = max > min ? runtime.Next(min, max) : min;
                        if (own.Next(min, max) != expected)
                            ++differ;
                    }
                }
            }
            Say("own stream draws " + draws + " differ " + differ);
        }

        IEnumerable<PlayerBody> All() { return new PlayerBody[] { a1, a2, b1, b2 }; }

        static string Speeds(PlayerBody p)
        {
            return p.frontLegJoint.motor.motorSpeed + " " + p.backLegJoint.motor.motorSpeed + " " +
                   p.lowerLegJointA.motor.motorSpeed + " " + p.lowerLegJointB.motor.motorSpeed + " " +
                   p.lowerLegJointA.useMotor + " " + p.lowerLegJointB.useMotor;
        }

        static bool AnyPlaying(params int[] slots)
        {
            foreach (int slot in slots)
                if (SoundManager.GetSource(slot).isPlaying)
                    return true;
            return false;
        }

        void Edge(string name, bool now)
        {
            bool before;
            m_Pressed.TryGetValue(name, out before);
            if (now && !before)
            {
                int count;
                m_Edges.TryGetValue(name, out count);
                m_Edges[name] = count + 1;
            }
            m_Pressed[name] = now;
        }

        int Edges(string name)
        {
            int count;
            m_Edges.TryGetValue(name, out count);
            return count;
        }

        void LateUpdate()
        {
            ++m_Frame;
            switch (m_Case)
            {
            case "sprites":
                if (m_Frame == 2)
                    ShowSprites();
                break;
            case "demo":
                if (m_Frame == 1)
                    Application.LoadLevel("Demo");
                break;
            case "longlegs":
                if (m_Frame == 3)
                {
                    foreach (PlayerBody p in All())
                    {
                        JointAngleLimits2D limits = p.backLegJoint.limits;
                        Say("limits " + p.name + " " + limits.lowerAngle + " " + limits.upperAngle + " collider " +
                            p.bodyCollider.size.y.ToString("F7"));
                    }
                    a1.Press();
                    b1.Press();
                    Say("longlegs press " + Speeds(a1) + " / " + Speeds(b1));
                    a1.Release();
                    Say("longlegs release " + Speeds(a1));
                }
                break;
            case "body":
                if (m_Frame == 3)
                    Say("body " + a1.groundedComHeight.ToString("F2") + " " + a1.airborneComHeight.ToString("F2") +
                        " head " + a1.headRigidbody.gameObject.activeSelf + " mount " + a1.headMount.activeSelf);
                break;
            case "motors":
                if (m_Frame == 3)
                    Say("motors before " + Speeds(a1) + " / " + Speeds(b1) + " normal " + a1.normalVisual.activeSelf +
                        " pressed " + a1.pressedVisual.activeSelf);
                if (m_Frame == 30)
                {
                    foreach (PlayerBody p in All())
                        p.Press();
                    foreach (PlayerBody p in All())
                        Say("motors press " + p.name + " " + Speeds(p));
                    Say("motors visuals " + a1.normalVisual.activeSelf + " " + a1.pressedVisual.activeSelf);
                }
                if (m_Frame == 31)
                {
                    foreach (PlayerBody p in All())
                        p.Release();
                    foreach (PlayerBody p in All())
                        Say("motors release " + p.name + " " + Speeds(p));
                    Say("motors visuals " + a1.normalVisual.activeSelf + " " + a1.pressedVisual.activeSelf);
                }
                break;
            case "ready-single":
                if (m_Frame == 5)
                {
                    a1.Press();
                    Say("ready single " + Pref(GamePrefs.ReadyA) + " " + Pref(GamePrefs.ReadyB));
                    // Both sides are ready: no press touches the readiness.
                    GamePrefs.Set(GamePrefs.TwoPerSide, 1);
                    a1.Press();
                    a2.Press();
                    Say("ready further " + Pref(GamePrefs.ReadyA1) + " " + Pref(GamePrefs.ReadyA2));
                }
                break;
            case "ready-pairs":
                if (m_Frame == 5)
                {
                    a1.Press();
                    Say("ready pairs first " + Pref(GamePrefs.ReadyA1) + " " + Pref(GamePrefs.ReadyA2) + " " +
                        Pref(GamePrefs.ReadyA));
                    a2.Press();
                    Say("ready pairs both " + Pref(GamePrefs.ReadyA1) + " " + Pref(GamePrefs.ReadyA2) + " " +
                        Pref(GamePrefs.ReadyA));
                }
                break;
            case "ready-newmatch":
            case "ready-computer":
                if (m_Frame == 3)
                    Say("ready start " + Pref(GamePrefs.ReadyA) + " " + Pref(GamePrefs.ReadyA1) + " " +
                        Pref(GamePrefs.ReadyA2) + " " + Pref(GamePrefs.ReadyB) + " " + Pref(GamePrefs.ReadyB1) + " " +
                        Pref(GamePrefs.ReadyB2) + " computer " + a1.isComputer + " " + b1.isComputer + " " +
                        b2.isComputer);
                break;
            case "hold":
                Hold();
                break;
            case "slowmo":
                if (m_Frame == 60)
                {
                    Time.timeScale = 0.1f;
                    a1.grounded = true;
                    a1.Press();
                    Say("slowmo jumped " + a1.jumped + " sound " + AnyPlaying(0, 1, 2, 3, 4, 9, 10, 11, 12));
                }
                break;
            case "keys-pairs":
            case "keys-versus":
            case "keys-versus-pairs":
            case "keys-humans":
                foreach (PlayerBody p in All())
                {
                    bool before;
                    m_Pressed.TryGetValue(p.name, out before);
                    if (p.pressSoundDone != before)
                        Say("key " + p.name + (p.pressSoundDone ? " pressed " : " released ") + m_Frame);
                    m_Pressed[p.name] = p.pressSoundDone;
                }
                break;
            case "e2e":
                if (m_Frame == 600)
                    Checksum();
                break;
            case "computer":
                // Once every body has started.
                if (m_Frame == 2)
                    ComputerRates();
                break;
            }
        }

        void Hold()
        {
            // The up arrow is held from frame 60 to frame 200 (scripted).
            if (m_Frame < 55 || m_Frame > 205)
                return;
            Edge("jumpA1", a1.jumped);
            Edge("jumpA2", a2.jumped);
            Edge("grunt", SoundManager.GetSource(4).isPlaying);
            Edge("jumpsound", SoundManager.GetSource(0).isPlaying);
            if (m_Frame >= 90 && m_Frame < 200 && AnyPlaying(0, 1, 2, 3, 4, 9, 10, 11))
                Edge("late sound", true);
            if (m_Frame == 100 || m_Frame == 150 || m_Frame == 199)
                Say("hold motors " + m_Frame + " " + Speeds(a1) + " / " + Speeds(a2));
            if (m_Frame == 205)
                Say("hold jumps " + Edges("jumpA1") + " " + Edges("jumpA2") + " grunts " + Edges("grunt") +
                    " jump sounds " + Edges("jumpsound") + " late sounds " + Edges("late sound") +
                    " released " + a1.canJump + " " + a1.frontLegJoint.motor.motorSpeed);
        }

        void FixedUpdate()
        {
            ++m_Step;
            if (m_Case == "impulse")
                Impulse();
            if (m_Case == "weak" || m_Case == "release-weak")
                Weak();
            if (m_Case == "cooldown")
                Cooldown();
        }

        // The free body takes each jump in turn: its momentum after one step
        // is the jump's impulse, d x F with d = (0, 1.25) for an upright body.
        Rigidbody2D m_Free;
        PlayerBody m_Jumper;
        string m_Label;

        void Impulse()
        {
            if (m_Step == 10)
            {
                m_Free = GameObject.Find("Free Body").GetComponent<Rigidbody2D>();
                foreach (PlayerBody p in new PlayerBody[] { a1, a2 })
                {
                    p.bodyRigidbody = m_Free;
                    p.bodyTransform = m_Free.transform;
                }
            }
            int[] steps = { 20, 30, 40, 50 };
            string[] labels = { "first full", "second full", "first weak", "second weak" };
            for (int i = 0; i < steps.Length; ++i)
            {
                if (m_Step == steps[i] + 1)
                {
                    Vector2 momentum = m_Free.velocity * 45.0f;
                    Say("impulse " + m_Label + " momentum " + momentum.y.ToString("F4") + " x " +
                        momentum.x.ToString("F4") + " force " + (momentum.y / 1.25f).ToString("F2"));
                }
                if (m_Step == steps[i])
                {
                    m_Jumper = i % 2 == 0 ? a1 : a2;
                    m_Label = labels[i];
                    // Grounded and not jumping: its step keeps the body at 45.
                    m_Jumper.grounded = true;
                    m_Jumper.jumped = false;
                    m_Free.velocity = new Vector2(0, 0);
                    m_Free.mass = 45.0f;
                    m_Jumper.Jump(i < 2);
                }
            }
        }

        int m_JumpStep = -1;

        void Weak()
        {
            if (m_Step == 100)
            {
                a1.grounded = true;
                a1.Press();
                m_JumpStep = m_Step;
                Say("weak jumped " + a1.jumped + " timer " + a1.airTimer);
            }
            if (m_Case == "release-weak" && m_Step == 101)
                a1.Release();
            if (m_JumpStep > 0 && m_Step > m_JumpStep && m_Step <= m_JumpStep + 12)
            {
                if (m_Case == "weak")
                    a1.Press();
                if (a1.weakJumpDone)
                {
                    Say("weak push in step " + (m_Step - m_JumpStep) + " after the jump");
                    m_JumpStep = -1;
                }
                else if (m_Step == m_JumpStep + 12)
                    Say("weak no push, timer " + a1.airTimer + " jumped " + a1.jumped);
            }
        }

        void Cooldown()
        {
            if (m_Step == 100)
            {
                a1.grounded = true;
                a1.jumpCooldown = 4;
                a1.Press();
                Say("cooldown press jumped " + a1.jumped + " front " + a1.frontLegJoint.motor.motorSpeed +
                    " lower " + a1.lowerLegJointA.useMotor);
                a1.Release();
            }
            if (m_Step == 102 || m_Step == 104)
            {
                a1.grounded = true;
                a1.Press();
                Say("cooldown step " + (m_Step - 100) + " jumped " + a1.jumped + " cooldown " + a1.jumpCooldown);
                a1.Release();
            }
        }

        static void Looks()
        {
            // The look of given draws.
            PlayerLook rare = PlayerLook.Choose(3, 0, 0.1f, 0.0000999f, false);
            PlayerLook plain = PlayerLook.Choose(3, 0, 0.1f, 0.0001f, false);
            Say("looks rare " + rare.skin + " " + rare.rareSkin + " plain " + plain.skin + " " + plain.rareSkin +
                " sprite " + plain.HairSpriteName);
            float[] values = { 0.1f, 0.3f, 0.6f, 0.9f, 0.01f };
            for (int k = 0; k <= 6; ++k)
            {
                string row = "looks class " + k;
                foreach (float v in values)
                    row += " | " + PlayerLook.Choose(1, k, v, 1.0f, false).skin + " " +
                           PlayerLook.Choose(1, k, v, 1.0f, false).hair;
                Say(row);
                Say("looks demo class " + k + " " + PlayerLook.Choose(1, k, 0.5f, 1.0f, true).skin);
            }
            // Seeded draws: every hair and every class are reached.
            foreach (bool standing in new bool[] { false, true })
            {
                SortedDictionary<int, int> hairs = new SortedDictionary<int, int>();
                SortedDictionary<int, int> classes = new SortedDictionary<int, int>();
                int rares = 0;
                for (int i = 0; i < 20000; ++i)
                {
                    PlayerLook look = PlayerLook.Draw(standing, false, RandomStream.Engine);
                    hairs[look.hairNumber] = 1;
                    classes[look.lookClass] = 1;
                    if (look.rareSkin)
                        ++rares;
                }
                Say("looks drawn standing " + standing + " hairs " + string.Join(",", Keys(hairs)) + " classes " +
                    string.Join(",", Keys(classes)) + " rare " + (rares < 10));
            }
        }

        static string[] Keys(SortedDictionary<int, int> set)
        {
            List<string> keys = new List<string>();
            foreach (int key in set.Keys)
                keys.Add(key.ToString());
            return keys.ToArray();
        }

        void ComputerRates()
        {
            const int calls = 10000;
            int[] counts = new int[6];
            for (int i = 0; i < calls; ++i)
            {
                ComputerDecision reach = ComputerOpponent.DecideBoth(ComputerOpponent.Match, true, RandomStream.Engine);
                ComputerDecision free = ComputerOpponent.DecideBoth(ComputerOpponent.Match, false, RandomStream.Engine);
                ComputerDecision one = ComputerOpponent.DecideOne(ComputerOpponent.Match, false, RandomStream.Engine);
                ComputerDecision demo = ComputerOpponent.DecideBoth(ComputerOpponent.Demo, false, RandomStream.Engine);
                counts[0] += reach.press ? 1 : 0;
                counts[1] += free.press ? 1 : 0;
                counts[2] += free.extraRelease ? 1 : 0;
                counts[3] += one.extraRelease ? 1 : 0;
                counts[4] += demo.press ? 1 : 0;
                counts[5] += demo.extraRelease ? 1 : 0;
            }
            Say("computer reach " + Rate(counts[0]) + " free " + Rate(counts[1]) + " extra " + Rate(counts[2]) +
                " one-extra " + counts[3] + " demo " + Rate(counts[4]) + " demo-extra " + Rate(counts[5]));
            // A ball ahead of the computer, out of its reach.
            int ahead = 0;
            for (int i = 0; i < calls; ++i)
                ahead += ComputerOpponent.DecideBoth(ComputerOpponent.Match, false, true, RandomStream.Engine).press ? 1 : 0;
            Say("computer ahead " + Rate(ahead));
            // The computer does nothing before side A has pressed.
            TeamInput team = GameObject.Find("TeamB").GetComponent<TeamInput>();
            for (int i = 0; i < calls; ++i)
                team.UpdateComputer();
            Say("computer before ready " + b1.pressSoundDone + " " + b2.pressSoundDone + " " +
                b1.frontLegJoint.motor.motorSpeed);
            GamePrefs.Set(GamePrefs.ReadyA, 1);
            int calledUntilPress = 0;
            while (!b1.pressSoundDone && calledUntilPress < calls)
            {
                team.UpdateComputer();
                ++calledUntilPress;
            }
            Say("computer after ready " + b1.pressSoundDone + " " + b2.pressSoundDone + " " +
                b1.frontLegJoint.motor.motorSpeed);
            // The computer taps: the longest press it holds, in calls.
            b1.ballInReach = true;
            int held = 0, longest = 0;
            for (int i = 0; i < calls; ++i)
            {
                team.UpdateComputer();
                held = b1.canJump ? 0 : held + 1;
                longest = Math.Max(longest, held);
            }
            b1.ballInReach = false;
            Say("computer longest press " + longest);
            // With one of its players down the computer waits between
            // presses, the ball in reach or not; upright it does not.
            b1.ballInReach = true;
            int upright = PressesIn(team, 300);
            Quaternion standing = b2.bodyTransform.rotation;
            b2.bodyTransform.rotation = Quaternion.AngleAxis(80f, Vector3.AxisZ);
            int down = PressesIn(team, 300);
            b2.bodyTransform.rotation = Quaternion.AngleAxis(40f, Vector3.AxisZ);
            int leaning = PressesIn(team, 300);
            b2.bodyTransform.rotation = standing;
            b1.ballInReach = false;
            Say("computer presses in 300 calls upright " + upright + " down " + down + " leaning " + leaning);
        }

        // The presses the computer begins in these calls of its rule.
        int PressesIn(TeamInput team, int calls)
        {
            int presses = 0;
            for (int i = 0; i < calls; ++i)
            {
                bool wasUp = b1.canJump;
                team.UpdateComputer();
                if (wasUp && !b1.canJump)
                    ++presses;
            }
            return presses;
        }

        static string Rate(int count) { return (count / 10000.0f).ToString("F4"); }

        void Checksum()
        {
            uint sum = 2166136261;
            foreach (PlayerBody p in All())
                foreach (Rigidbody2D part in p.gameObject.GetComponentsInChildren<Rigidbody2D>())
                {
                    Vector3 at = part.transform.position;
                    foreach (float f in new float[] { at.x, at.y })
                        foreach (byte b in BitConverter.GetBytes(f))
                            sum = (sum ^ b) * 16777619;
                }
            Say("e2e checksum " + sum.ToString("x8") + " A1 at " + a1.bodyTransform.position.x.ToString("F3") + " jumped " +
                a1.jumped);
        }
    }
}
