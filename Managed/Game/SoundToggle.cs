// The sound effects. The click sound plays before the setting flips, so it
// is heard when sound goes off and not when it comes on.
public class SoundToggle : SettingToggle
{
    protected override string Key { get { return GamePrefs.SoundOff; } }
    protected override bool OnWhenOne { get { return false; } }

    public override void Press()
    {
        SoundManager.Play(SoundManager.ButtonPressSlot);
        ShowPressed();
    }

    public override void Click()
    {
        SoundManager.Play(SoundManager.ButtonReleaseSlot);
        Flip();
        ShowResting();
    }
}
