using ArdynEngine;

// The game's one place for sound: 26 audio sources on a persistent object,
// one per slot, played through static operations by slot index. Its Awake
// also classifies the device into the device-class preferences and fixes
// the frame rate.
public class SoundManager : MonoBehaviour
{
    public const int MusicSlot = 6;
    public const int NewMatchSlot = 8;
    public const int NoClipSlot = 12;
    public const int StartSlot = 13;
    // Every menu control's press, and its release and click.
    public const int ButtonPressSlot = 15;
    public const int ButtonReleaseSlot = 16;

    static SoundManager instance;
    static float musicVolume;
    static AudioSource[] sources;
    static int sourceCount;

    // The resource of every slot (Roles.soundClipNames).
    public static readonly string[] ClipNames = Roles.soundClipNames;

    // While one of these plays the music is ducked.
    static readonly int[] duckingSlots = { 5, 7, 8, 13, 17, 18, 19, 20, 21, 22, 23, 24, 25 };

    static SoundManager()
    {
        sourceCount = 26;
    }

    public static SoundManager Instance { get { return instance; } }
    public static float MusicVolume { get { return musicVolume; } }

    // The slot's source, or null before Start has run.
    public static AudioSource GetSource(int slot)
    {
        return sources != null && slot >= 0 && slot < sources.Length ? sources[slot] : null;
    }

    void Awake()
    {
        if (instance != null && instance != this)
        {
            Destroy(gameObject);
            return;
        }
        instance = this;
        DontDestroyOnLoad(gameObject);
        ClassifyDevice(Screen.width, Screen.height, iPhone.generation);
        Application.targetFrameRate = 60;
    }

    // Writes the device class of a screen and device generation into the
    // device preferences: the first matching class wins.
    public static void ClassifyDevice(int width, int height, int generation)
    {
        GamePrefs.Set(GamePrefs.TabletScreen, 0);
        GamePrefs.Set(GamePrefs.Screen960, 0);
        GamePrefs.Set(GamePrefs.Screen1136, 0);
        GamePrefs.Set(GamePrefs.PlatformFlag, 1);
        GamePrefs.Set(GamePrefs.LegacyDevice, 0);
        if (width == 1024 || width == 2048 || width == 768 || width == 1536)
            GamePrefs.Set(GamePrefs.TabletScreen, 1);
        else if (width == 960 || height == 960)
            GamePrefs.Set(GamePrefs.Screen960, 1);
        else if (width == 1136 || height == 1136)
            GamePrefs.Set(GamePrefs.Screen1136, 1);
        if (generation == 8 || generation == 9)
            GamePrefs.Set(GamePrefs.LegacyDevice, 1);
    }

    void Start()
    {
        musicVolume = 0.75f;
        for (int i = 0; i < sourceCount; i++)
        {
            AudioSource added = gameObject.AddComponent<AudioSource>();
            added.playOnAwake = false;
        }
        sources = GetComponents<AudioSource>();
        for (int slot = 0; slot < sources.Length && slot < ClipNames.Length; slot++)
        {
            if (ClipNames[slot] == null)
                continue;
            sources[slot].clip = Resources.Load(ClipNames[slot], typeof(AudioClip)) as AudioClip;
            if (slot == MusicSlot)
            {
                sources[slot].volume = musicVolume;
                sources[slot].loop = true;
            }
        }
        if (GamePrefs.Get(GamePrefs.MusicOff) != 1)
        {
            sources[MusicSlot].PlayDelayed(1.2f);
            sources[StartSlot].Play();
        }
    }

    void Update()
    {
        UpdateMusicVolume();
    }

    static bool SoundOff() { return GamePrefs.Get(GamePrefs.SoundOff) == 1; }

    static bool IsPlaying(int slot)
    {
        AudioSource source = GetSource(slot);
        return source != null && source.isPlaying;
    }

    public static void Play(int slot) { PlayPanned(slot, 0.0f); }

    // The same, heard from where it happens on the field.
    public static void Play(int slot, Vector3 where) { PlayPanned(slot, PanOf(where)); }

    static void PlayPanned(int slot, float pan)
    {
        if (SoundOff())
            return;
        AudioSource source = GetSource(slot);
        if (source == null)
            return;
        source.pitch = 1.0f;
        source.pan = pan;
        source.Play();
    }

    // How far a sound made at a place on the field is panned: by where the
    // place is in the view, from its left edge (-FieldPanWidth) to its right
    // (FieldPanWidth); the far side still hears it. Centred without an
    // orthographic main camera.
    public const float FieldPanWidth = 0.7f;

    public static float PanOf(Vector3 where)
    {
        Camera view = Camera.main;
        if (view == null || !view.orthographic)
            return 0.0f;
        float halfWidth = view.orthographicSize * view.aspect;
        if (halfWidth <= 0.0f)
            return 0.0f;
        float offset = (where.x - view.transform.position.x) / halfWidth;
        return Mathf.Clamp(offset, -1.0f, 1.0f) * FieldPanWidth;
    }

