using ArdynEngine;

// What a side's input and its demo twin share: the six handlers the player
// buttons call by name, the keys, and the computer's rule.
public abstract class TeamInputBase : MonoBehaviour
{
    protected abstract RagdollBody First { get; }
    protected abstract RagdollBody Second { get; }
    protected abstract ComputerOdds Odds { get; }
    // The computer's draws: the engine's generator in the match.
    protected virtual RandomStream Draws { get { return RandomStream.Engine; } }

    public void PressBoth()
    {
        First.Press();
        Second.Press();
    }

    public void ReleaseBoth()
    {
        First.Release();
        Second.Release();
    }

    public void PressFirst() { First.Press(); }
    public void ReleaseFirst() { First.Release(); }
    public void PressSecond() { Second.Press(); }
    public void ReleaseSecond() { Second.Release(); }

    protected static bool IsSideAName(string name) { return name == Roles.sideATeamName; }

    delegate void Handler();

    // A held key presses in every frame; its release frame releases.
    static void Drive(KeyCode key, Handler press, Handler release)
    {
        if (Input.GetKey(key))
            press();
        if (Input.GetKeyUp(key))
            release();
    }

    protected void PollKeys()
    {
        RagdollBody first = First, second = Second;
        if (GamePrefs.Get(GamePrefs.TwoPerSide) != 1)
        {
            if (first.isSideA)
                Drive(KeyCode.UpArrow, PressBoth, ReleaseBoth);
            else if (!first.isComputer)
                Drive(KeyCode.W, PressBoth, ReleaseBoth);
            return;
        }
        if (second.isSideA && second.isSecondPlayer)
            Drive(KeyCode.RightArrow, PressSecond, ReleaseSecond);
        if (first.isSideA && !first.isSecondPlayer)
            Drive(KeyCode.LeftArrow, PressFirst, ReleaseFirst);
        if (!second.isComputer && !second.isSideA && second.isSecondPlayer)
            Drive(KeyCode.A, PressSecond, ReleaseSecond);
        if (!first.isComputer && !first.isSideA && !first.isSecondPlayer)
            Drive(KeyCode.D, PressFirst, ReleaseFirst);
    }

    protected virtual bool BallInReach(RagdollBody player) { return false; }
    protected virtual bool BallAhead(RagdollBody player) { return false; }
    // The longest the computer holds a press, in calls of its rule (0: as
    // long as its draws say): a player taps, and a player held pressed lands
    // on its airborne balance and topples.
    protected virtual int MaxHoldCalls { get { return 0; } }
    int firstHeld, secondHeld;
    // Calls waited while a player was down: both players' (one button) or
    // each one's own.
    int firstWaited, secondWaited;

    bool IsDown(RagdollBody player)
    {
        return player.bodyTransform != null && ComputerOpponent.Tilt(player.bodyTransform) > Odds.downTilt;
    }

    // Counts the calls a player has been held pressed; at the limit the
    // press ends.
    int LetGoWhenHeldLong(RagdollBody player, int held)
    {
        held = player.canJump ? 0 : held + 1;
        if (MaxHoldCalls <= 0 || held < MaxHoldCalls)
            return held;
        player.Release();
        return 0;
    }

    // One call of the computer's rule for a side it plays.
    protected void DecideForComputer()
    {
        RagdollBody first = First, second = Second;
        if (GamePrefs.Get(GamePrefs.TwoPerSide) == 0)
        {
            ComputerDecision both = ComputerOpponent.DecideBoth(Odds, BallInReach(first) || BallInReach(second),
                                                                 BallAhead(first) || BallAhead(second), Draws);
            // One button hops both players: it waits while either is down.
            firstWaited = ComputerOpponent.WaitWhileDown(Odds, IsDown(first) || IsDown(second), ref both, firstWaited);
            if (both.press)
                PressBoth();
            if (both.release)
                ReleaseBoth();
            if (both.extraRelease)
                ReleaseBoth();
            firstHeld = LetGoWhenHeldLong(first, firstHeld);
            secondHeld = LetGoWhenHeldLong(second, secondHeld);
            return;
        }
        ComputerDecision one = ComputerOpponent.DecideOne(Odds, BallInReach(first), BallAhead(first), Draws);
        firstWaited = ComputerOpponent.WaitWhileDown(Odds, IsDown(first), ref one, firstWaited);
        if (one.press)
            first.Press();
        if (one.release)
            first.Release();
        ComputerDecision other = ComputerOpponent.DecideOne(Odds, BallInReach(second), BallAhead(second), Draws);
        secondWaited = ComputerOpponent.WaitWhileDown(Odds, IsDown(second), ref other, secondWaited);
        if (other.press)
            second.Press();
        if (other.release)
            second.Release();
        firstHeld = LetGoWhenHeldLong(first, firstHeld);
        secondHeld = LetGoWhenHeldLong(second, secondHeld);
    }
}
