using ArdynEngine;

// The demo's team input: the computer's rule with the demo's numbers, then
// the same keys.
public class DemoTeamInput : TeamInputBase
{
    public DemoPlayerBody firstPlayer;
    public DemoPlayerBody secondPlayer;

    protected override RagdollBody First { get { return firstPlayer; } }
    protected override RagdollBody Second { get { return secondPlayer; } }
    protected override ComputerOdds Odds { get { return ComputerOpponent.Demo; } }
    protected override RandomStream Draws { get { return RandomStream.Decoration; } }

    void Start()
    {
        bool sideA = IsSideAName(gameObject.name);
        firstPlayer = FindPlayer(sideA ? Roles.sideAFirstPlayerName : Roles.sideBFirstPlayerName);
        secondPlayer = FindPlayer(sideA ? Roles.sideASecondPlayerName : Roles.sideBSecondPlayerName);
    }

    static DemoPlayerBody FindPlayer(string name)
    {
        GameObject player = GameObject.Find(name);
        return player != null ? player.GetComponent<DemoPlayerBody>() : null;
    }

    void Update()
    {
        if (firstPlayer == null || secondPlayer == null)
            return;
        if (!firstPlayer.isSideA && firstPlayer.isComputer)
            DecideForComputer();
        PollKeys();
    }
}
