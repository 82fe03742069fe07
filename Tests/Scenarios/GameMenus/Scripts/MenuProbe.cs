using System;
using System.Text;
using ArdynEngine;

namespace Scenarios
{
    // A recording service that only says what the game asked of it.
    class ProbeRecordingBackend : IRecordingBackend
    {
        public bool recording = true;
        public bool IsRecording() { Console.WriteLine("recording IsRecording"); return recording; }
        public void StartRecording() { Console.WriteLine("recording StartRecording"); }
        public void StopRecording() { Console.WriteLine("recording StopRecording"); recording = false; }
        public void PlayLastRecording() { Console.WriteLine("recording PlayLastRecording"); }
        public void ShowSharingView() { Console.WriteLine("recording ShowSharingView"); }
    }

    // Drives the menu controls the way their UI items do, by the named
    // messages (with the item as the value; here the probe), and prints what
    // they show, play and store, case by case (GAME_CASE). The probe is in
    // both scenes; a case that crosses scenes counts the scene starts.
    public class MenuProbe : MonoBehaviour
    {
        static int s_Starts;
        string m_Case;
        int m_Frame;

        void Start()
        {
            ++s_Starts;
            m_Case = Environment.GetEnvironmentVariable("GAME_CASE") ?? "";
            if (Application.loadedLevelName == Roles.matchSceneName)
                Console.WriteLine("menus " + m_Case + " match " + (m_Case == "end" ? s_Starts + " " : "") + MatchState());
            if (m_Case == "end" && s_Starts == 5)
                Say("end menu timeScale " + Time.timeScale.ToString("F2"));
        }

        static string MatchState()
        {
            return "VersusComputer " + GamePrefs.Get(GamePrefs.VersusComputer) +
                   " MatchOver " + GamePrefs.Get(GamePrefs.MatchOver) +
                   " Rematch " + GamePrefs.Get(GamePrefs.Rematch) +
                   " scores " + GamePrefs.Get(GamePrefs.ScoreFirst) + " " + GamePrefs.Get(GamePrefs.ScoreSecond) +
                   " kickoff " + GamePrefs.Get(GamePrefs.KickoffSide) +
                   " NewMatch " + GamePrefs.Get(GamePrefs.NewMatch);
        }

        void Send(string target, string message)
        {
            GameObject.Find(target).SendMessage(message, this);
        }

        // The names of the shown children, or "none".
        static string Shown(string name)
        {
            GameObject target = GameObject.Find(name);
            StringBuilder shown = new StringBuilder();
            foreach (Transform child in target.transform)
            {
                if (child.gameObject.activeSelf && child.name != "Marker" && child.name != "Row" &&
                    child.name != "Hit")
                    shown.Append(shown.Length > 0 ? "+" : "").Append(child.name);
            }
            return shown.Length > 0 ? shown.ToString() : "none";
        }

        static bool Playing(int slot) { return SoundManager.GetSource(slot).isPlaying; }

        static void Hush()
        {
            foreach (int slot in new int[] { 8, 15, 16 })
                SoundManager.GetSource(slot).Stop();
        }

        static void Say(string line) { Console.WriteLine("menus " + line); }

