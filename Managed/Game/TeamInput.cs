using ArdynEngine;

// One side's input: its player buttons (by the six named messages), its keys
// and, for side B against the computer, the computer's rule.
public class TeamInput : TeamInputBase
{
    public PlayerBody firstPlayer;
    public PlayerBody secondPlayer;

    protected override RagdollBody First { get { return firstPlayer; } }
    protected override RagdollBody Second { get { return secondPlayer; } }
    protected override ComputerOdds Odds { get { return ComputerOpponent.Match; } }

    void Start()
    {
        bool sideA = IsSideAName(gameObject.name);
        firstPlayer = FindPlayer(sideA ? Roles.sideAFirstPlayerName : Roles.sideBFirstPlayerName);
        secondPlayer = FindPlayer(sideA ? Roles.sideASecondPlayerName : Roles.sideBSecondPlayerName);
    }

    static PlayerBody FindPlayer(string name)
    {
        GameObject player = GameObject.Find(name);
        return player != null ? player.GetComponent<PlayerBody>() : null;
    }

    void Update()
    {
        if (firstPlayer != null && secondPlayer != null)
            PollKeys();
    }

    // Once per fixed step.
    void FixedUpdate()
    {
        UpdateComputer();
    }

    protected override bool BallInReach(RagdollBody player) { return ((PlayerBody)player).ballInReach; }

    public void UpdateComputer()
    {
        if (firstPlayer == null || secondPlayer == null)
            return;
        // The computer waits until the human side has pressed in this match.
        if (firstPlayer.isSideA || !firstPlayer.isComputer || GamePrefs.Get(GamePrefs.ReadyA) != 1)
            return;
        DecideForComputer();
    }
}
