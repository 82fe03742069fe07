using ArdynEngine;

// The menu scene's start: a recording left running stops, the start sound
// plays and the menu runs at 0.9 speed.
public class MenuEntry : MonoBehaviour
{
    void Start()
    {
        if (GamePrefs.RecordingGate() && RecordingService.IsRecording())
            RecordingService.StopRecording();
        StopAllCoroutines();
        SoundManager.Play(SoundManager.StartSlot);
        Time.timeScale = 0.9f;
    }
}
