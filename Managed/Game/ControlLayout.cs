using ArdynEngine;

// Shows the control layout of the current mode: the platform's or the other
// group, and in it the layout for one or two players a side against the
// computer or another player. It is a hint for the start of a match: it
// shows while a new match waits for its presses and counts down, and goes
// when the ball of the first kickoff is released.
public class ControlLayout : MonoBehaviour
{
    public Transform ownTransform;
    public Rigidbody2D ballRigidbody;

    void Start()
    {
        ownTransform = transform;
        bool platform = GamePrefs.Get(GamePrefs.PlatformFlag) == 1;
        GameObject used = Roles.Child(ownTransform, platform ? Roles.platformControlsName : Roles.otherControlsName);
        Roles.SetActive(Roles.Child(ownTransform, platform ? Roles.otherControlsName : Roles.platformControlsName), false);
        if (used == null)
            return;
        string[] layouts = { Roles.singleVersusComputerName, Roles.singleTwoHumansName,
                             Roles.pairsVersusComputerName, Roles.pairsTwoHumansName };
        foreach (string layout in layouts)
            Roles.SetActive(Roles.Child(used.transform, layout), false);
        bool versus = GamePrefs.Get(GamePrefs.VersusComputer) == 1;
        string shown;
        if (GamePrefs.Get(GamePrefs.TwoPerSide) == 1)
            shown = versus ? Roles.pairsVersusComputerName : Roles.pairsTwoHumansName;
        else
            shown = versus ? Roles.singleVersusComputerName : Roles.singleTwoHumansName;
        Roles.SetActive(Roles.Child(used.transform, shown), true);
        // Every later round of the match starts without it.
        if (GamePrefs.Get(GamePrefs.NewMatch) != 1)
            gameObject.SetActive(false);
    }

    void Update()
    {
        if (ballRigidbody == null)
        {
            Transform ball = BallFinder.Find();
            ballRigidbody = ball != null ? ball.GetComponent<Rigidbody2D>() : null;
            return;
        }
        if (!ballRigidbody.isKinematic)
            gameObject.SetActive(false);
    }
}
