using ArdynEngine;

// One of the menu's two ways to start a match: against the computer (the
// button of that name) or between two players. The click resets the match
// state, records the mode and loads the match scene; the load takes effect
// after the handler, so the sound and the new-match mark still run here.
public class ModeSelectButton : TwoVisualButton
{
    public bool versusComputer;

    protected override void AfterVisualsFound()
    {
        versusComputer = gameObject.name == Roles.versusComputerButtonName;
    }

    protected override void OnClick()
    {
        ResetMatchState();
        GamePrefs.Set(GamePrefs.VersusComputer, versusComputer ? 1 : 0);
        Application.LoadLevel(Roles.matchSceneName);
        SoundManager.Play(SoundManager.NewMatchSlot);
        GamePrefs.Set(GamePrefs.NewMatch, 1);
    }
}
