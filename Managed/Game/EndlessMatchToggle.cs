// Endless play: matches do not end at five goals.
public class EndlessMatchToggle : SettingToggle
{
    protected override string Key { get { return GamePrefs.EndlessMatch; } }
    protected override bool OnWhenOne { get { return true; } }
}
