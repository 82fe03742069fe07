using System;

namespace ArdynEngine
{
// The full-screen advertisement's load event, delivered by the engine once
// per frame after the advertisement service reported it.
public sealed class ADInterstitialAd
{
    public static event Action onInterstitialWasLoaded;

    ADInterstitialAd()
    {
    }

    static void FireInterstitialWasLoaded()
    {
        if (onInterstitialWasLoaded != null)
            onInterstitialWasLoaded();
    }
}
}
