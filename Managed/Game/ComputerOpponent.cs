using ArdynEngine;

// The numbers of a computer opponent's decision.
public struct ComputerOdds
{
    // A press is considered when the ball is in reach or a draw is below this.
    public float chance;
    // The press draw: below it (or above it, for pressAbove) presses.
    public float press;
    public bool pressAbove;
    // A release when nothing was pressed: a draw below it.
    public float release;
    // One-button mode's release in every call: a draw below it.
    public float extraRelease;

    public ComputerOdds(float chance, float press, bool pressAbove, float release, float extraRelease)
    {
        this.chance = chance;
        this.press = press;
        this.pressAbove = pressAbove;
        this.release = release;
        this.extraRelease = extraRelease;
    }
}

// What one call of the computer's rule decided, in the order it acts.
public struct ComputerDecision
{
    public bool press;
    public bool release;
    public bool extraRelease;
}

// The random rule by which the computer presses and releases like a player
// would, more eagerly while the ball is within reach. Every value is a fresh
// draw of the side's random stream, taken only when the rule reaches it.
public static class ComputerOpponent
{
    public static readonly ComputerOdds Match = new ComputerOdds(0.02f, 0.4f, false, 0.05f, 0.01f);
    public static readonly ComputerOdds Demo = new ComputerOdds(0.01f, 0.3f, true, 0.05f, 0.01f);

    static bool PressDraw(ComputerOdds odds, RandomStream draws)
    {
        float value = draws.Value();
        return odds.pressAbove ? value > odds.press : value < odds.press;
    }

    // One player (two-per-side mode): no extra release.
    public static ComputerDecision DecideOne(ComputerOdds odds, bool ballInReach, RandomStream draws)
    {
        ComputerDecision decision = new ComputerDecision();
        if ((ballInReach || draws.Value() < odds.chance) && PressDraw(odds, draws))
            decision.press = true;
        else if (draws.Value() < odds.release)
            decision.release = true;
        return decision;
    }

    // Both players on one button: the same, then the extra release in every
    // call, even after a press.
    public static ComputerDecision DecideBoth(ComputerOdds odds, bool ballInReach, RandomStream draws)
    {
        ComputerDecision decision = DecideOne(odds, ballInReach, draws);
        decision.extraRelease = draws.Value() < odds.extraRelease;
        return decision;
    }
}
