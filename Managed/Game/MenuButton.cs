using ArdynEngine;

// Back to the menu, at the menu's speed.
public class MenuButton : TwoVisualButton
{
    protected override void OnClick()
    {
        Application.LoadLevel(Roles.menuSceneName);
        Time.timeScale = 0.9f;
    }
}
