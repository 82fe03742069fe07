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
    // The chance draw while the ball lies ahead of a player, out of its
    // reach: the computer hops towards the ball instead of waiting for it.
    public float chase;
    // A player tilted further than this from upright (degrees) is down, and
    // while one of the players a press would hop is down, a press goes
    // through at most once in downWaitCalls calls.
    public float downTilt;
    public int downWaitCalls;

    public ComputerOdds(float chance, float press, bool pressAbove, float release, float extraRelease, float chase,
                        float downTilt, int downWaitCalls)
    {
        this.chance = chance;
        this.press = press;
        this.pressAbove = pressAbove;
        this.release = release;
        this.extraRelease = extraRelease;
        this.chase = chase;
        this.downTilt = downTilt;
        this.downWaitCalls = downWaitCalls;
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
// would, more eagerly while the ball is within reach, and in the match also
// while the ball lies ahead of it: a ball that rolls to a stop in front of
// the computer, or against a side that no longer plays, is fetched. Every
// value is a fresh draw of the side's random stream, taken only when the
// rule reaches it.
public static class ComputerOpponent
{
    // A hop taken leaning 40 to 50 degrees lands on the feet about half the
    // time, from 50 one in ten, from 60 almost never, and a player pressed
    // again and again where it lies flails on the grass instead of coming to
    // rest: in the match the computer waits about a third of a second (20
    // calls) between presses while one of its players leans past 45 degrees.
    public static readonly ComputerOdds Match = new ComputerOdds(0.02f, 0.4f, false, 0.05f, 0.01f, 0.1f, 45.0f, 20);
    // The menu's demo match has no reach and no wait: it only plays at random.
    public static readonly ComputerOdds Demo = new ComputerOdds(0.01f, 0.3f, true, 0.05f, 0.01f, 0.01f, 180.0f, 0);

    static bool PressDraw(ComputerOdds odds, RandomStream draws)
    {
        float value = draws.Value();
        return odds.pressAbove ? value > odds.press : value < odds.press;
    }

    public static ComputerDecision DecideOne(ComputerOdds odds, bool ballInReach, RandomStream draws)
    {
        return DecideOne(odds, ballInReach, false, draws);
    }

    public static ComputerDecision DecideBoth(ComputerOdds odds, bool ballInReach, RandomStream draws)
    {
        return DecideBoth(odds, ballInReach, false, draws);
    }

    // One player (two-per-side mode): no extra release.
    public static ComputerDecision DecideOne(ComputerOdds odds, bool ballInReach, bool ballAhead, RandomStream draws)
    {
        ComputerDecision decision = new ComputerDecision();
        if ((ballInReach || draws.Value() < (ballAhead ? odds.chase : odds.chance)) && PressDraw(odds, draws))
            decision.press = true;
        else if (draws.Value() < odds.release)
            decision.release = true;
        return decision;
    }

    // Both players on one button: the same, then the extra release in every
    // call, even after a press.
    public static ComputerDecision DecideBoth(ComputerOdds odds, bool ballInReach, bool ballAhead, RandomStream draws)
    {
        ComputerDecision decision = DecideOne(odds, ballInReach, ballAhead, draws);
        decision.extraRelease = draws.Value() < odds.extraRelease;
        return decision;
    }

    // A body's tilt from upright, 0 to 180 degrees.
    public static float Tilt(Transform body)
    {
        float angle = body.eulerAngles.z % 360.0f;
        if (angle < 0.0f)
            angle += 360.0f;
        return angle > 180.0f ? 360.0f - angle : angle;
    }

    // Holds a press back while a player it would hop is down: waited counts
    // the calls since that player went down or since the last press let
    // through, and is 0 while nobody is down.
    public static int WaitWhileDown(ComputerOdds odds, bool down, ref ComputerDecision decision, int waited)
    {
        if (!down)
            return 0;
        if (!decision.press)
            return waited + 1;
        if (waited < odds.downWaitCalls)
        {
            decision.press = false;
            return waited + 1;
        }
        return 0;
    }
}
