using ArdynEngine;

// Gameplay recording. Where recording cannot exist (off the platform, or on
// a legacy device) the setting is forced off for good and the toggle hides.
public class RecordingToggle : SettingToggle
{
    protected override string Key { get { return GamePrefs.RecordingOff; } }
    protected override bool OnWhenOne { get { return false; } }

    protected override void Start()
    {
        if (GamePrefs.Get(GamePrefs.PlatformFlag) != 1 || GamePrefs.Get(GamePrefs.LegacyDevice) == 1)
        {
            GamePrefs.Set(GamePrefs.RecordingOff, 1);
            gameObject.SetActive(false);
        }
        base.Start();
    }
}
