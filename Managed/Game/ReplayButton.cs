using ArdynEngine;

// Plays the last recording, stopping a recording that still runs first. Its
// end of press is silent.
public class ReplayButton : TwoVisualButton
{
    protected override bool PlaysReleaseSound { get { return false; } }

    protected override void OnClick()
    {
        SoundManager.Play(SoundManager.ButtonReleaseSlot);
        if (RecordingService.IsRecording())
            RecordingService.StopRecording();
        RecordingService.PlayLastRecording();
    }
}
