using System;
using ArdynEngine;

namespace PlatformEventsTests
{
    // Records the platform events scripts hear, in the order they arrive.
    public static class EventLog
    {
        static string log = "";

        public static void Subscribe()
        {
            Display.displaysUpdated += () => Add("displays");
            ADBannerView.onBannerWasClicked += () => Add("clicked");
            ADBannerView.onBannerWasLoaded += () => Add("loaded");
            ADInterstitialAd.onInterstitialWasLoaded += () => Add("interstitial");
        }

        static void Add(string name)
        {
            log += (log.Length == 0 ? "" : ",") + name;
        }

        public static string Take()
        {
            string taken = log;
            log = "";
            return taken;
        }
    }
}
