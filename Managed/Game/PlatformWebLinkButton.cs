using ArdynEngine;

// The platform's link button: opens the second web address, and shows only
// on the platform.
public class PlatformWebLinkButton : TwoVisualButton
{
    protected override void BeforeVisualsFound()
    {
        DeactivateUnless(GamePrefs.Get(GamePrefs.PlatformFlag) == 1);
    }

    protected override void OnClick() { Application.OpenURL(Roles.webAddressB); }
}
