// Two players per side, each with a button of its own.
public class TwoPerSideToggle : SettingToggle
{
    protected override string Key { get { return GamePrefs.TwoPerSide; } }
    protected override bool OnWhenOne { get { return true; } }
}
