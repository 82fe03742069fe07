using ArdynEngine;
using Object = ArdynEngine.Object;

namespace AudioScripts
{
    // The kit's UI audio manager over real audio sources: the Speaker of the
    // native fixture, with its level clip.
    static class UIAudioCases
    {
        // A manager on an object with a source uses that source as it is; a
        // second manager removes itself and sets nothing up; the clip plays
        // once at the listener's volume.
        public static void TheManagerPlaysOnTheSpeakersOwnSource()
        {
            GameObject speaker = GameObject.Find("Speaker");
            AudioSource source = speaker.GetComponent<AudioSource>();
            lumoUIAudioManager manager = speaker.AddComponent<lumoUIAudioManager>();
            Check.True(lumoUIAudioManager.Instance == manager, "the manager on the speaker is the instance");
            Check.True(manager.audioSource == source, "it takes the speaker's source");

            GameObject second = new GameObject("Second UI Audio");
            second.AddComponent<lumoUIAudioManager>();
            Check.True(lumoUIAudioManager.Instance == manager, "a second manager does not take over");
            Check.True(second.GetComponent<AudioSource>() == null, "and adds no source");
            Object.DestroyImmediate(second);

            manager.PlayClip(source.clip);
        }

        // Once the speaker's manager is gone, the first use makes one of its own.
        public static void AManagerMadeOnFirstUseAddsASilentSource()
        {
            Object.DestroyImmediate(GameObject.Find("Speaker").GetComponent<lumoUIAudioManager>());
            lumoUIAudioManager manager = lumoUIAudioManager.Instance;
            Check.Equal(lumoUIAudioManager.ObjectName, manager.name, "the made manager's object");
            Check.True(manager.audioSource != null, "a source was added");
            made = manager.audioSource;
        }

        static AudioSource made;
        static lumoUIItem soundItem;

        // Item sounds with a click clip alone: the native test counts the
        // speaker's one-shots after the press and after the release.
        public static void ItemSoundsWithOnlyAClickClip()
        {
            GameObject speaker = GameObject.Find("Speaker");
            speaker.AddComponent<lumoUIAudioManager>();
            GameObject holder = new GameObject("Sounding Item");
            holder.SetActive(false);
            soundItem = holder.AddComponent<lumoUIItem>();
            lumoUIItemSounds sounds = holder.AddComponent<lumoUIItemSounds>();
            sounds.uiItem = soundItem;
            sounds.clickClip = speaker.GetComponent<AudioSource>().clip;
            holder.SetActive(true);
            soundItem.Press(new lumoUITouch());
        }

        public static void ReleaseTheSoundingItem()
        {
            soundItem.Release();
            Object.DestroyImmediate(soundItem.gameObject);
            Object.DestroyImmediate(GameObject.Find("Speaker").GetComponent<lumoUIAudioManager>());
        }

        // The instance ID of the source the made manager added.
        public static int MadeSourceID() { return made.GetInstanceID(); }

        public static void ReleaseMadeManager()
        {
            Object.DestroyImmediate(made.gameObject);
        }
    }
}
