using ArdynEngine;

// One side's input: its player buttons (by the six named messages), its keys
// and, for side B against the computer, the computer's rule.
public class TeamInput : TeamInputBase
{
    public PlayerBody firstPlayer;
    public PlayerBody secondPlayer;
    Transform ball;
    Rigidbody2D ballBody;

    protected override RagdollBody First { get { return firstPlayer; } }
    protected override RagdollBody Second { get { return secondPlayer; } }
    protected override ComputerOdds Odds { get { return ComputerOpponent.Match; } }
    // About a tenth of a second of fixed steps.
    protected override int MaxHoldCalls { get { return 6; } }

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

    // The ball in play lies on the side the player faces, beyond its body.
    protected override bool BallAhead(RagdollBody player)
    {
        if (ball == null)
        {
            ball = BallFinder.Find();
            ballBody = ball != null ? ball.GetComponent<Rigidbody2D>() : null;
        }
        if (ballBody == null || ballBody.isKinematic || player.bodyTransform == null)
            return false;
        return (ball.position.x - player.bodyTransform.position.x) * player.direction > 0.0f;
    }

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
