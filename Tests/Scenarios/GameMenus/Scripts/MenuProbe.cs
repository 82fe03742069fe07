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
            if (Application.loadedLevelName == GameNames.matchSceneName)
                Console.WriteLine("menus " + m_Case + " match " + MatchState());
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
                if (child.gameObject.activeSelf && child.name != "Marker" && child.name != "Row")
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
            bool menu = Application.loadedLevelName == GameNames.menuSceneName;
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
                Application.LoadLevel(GameNames.menuSceneName);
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
