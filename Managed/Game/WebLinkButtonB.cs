using ArdynEngine;

// Opens the second web address.
public class WebLinkButtonB : TwoVisualButton
{
    protected override void OnClick() { Application.OpenURL(Roles.webAddressB); }
}
