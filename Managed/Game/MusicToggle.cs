// The music: stops at once when switched off, and starts again from its
// beginning when switched on.
public class MusicToggle : SettingToggle
{
    protected override string Key { get { return GamePrefs.MusicOff; } }
    protected override bool OnWhenOne { get { return false; } }

    public override void Click()
    {
        bool wasOff = GamePrefs.Get(Key) == 1;
        Flip();
        if (wasOff)
            SoundManager.PlayMusic();
        else
            SoundManager.StopMusic();
        ShowResting();
        SoundManager.Play(SoundManager.ButtonReleaseSlot);
    }
}
