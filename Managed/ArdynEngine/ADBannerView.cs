using System;

namespace ArdynEngine
{
// The advertisement banner's events, delivered by the engine once per frame
// after the advertisement service reported them.
public sealed class ADBannerView
{
    public static event Action onBannerWasClicked;
    public static event Action onBannerWasLoaded;

    ADBannerView()
    {
    }

    static void FireBannerWasClicked()
    {
        if (onBannerWasClicked != null)
            onBannerWasClicked();
    }

    static void FireBannerWasLoaded()
    {
        if (onBannerWasLoaded != null)
            onBannerWasLoaded();
    }
}
}
