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

    // One call of the computer's rule for a side it plays.
    protected void DecideForComputer()
    {
        RagdollBody first = First, second = Second;
        if (GamePrefs.Get(GamePrefs.TwoPerSide) == 0)
        {
            ComputerDecision both = ComputerOpponent.DecideBoth(Odds, BallInReach(first) || BallInReach(second), Draws);
            if (both.press)
                PressBoth();
            if (both.release)
                ReleaseBoth();
            if (both.extraRelease)
                ReleaseBoth();
            return;
        }
        ComputerDecision one = ComputerOpponent.DecideOne(Odds, BallInReach(first), Draws);
        if (one.press)
            first.Press();
        if (one.release)
            first.Release();
        ComputerDecision other = ComputerOpponent.DecideOne(Odds, BallInReach(second), Draws);
        if (other.press)
            second.Press();
        if (other.release)
            second.Release();
    }
}
