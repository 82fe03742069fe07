using ArdynEngine;

// The trigger of a goal: the ball entering it scores, once per goal and
// scene load, and not once the match is over.
public class GoalTrigger : MonoBehaviour
{
    public string ballTag;
    public Goal goal;

    public GoalTrigger()
    {
        ballTag = Roles.ballTag;
    }

    void Start()
    {
        goal = transform.parent.GetComponent<Goal>();
    }

    void OnTriggerEnter2D(Collider2D other)
    {
        if (goal != null && other.tag == ballTag && !goal.scored && GamePrefs.Get(GamePrefs.MatchOver) != 1 &&
            !Goal.MatchDecided)
            goal.Score();
    }
}
