using ArdynEngine;

// After a goal: the hint that the play was recorded, shown only while a
// recording runs.
public class ReplayHint : MonoBehaviour
{
    public GameObject hint;

    void Start()
    {
        hint = Roles.Child(transform, Roles.replayHintName);
        Roles.SetActive(hint, false);
    }

    // Tested in this order, stopping at the first that fails, so the service
    // is asked only where recording is possible.
    public void Show()
    {
        if (GamePrefs.Get(GamePrefs.PlatformFlag) != 1 || GamePrefs.Get(GamePrefs.RecordingOff) != 0)
            return;
        if (!RecordingService.IsRecording() || GamePrefs.Get(GamePrefs.LegacyDevice) == 1)
            return;
        Roles.SetActive(hint, true);
    }
}
