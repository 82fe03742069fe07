using System;
using System.Text;
using ArdynEngine;

namespace Scenarios
{
    // The game's preferences, device classes and recording service, case by
    // case (GAME_CASE).
    public class ServicesProbe : MonoBehaviour
    {
        string m_Case;
        int m_Frame;

        static string AllValues()
        {
            StringBuilder text = new StringBuilder();
            foreach (string key in GamePrefs.AllKeys)
                text.Append(' ').Append(GamePrefs.Get(key));
            return text.ToString();
        }

        void Start()
        {
            m_Case = Environment.GetEnvironmentVariable("GAME_CASE") ?? "";
            if (m_Case == "prefs")
            {
                Console.WriteLine("prefs keys " + GamePrefs.AllKeys.Length + " distinct " + Distinct(GamePrefs.AllKeys));
                Console.WriteLine("prefs values" + AllValues());
                for (int i = 0; i < GamePrefs.AllKeys.Length; ++i)
                    GamePrefs.Set(GamePrefs.AllKeys[i], i + 1);
            }
            if (m_Case == "devices")
                Devices();
            if (m_Case == "gate")
                Gate();
            if (m_Case == "record")
            {
                // The game's frame rate; something to hear in the clip.
                Application.targetFrameRate = 60;
                AudioSource music = gameObject.AddComponent<AudioSource>();
                music.clip = Resources.Load("sounds/music", typeof(AudioClip)) as AudioClip;
                music.loop = true;
                music.Play();
            }
        }

        static int Distinct(string[] keys)
        {
            System.Collections.Generic.HashSet<string> seen = new System.Collections.Generic.HashSet<string>(keys);
            return seen.Count;
        }

        static void Devices()
        {
            int[,] rows = { { 2048, 1536, 0 }, { 768, 1024, 0 }, { 640, 1136, 0 }, { 960, 640, 0 },
                            { 480, 320, 0 }, { 480, 320, 8 }, { 1136, 640, 9 }, { 1024, 768, 8 } };
            for (int i = 0; i < rows.GetLength(0); ++i)
            {
                SoundManager.ClassifyDevice(rows[i, 0], rows[i, 1], rows[i, 2]);
                Console.WriteLine("device " + rows[i, 0] + "x" + rows[i, 1] + " generation " + rows[i, 2] +
                                  " tablet " + GamePrefs.Get(GamePrefs.TabletScreen) +
                                  " 960 " + GamePrefs.Get(GamePrefs.Screen960) +
                                  " 1136 " + GamePrefs.Get(GamePrefs.Screen1136) +
                                  " legacy " + GamePrefs.Get(GamePrefs.LegacyDevice) +
                                  " platform " + GamePrefs.Get(GamePrefs.PlatformFlag));
            }
        }

        static void Gate()
        {
            for (int row = 0; row < 8; ++row)
            {
                int platform = row & 1, off = (row >> 1) & 1, legacy = (row >> 2) & 1;
                GamePrefs.Set(GamePrefs.PlatformFlag, platform);
                GamePrefs.Set(GamePrefs.RecordingOff, off);
                GamePrefs.Set(GamePrefs.LegacyDevice, legacy);
                Console.WriteLine("gate platform " + platform + " off " + off + " legacy " + legacy + " -> " +
                                  GamePrefs.RecordingGate());
            }
            RecordingService.StartRecording();
            bool afterStart = RecordingService.IsRecording();
            RecordingService.StopRecording();
            RecordingService.PlayLastRecording();
            RecordingService.ShowSharingView();
            Console.WriteLine("facade recording " + afterStart + " " + RecordingService.IsRecording());
        }

        void Update()
        {
            ++m_Frame;
            if (m_Case != "record")
                return;
            if (m_Frame == 10)
            {
                RecordingService.StartRecording();
                Console.WriteLine("record started " + RecordingService.IsRecording() + " at " +
                                  Time.realtimeSinceStartup.ToString("F3"));
            }
            if (m_Frame == 100)
            {
                RecordingService.StopRecording();
                Console.WriteLine("record stopped " + RecordingService.IsRecording() + " at " +
                                  Time.realtimeSinceStartup.ToString("F3"));
                RecordingService.PlayLastRecording();
                RecordingService.ShowSharingView();
            }
        }
    }
}
