using System;
using ArdynEngine;

namespace Scenarios
{
    // Drives the game's sound manager through the case named by GAME_CASE
    // and prints what its sources do.
    public class SoundProbe : MonoBehaviour
    {
        string m_Case;
        int m_Frame;
        int m_CheerFrame = -1;
        bool m_CheerSeen;
        bool m_DuckPrinted;

        void Awake()
        {
            m_Case = Environment.GetEnvironmentVariable("GAME_CASE") ?? "";
            if (m_Case == "musicoff")
                PlayerPrefs.SetInt(GamePrefs.MusicOff, 1);
            if (m_Case == "soundoff")
                PlayerPrefs.SetInt(GamePrefs.SoundOff, 1);
        }

        static AudioSource Slot(int slot) { return SoundManager.GetSource(slot); }

        static string Volume(int slot) { return Slot(slot).volume.ToString("F3"); }

        void LateUpdate()
        {
            ++m_Frame;
            if (m_Frame == 2)
            {
                int clips = 0;
                for (int i = 0; i < 26; ++i)
                    if (Slot(i).clip != null)
                        ++clips;
                Console.WriteLine("sound sources " + GetComponentCount() + " clips " + clips);
                Console.WriteLine("sound device " + Screen.width + "x" + Screen.height +
                                  " platform " + GamePrefs.Get(GamePrefs.PlatformFlag) +
                                  " tablet " + GamePrefs.Get(GamePrefs.TabletScreen) +
                                  " 960 " + GamePrefs.Get(GamePrefs.Screen960) +
                                  " 1136 " + GamePrefs.Get(GamePrefs.Screen1136) +
                                  " legacy " + GamePrefs.Get(GamePrefs.LegacyDevice) +
                                  " frame rate " + Application.targetFrameRate);
            }
            // The music starts 1.2 s in and lasts 8 s: at 11 s it plays only
            // if it went round again.
            if (m_Case == "musicloop" && m_Frame == 2100)
                Console.WriteLine("sound music length " + Slot(6).clip.length.ToString("F1") + " at " +
                                  Time.time.ToString("F1") + " playing " + Slot(6).isPlaying);
            if (m_Case == "musicoff" && m_Frame == 100)
                Console.WriteLine("sound music " + Slot(6).isPlaying + " start " + Slot(13).isPlaying);
            if (m_Case == "soundoff")
                SoundOffCase();
            if (m_Case == "default")
                DefaultCase();
            if (m_Case == "scenes" && m_Frame == 10)
                Application.LoadLevel(1);
        }

        int GetComponentCount()
        {
            return SoundManager.Instance.GetComponents<AudioSource>().Length;
        }

        void SoundOffCase()
        {
            if (m_Frame == 3)
                Console.WriteLine("sound start " + Slot(13).isPlaying + " music volume " + Volume(6));
            if (m_Frame == 5)
            {
                SoundManager.Play(7);
                SoundManager.PlayJump(true);
                SoundManager.PlayGrunt();
                SoundManager.PlayKick();
                SoundManager.PlayBump(25);
                SoundManager.PlayDelayed(5, 0.1f);
                int playing = 0;
                for (int i = 0; i < 26; ++i)
                    if (i != 6 && i != 13 && Slot(i).isPlaying)
                        ++playing;
                Console.WriteLine("sound effects playing " + playing);
            }
            if (m_Frame == 100)
                Console.WriteLine("sound music " + Slot(6).isPlaying);
        }

        void DefaultCase()
        {
            if (m_Frame == 60)
            {
                Console.WriteLine("sound before cheer " + Volume(6) + " start " + Slot(13).isPlaying);
                SoundManager.Play(7);
                m_CheerFrame = m_Frame;
            }
            else if (m_CheerFrame > 0 && !m_CheerSeen)
            {
                if (Slot(7).isPlaying && !m_DuckPrinted)
                {
                    Console.WriteLine("sound ducked " + Volume(6));
                    m_DuckPrinted = true;
                }
                else if (!Slot(7).isPlaying)
                {
                    Console.WriteLine("sound after cheer " + Volume(6) + " delta " + Time.deltaTime.ToString("F5"));
                    m_CheerSeen = true;
                }
            }
            if (m_Frame == 150)
                BumpCase();
            if (m_Frame == 200)
                KickCase();
        }

        void BumpCase()
        {
            SoundManager.PlayBump(25);
            int playing = -1, count = 0;
            for (int i = 1; i <= 3; ++i)
                if (Slot(i).isPlaying)
                {
                    playing = i;
                    ++count;
                }
            Console.WriteLine("sound bump playing " + count + " volume " + (playing > 0 ? Volume(playing) : "none"));
            Slot(playing).volume = 0.9f;
            SoundManager.PlayBump(25);
            count = 0;
            for (int i = 1; i <= 3; ++i)
                if (Slot(i).isPlaying)
                    ++count;
            Console.WriteLine("sound second bump playing " + count + " volume " + Volume(playing));
        }

        void KickCase()
        {
            int restarted = 0, silent = 0, other = 0;
            for (int round = 0; round < 40; ++round)
            {
                foreach (int slot in new int[] { 1, 2, 3, 9, 10, 11, 12 })
                {
                    Slot(slot).volume = 1.0f;
                    if (slot != 12 && !Slot(slot).isPlaying)
                        Slot(slot).Play();
                }
                SoundManager.PlayKick();
                bool bump = false, kick = false;
                for (int i = 1; i <= 3; ++i)
                    bump |= Slot(i).volume < 0.6f && Slot(i).isPlaying;
                for (int i = 9; i <= 11; ++i)
                    kick |= Slot(i).volume < 0.6f;
                bool twelve = Slot(12).volume < 0.6f;
                if (bump && !kick && !twelve)
                    ++restarted;
                else if (twelve && !Slot(12).isPlaying && !bump && !kick)
                    ++silent;
                else
                    ++other;
            }
            Console.WriteLine("sound kicks restarted-bump " + (restarted > 0) + " silent-twelve " + (silent > 0) +
                              " other " + other + " total " + (restarted + silent + other));
        }
    }

    // The probe of the later scene: how many sound managers there are now.
    public class LaterProbe : MonoBehaviour
    {
        int m_Frame;

        void Update()
        {
            if (++m_Frame != 3)
                return;
            CountManagers();
        }

        void CountManagers()
        {
            ArdynEngine.Object[] managers = FindObjectsOfType(typeof(SoundManager));
            SoundManager kept = SoundManager.Instance;
            Console.WriteLine("sound later managers " + managers.Length + " kept " + kept.gameObject.name + " sources " +
                              kept.GetComponents<AudioSource>().Length + " later object gone " +
                              (GameObject.Find("Later Sound") == null));
        }
    }
}
