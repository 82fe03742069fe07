// The literal names, tags and prefixes of the game's scenes that the scripts
// find things by.
public static class GameNames
{
    // Player objects; a body belongs to side A by its name.
    public const string sideAFirstPlayerName = "PlayerA1";
    public const string sideASecondPlayerName = "PlayerA2";
    public const string sideAThirdPlayerName = "PlayerA3";
    public const string sideBFirstPlayerName = "PlayerB1";
    public const string sideBSecondPlayerName = "PlayerB2";

    // The on-screen buttons and their two visuals.
    public const string singleButtonNameA = "ButtonA";
    public const string singleButtonNameB = "ButtonB";
    public const string buttonNameA1 = "ButtonA1";
    public const string buttonNameA2 = "ButtonA2";
    public const string buttonNameB1 = "ButtonB1";
    public const string buttonNameB2 = "ButtonB2";
    public const string normalVisualName = "Normal";
    public const string pressedVisualName = "Pressed";

    // Parts of a player.
    public const string bodyPartName = "Body";
    public const string headPartName = "Head";
    public const string frontLegPartName = "FrontLeg";
    public const string backLegPartName = "BackLeg";
    public const string lowerLegPartNameA = "LowerLegA";
    public const string lowerLegPartNameB = "LowerLegB";
    public const string headMountName = "HeadMount";
    public const string longLegVisualName = "LongLeg";
    public const string longBodyVisualName = "LongBody";
    public const string hairSpriteName = "Hair";
    public const string hairSpritePrefix = "hair";

    // Tags.
    public const string skinTagA1 = "SkinA1";
    public const string skinTagA2 = "SkinA2";
    public const string skinTagB1 = "SkinB1";
    public const string skinTagB2 = "SkinB2";
    public const string ballTag = "Ball";
    public const string groundTag = "Ground";
    public const string sideATag = "SideA";
    public const string sideBTag = "SideB";
    public const string outZoneTag = "OutZone";

    // The team input object of side A.
    public const string sideATeamName = "TeamA";

    public static bool IsSideAName(string name)
    {
        return name == sideAFirstPlayerName || name == sideASecondPlayerName || name == sideAThirdPlayerName;
    }

    public static bool IsSecondPlayerName(string name)
    {
        return name == sideASecondPlayerName || name == sideBSecondPlayerName;
    }
}
