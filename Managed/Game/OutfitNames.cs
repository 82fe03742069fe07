// The outfit sprites of the players' parts: by side, the drawn value and the
// part group (body, lower leg, upper leg). 30 names for the outfits and 12
// for the outfit styles, all distinct.
public static class OutfitNames
{
    public const int Body = 0;
    public const int LowerLeg = 1;
    public const int UpperLeg = 2;
    static readonly string[] groups = { "body", "lowerleg", "upperleg" };

    // An outfit (value 1..5) or null outside the range or the groups.
    public static string Outfit(bool sideA, int value, int group)
    {
        if (value < 1 || value > 5 || group < Body || group > UpperLeg)
            return null;
        return "outfit" + (sideA ? "A" : "B") + value + "_" + groups[group];
    }

    // An outfit style (value 1..2) or null.
    public static string Style(bool sideA, int value, int group)
    {
        if (value < 1 || value > 2 || group < Body || group > UpperLeg)
            return null;
        return "style" + (sideA ? "A" : "B") + value + "_" + groups[group];
    }

    // The part group of a part's name, body first, or -1.
    public static int GroupOf(string partName)
    {
        if (partName == Roles.bodyPartName)
            return Body;
        if (partName == Roles.lowerLegPartNameA || partName == Roles.lowerLegPartNameB)
            return LowerLeg;
        if (partName == Roles.frontLegPartName || partName == Roles.backLegPartName)
            return UpperLeg;
        return -1;
    }
}