    public static void PlayDelayed(int slot, float seconds)
    {
        if (SoundOff())
            return;
        AudioSource source = GetSource(slot);
        if (source != null)
            source.PlayDelayed(seconds);
    }

    public static void Stop(int slot)
    {
        if (SoundOff())
            return;
        AudioSource source = GetSource(slot);
        if (source != null)
            source.Stop();
    }

    // The music follows the music toggle, not the preferences.
    public static void PlayMusic()
    {
        AudioSource source = GetSource(MusicSlot);
        if (source != null)
            source.Play();
    }

    public static void StopMusic()
    {
        AudioSource source = GetSource(MusicSlot);
        if (source != null)
            source.Stop();
    }

    public static float GetFirstClipLength()
    {
        if (instance == null)
            return 0.0f;
        AudioSource first = instance.GetComponent<AudioSource>();
        return first != null && first.clip != null ? first.clip.length : 0.0f;
    }

    static void PlayWith(int slot, float volume, float pitch, float pan)
    {
        AudioSource source = GetSource(slot);
        if (source == null)
            return;
        source.volume = volume;
        source.pitch = pitch;
        source.pan = pan;
        source.Play();
    }

    public static void PlayJump(bool strong) { PlayJump(strong, RandomStream.Engine, 0.0f); }
    public static void PlayJump(bool strong, Vector3 where) { PlayJump(strong, RandomStream.Engine, PanOf(where)); }

    // The same, drawing the volume and pitch from the caller's stream (the
    // menu's demo players draw from theirs).
    public static void PlayJump(bool strong, RandomStream draws) { PlayJump(strong, draws, 0.0f); }
    public static void PlayJump(bool strong, RandomStream draws, Vector3 where) { PlayJump(strong, draws, PanOf(where)); }

    static void PlayJump(bool strong, RandomStream draws, float pan)
    {
        if (SoundOff())
            return;
        float volume, pitch;
        if (strong)
        {
            volume = draws.Range(0.8f, 0.9f);
            pitch = draws.Range(0.9f, 1.1f);
        }
        else
        {
            volume = draws.Range(0.4f, 0.5f);
            pitch = draws.Range(1.2f, 1.4f);
        }
        PlayWith(0, volume, pitch, pan);
    }

    public static void PlayGrunt() { PlayGrunt(RandomStream.Engine, 0.0f); }
    public static void PlayGrunt(RandomStream draws) { PlayGrunt(draws, 0.0f); }
    public static void PlayGrunt(RandomStream draws, Vector3 where) { PlayGrunt(draws, PanOf(where)); }

    static void PlayGrunt(RandomStream draws, float pan)
    {
        if (SoundOff())
            return;
        float volume = draws.Range(0.3f, 0.4f);
        float pitch = draws.Range(0.9f, 1.1f);
        PlayWith(4, volume, pitch, pan);
    }

    public static void PlayBump(float strength) { PlayBump(strength, 0.0f); }
    public static void PlayBump(float strength, Vector3 where) { PlayBump(strength, PanOf(where)); }

    static void PlayBump(float strength, float pan)
    {
        if (SoundOff())
            return;
        if (IsPlaying(1) || IsPlaying(2) || IsPlaying(3))
            return;
        int slot = Random.Range(1, 4);
        float pitch = Random.Range(0.9f, 1.1f);
        PlayWith(slot, strength / 50.0f, pitch, pan);
    }

    public static void PlayKick() { PlayKick(RandomStream.Engine, 0.0f); }
    public static void PlayKick(RandomStream draws) { PlayKick(draws, 0.0f); }
    public static void PlayKick(RandomStream draws, Vector3 where) { PlayKick(draws, PanOf(where)); }

    static void PlayKick(RandomStream draws, float pan)
    {
        if (SoundOff())
            return;
        int slot = draws.Range(9, 13);
        while (IsPlaying(slot))
        {
            slot = draws.Range(1, 4);
            if (IsPlaying(1) && IsPlaying(2) && IsPlaying(3))
                break;
        }
        float volume = draws.Range(0.4f, 0.5f);
        float pitch = draws.Range(0.9f, 1.1f);
        PlayWith(slot, volume, pitch, pan);
    }

    // Ducks the music at once while a ducking slot plays, and brings it back
    // toward its volume otherwise.
    public static void UpdateMusicVolume()
    {
        AudioSource music = GetSource(MusicSlot);
        if (music == null)
            return;
        bool ducking = false;
        foreach (int slot in duckingSlots)
        {
            if (IsPlaying(slot))
            {
                ducking = true;
                break;
            }
        }
        if (ducking)
            music.volume = musicVolume * 0.9f;
        else
            music.volume = Mathf.Clamp(Mathf.Lerp(music.volume, musicVolume, 20.0f * Time.deltaTime), 0.0f, 1.0f);
    }
}
