using ArdynEngine;

// Opens the recording service's sharing view; shown only where recording
// exists.
public class ShareVideoButton : TwoVisualButton
{
    protected override void BeforeVisualsFound()
    {
        DeactivateUnless(GamePrefs.Get(GamePrefs.PlatformFlag) == 1 && GamePrefs.Get(GamePrefs.LegacyDevice) != 1);
    }

    protected override void OnClick() { RecordingService.ShowSharingView(); }
}
