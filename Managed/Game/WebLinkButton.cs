using ArdynEngine;

// Opens the first web address; on the platform its place is taken by the
// platform link button.
public class WebLinkButton : TwoVisualButton
{
    protected override void BeforeVisualsFound()
    {
        DeactivateUnless(GamePrefs.Get(GamePrefs.PlatformFlag) != 1);
    }

    protected override void OnClick() { Application.OpenURL(Roles.webAddressA); }
}
