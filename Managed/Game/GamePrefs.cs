using ArdynEngine;

// The game's integer preferences: settings and every piece of match state
// that must outlive a scene load. An absent key reads 0, so a fresh store
// starts with every value at 0; every write goes to the store at once.
public static class GamePrefs
{
    // Device and platform, rewritten by the sound manager at every start.
    public const string PlatformFlag = "PlatformFlag";
    public const string TabletScreen = "TabletScreen";
    public const string Screen960 = "Screen960";
    public const string Screen1136 = "Screen1136";
    public const string LegacyDevice = "LegacyDevice";

    // Settings the user switches.
    public const string MusicOff = "MusicOff";
    public const string SoundOff = "SoundOff";
    public const string EndlessMatch = "EndlessMatch";
    public const string TwoPerSide = "TwoPerSide";
    public const string RecordingOff = "RecordingOff";
    public const string VersusComputer = "VersusComputer";

    // Match state.
    public const string NewMatch = "NewMatch";
    public const string ReadyA = "ReadyA";
    public const string ReadyB = "ReadyB";
    public const string ReadyA1 = "ReadyA1";
    public const string ReadyA2 = "ReadyA2";
    public const string ReadyB1 = "ReadyB1";
    public const string ReadyB2 = "ReadyB2";
    public const string ScoreFirst = "ScoreFirst";
    public const string ScoreSecond = "ScoreSecond";
    public const string KickoffSide = "KickoffSide";
    public const string LastTouchSide = "LastTouchSide";
    public const string BallOut = "BallOut";
    public const string MatchOver = "MatchOver";
    public const string Rematch = "Rematch";

    // Round looks and modifiers. The two visual modifier keys double as the
    // names of the children a modifier visual shows.
    public const string OutfitA = "OutfitA";
    public const string OutfitB = "OutfitB";
    public const string OutfitStyleA = "OutfitStyleA";
    public const string OutfitStyleB = "OutfitStyleB";
    public const string GroundVariant = "GroundVariant";
    public const string BallVariant = "BallVariant";
    public const string LongLegs = "LongLegs";
    public const string BodyModifier = "BodyModifier";
    public const string VisualModifierA = "VisualModifierA";
    public const string VisualModifierB = "VisualModifierB";
    public const string StandingModifierA = "StandingModifierA";
    public const string StandingModifierB = "StandingModifierB";

    public static readonly string[] AllKeys = {
        PlatformFlag, TabletScreen, Screen960, Screen1136, LegacyDevice,
        MusicOff, SoundOff, EndlessMatch, TwoPerSide, RecordingOff, VersusComputer,
        NewMatch, ReadyA, ReadyB, ReadyA1, ReadyA2, ReadyB1, ReadyB2, ScoreFirst, ScoreSecond,
        KickoffSide, LastTouchSide, BallOut, MatchOver, Rematch,
        OutfitA, OutfitB, OutfitStyleA, OutfitStyleB, GroundVariant, BallVariant, LongLegs,
        BodyModifier, VisualModifierA, VisualModifierB, StandingModifierA, StandingModifierB,
    };

    public static int Get(string key) { return PlayerPrefs.GetInt(key); }
    public static void Set(string key, int value) { PlayerPrefs.SetInt(key, value); }
    public static bool Is(string key, int value) { return PlayerPrefs.GetInt(key) == value; }

    // Recording runs only on the platform, when the user has not switched it
    // off and the device is not a legacy one.
    public static bool RecordingGate()
    {
        return Get(PlatformFlag) == 1 && Get(RecordingOff) == 0 && Get(LegacyDevice) != 1;
    }
}