        void Update()
        {
            ++m_Frame;
            bool menu = Application.loadedLevelName == Roles.menuSceneName;
            if (m_Case == "fresh" && m_Frame == 2)
            {
                foreach (string name in new string[] { "Endless", "Pairs", "Music", "Sound FX", "Recording" })
                    Say("fresh " + name + " " + Shown(name));
                Say("fresh VersusComputerButton " + Shown("VersusComputerButton") + " WebLinkB " + Shown("WebLinkB"));
                Say("fresh WebLink " + (GameObject.Find("WebLink") != null) + " PlatformWebLink " +
                    (GameObject.Find("PlatformWebLink") != null));
            }
            if (m_Case == "mode" && menu && m_Frame == 2)
                Mode(s_Starts == 1 ? "TwoPlayerButton" : "VersusComputerButton");
            if (m_Case == "mode" && !menu && m_Frame == 2 && s_Starts == 2)
                Application.LoadLevel(Roles.menuSceneName);
            if (m_Case == "toggles" && m_Frame == 2)
                Toggles();
            if (m_Case == "toggles" && m_Frame == 4)
                Say("toggle Endless held " + Shown("Endless"));
            if (m_Case == "legacy" && m_Frame == 2)
            {
                GamePrefs.Set(GamePrefs.LegacyDevice, 1);
                GameObject.Find("Holder").transform.Find("LegacyRecording").gameObject.SetActive(true);
            }
            if (m_Case == "legacy" && m_Frame == 4)
                Say("legacy shown " + GameObject.Find("Holder").transform.Find("LegacyRecording").gameObject.activeSelf +
                    " RecordingOff " + GamePrefs.Get(GamePrefs.RecordingOff));
            if (m_Case == "legacy-later" && m_Frame == 2)
                Say("legacy later RecordingOff " + GamePrefs.Get(GamePrefs.RecordingOff) + " Recording " +
                    Shown("Recording"));
            if (m_Case == "links" && m_Frame == 2)
            {
                Send("WebLinkB", "Click");
                Send("PlatformWebLink", "Click");
                Say("links marker " + Marker());
                Send("CreditsButton", "Click");
            }
            if (m_Case == "links" && m_Frame == 5)
            {
                Say("links credits marker " + Marker());
                Send("BackButton", "Click");
            }
            if (m_Case == "links" && m_Frame == 8)
                Say("links back marker " + Marker());
            if (m_Case == "promo")
                Promo();
            if (m_Case == "items" && menu)
                Items();
            if ((m_Case == "end" || m_Case == "panel") && menu && m_Frame == 2 && s_Starts == 1)
            {
                GamePrefs.Set(GamePrefs.MatchOver, m_Case == "panel" ? int.Parse(Value()) : 1);
                Application.LoadLevel(Roles.matchSceneName);
            }
            if (m_Case == "end" && !menu && m_Frame == 2)
                End();
            if (m_Case == "panel" && !menu && m_Frame == 1)
            {
                Say("panel placed Rematch " + Position("Rematch") + " NewMatch " + Position("NewMatch") +
                    " target " + Format(GameObject.Find("MatchOver").GetComponent<MatchOverPanel>().slideTarget));
            }
            if (m_Case == "panel" && !menu && m_Frame == 12)
                Say("panel after 12 frames " + Position("MatchOver"));
            if (m_Case == "release" && m_Frame == 2)
            {
                Hush();
                Send("VersusComputerButton", "Press");
                Say("release press " + Shown("VersusComputerButton") + " s15 " + Playing(15));
                Send("VersusComputerButton", "Release");
                Say("release end " + Shown("VersusComputerButton") + " s15 " + Playing(15) + " s16 " + Playing(16));
            }
            if (m_Case == "release" && m_Frame == 5)
                Say("release level " + Application.loadedLevelName);
            if (m_Case == "silent" && menu && m_Frame == 2)
            {
                GamePrefs.Set(GamePrefs.SoundOff, 1);
                Hush();
                Send("TwoPlayerButton", "Press");
                Send("TwoPlayerButton", "Release");
                Send("TwoPlayerButton", "Click");
                Say("silent s8 " + Playing(8) + " s15 " + Playing(15) + " s16 " + Playing(16));
            }
        }

        static string Value() { return Environment.GetEnvironmentVariable("GAME_VALUE") ?? ""; }

        static string Format(Vector3 v) { return v.x.ToString("F2") + " " + v.y.ToString("F2"); }

        static string Position(string name) { return Format(GameObject.Find(name).transform.position); }

        static string Marker()
        {
            return GameObject.Find("Panel").transform.Find("Marker").localPosition.x.ToString("F2");
        }

        float m_ScaleA = 1.0f;
        float m_ScaleB = 1.0f;

        void Promo()
        {
            float a = GameObject.Find("PromoA").transform.localScale.x;
            float b = GameObject.Find("PromoB").transform.localScale.y;
            if (a != m_ScaleA)
                Say("promo PromoA scale " + a.ToString("F2"));
            if (b != m_ScaleB)
                Say("promo PromoB scale " + b.ToString("F2"));
            m_ScaleA = a;
            m_ScaleB = b;
        }

        string[] m_Shown;

