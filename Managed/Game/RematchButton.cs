using ArdynEngine;

// Starts the next match in the same mode from the end-of-match screen. It
// clears the match state as the new-match button does, so that the rematch's
// goals and outs count (with the match still over they would be ignored).
public class RematchButton : TwoVisualButton
{
    protected override void AfterVisualsFound() { PlaceForDevice(); }

    protected override void OnClick()
    {
        ResetMatchState();
        GamePrefs.Set(GamePrefs.NewMatch, 1);
        Application.LoadLevel(Roles.matchSceneName);
    }
}
