using ArdynEngine;
using Object = ArdynEngine.Object;

// The one player of the kit's UI sounds: a clip at a time, once, on its own
// audio source at the listener's volume. It does not outlive its scene.
public class lumoUIAudioManager : MonoBehaviour
{
    public const string ObjectName = "lumoUIAudioManager";

    public AudioSource audioSource;

    static lumoUIAudioManager instance;

    public static lumoUIAudioManager Instance
    {
        get
        {
            if (instance == null)
            {
                instance = Object.FindObjectOfType(typeof(lumoUIAudioManager)) as lumoUIAudioManager;
                if (instance == null)
                    instance = new GameObject(ObjectName).AddComponent<lumoUIAudioManager>();
            }
            return instance;
        }
    }

    public void PlayClip(AudioClip clip)
    {
        audioSource.PlayOneShot(clip, AudioListener.volume);
    }

    // An existing source keeps its own settings; one added here does not
    // play on wake.
    void Awake()
    {
        if (instance == null)
        {
            instance = this;
        }
        else if (instance != this)
        {
            Object.Destroy(this);
            return;
        }
        if (audioSource == null)
        {
            audioSource = GetComponent<AudioSource>();
            if (audioSource == null)
            {
                audioSource = gameObject.AddComponent<AudioSource>();
                audioSource.playOnAwake = false;
            }
        }
    }
}