        // What the pressed controls show, whenever it changes, with the
        // preferences they write.
        void Items()
        {
            string[] names = { "Endless", "Music", "TwoPlayerButton", "VersusComputerButton" };
            if (m_Shown == null)
                m_Shown = new string[names.Length];
            for (int i = 0; i < names.Length; ++i)
            {
                string shown = Shown(names[i]);
                if (shown != m_Shown[i])
                    Say("items " + names[i] + " " + shown + " EndlessMatch " + GamePrefs.Get(GamePrefs.EndlessMatch) +
                        " MusicOff " + GamePrefs.Get(GamePrefs.MusicOff) + " level " + Application.loadedLevelName);
                m_Shown[i] = shown;
            }
        }

        void DirtyMatchState()
        {
            GamePrefs.Set(GamePrefs.MatchOver, 1);
            GamePrefs.Set(GamePrefs.Rematch, 0);
            GamePrefs.Set(GamePrefs.ScoreFirst, 5);
            GamePrefs.Set(GamePrefs.ScoreSecond, 2);
            GamePrefs.Set(GamePrefs.NewMatch, 0);
        }

        // The end-of-match buttons one scene start after the other: replay,
        // share and rematch; then new match; then back to the menu.
        void End()
        {
            if (s_Starts == 2)
            {
                RecordingService.SetBackend(new ProbeRecordingBackend());
                Hush();
                Send("Replay", "Press");
                Send("Replay", "Release");
                Say("end replay release " + Shown("Replay") + " s16 " + Playing(16));
                Send("Replay", "Press");
                Send("Replay", "Click");
                Say("end replay click " + Shown("Replay") + " s16 " + Playing(16));
                Send("Share", "Click");
                DirtyMatchState();
                Send("Rematch", "Click");
            }
            if (s_Starts == 3)
            {
                DirtyMatchState();
                Time.timeScale = 0.5f;
                Hush();
                Send("NewMatch", "Click");
                Say("end newmatch timeScale " + Time.timeScale.ToString("F2") + " s8 " + Playing(8) + " NewMatch " +
                    GamePrefs.Get(GamePrefs.NewMatch) + " level " + Application.loadedLevelName);
            }
            if (s_Starts == 4)
            {
                Time.timeScale = 0.5f;
                Send("MenuButton", "Click");
            }
        }

        void Toggles()
        {
            Say("music before " + Playing(SoundManager.MusicSlot));
            foreach (string name in new string[] { "Endless", "Pairs", "Music", "Sound FX", "Recording" })
            {
                foreach (string step in new string[] { "click", "back" })
                {
                    Hush();
                    Send(name, "Press");
                    Say("toggle " + name + " " + step + " press " + Shown(name) + " s15 " + Playing(15));
                    Hush();
                    Send(name, "Click");
                    Say("toggle " + name + " " + step + " " + Shown(name) + " s16 " + Playing(16) + " prefs " +
                        GamePrefs.Get(GamePrefs.EndlessMatch) + GamePrefs.Get(GamePrefs.TwoPerSide) +
                        GamePrefs.Get(GamePrefs.MusicOff) + GamePrefs.Get(GamePrefs.SoundOff) +
                        GamePrefs.Get(GamePrefs.RecordingOff) + " music " + Playing(SoundManager.MusicSlot));
                }
            }
            Send("Endless", "Press");
        }

        void Mode(string button)
        {
            GamePrefs.Set(GamePrefs.MatchOver, 1);
            GamePrefs.Set(GamePrefs.Rematch, 1);
            GamePrefs.Set(GamePrefs.ScoreFirst, 3);
            GamePrefs.Set(GamePrefs.ScoreSecond, 4);
            GamePrefs.Set(GamePrefs.NewMatch, 0);
            GamePrefs.Set(GamePrefs.VersusComputer, button == "TwoPlayerButton" ? 1 : 0);
            Hush();
            Send(button, "Press");
            Say("mode " + button + " press " + Shown(button) + " s15 " + Playing(15));
            Send(button, "Click");
            Say("mode " + button + " click " + Shown(button) + " level " + Application.loadedLevelName +
                " s8 " + Playing(8) + " NewMatch " + GamePrefs.Get(GamePrefs.NewMatch));
        }
    }
}
