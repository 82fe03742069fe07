using ArdynEngine;

// Plays a clip through the kit's UI audio manager on its item's press,
// unpress, click and release; it listens only to the events it has a clip
// for.
public class lumoUIItemSounds : lumoUIItemControl
{
    public AudioClip pressClip;
    public AudioClip unpressClip;
    public AudioClip clickClip;
    public AudioClip releaseClip;

    void OnEnable()
    {
        if (uiItem == null)
            return;
        if (pressClip != null)
            uiItem.Pressed += PlayPress;
        if (unpressClip != null)
            uiItem.Unpressed += PlayUnpress;
        if (clickClip != null)
            uiItem.Clicked += PlayClick;
        if (releaseClip != null)
            uiItem.Released += PlayRelease;
    }

    void OnDisable()
    {
        if (uiItem == null)
            return;
        if (pressClip != null)
            uiItem.Pressed -= PlayPress;
        if (unpressClip != null)
            uiItem.Unpressed -= PlayUnpress;
        if (clickClip != null)
            uiItem.Clicked -= PlayClick;
        if (releaseClip != null)
            uiItem.Released -= PlayRelease;
    }

    void PlayPress() { lumoUIAudioManager.Instance.PlayClip(pressClip); }
    void PlayUnpress() { lumoUIAudioManager.Instance.PlayClip(unpressClip); }
    void PlayClick() { lumoUIAudioManager.Instance.PlayClip(clickClip); }
    void PlayRelease() { lumoUIAudioManager.Instance.PlayClip(releaseClip); }
}
