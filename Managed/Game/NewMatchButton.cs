using ArdynEngine;

// Starts a new match in the mode last chosen: clears the match state, draws
// the kickoff side and loads the match scene, where the match waits for both
// sides.
public class NewMatchButton : TwoVisualButton
{
    protected override void AfterVisualsFound() { PlaceForDevice(); }

    protected override void OnClick()
    {
        Time.timeScale = 0.9f;
        ResetMatchState();
        SoundManager.Play(SoundManager.NewMatchSlot);
        GamePrefs.Set(GamePrefs.NewMatch, 1);
        Application.LoadLevel(Roles.matchSceneName);
    }
}
