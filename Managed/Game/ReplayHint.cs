using ArdynEngine;

// After a goal: the hint that the play was recorded, shown only while a
// recording runs.
public class ReplayHint : MonoBehaviour
{
    public GameObject hint;

    void Start()
    {
        hint = GameNames.Child(transform, GameNames.replayHintName);
        GameNames.SetActive(hint, false);
    }

    // Tested in this order, stopping at the first that fails, so the service
    // is asked only where recording is possible.
    public void Show()
    {
        if (GamePrefs.Get(GamePrefs.PlatformFlag) != 1 || GamePrefs.Get(GamePrefs.RecordingOff) != 0)
            return;
        if (!RecordingService.IsRecording() || GamePrefs.Get(GamePrefs.LegacyDevice) == 1)
            return;
        GameNames.SetActive(hint, true);
    }
}
