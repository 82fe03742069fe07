using ArdynEngine;

// A trigger around a player: whether the ball is within kicking reach, for
// the computer opponent.
public class BallReachSensor : MonoBehaviour
{
    public PlayerBody owner;
    public string ballTag = Roles.ballTag;

    void Start()
    {
        owner = transform.parent.parent.GetComponent<PlayerBody>();
    }

    void OnTriggerEnter2D(Collider2D other)
    {
        if (owner != null && other.tag == ballTag)
            owner.ballInReach = true;
    }

    void OnTriggerExit2D(Collider2D other)
    {
        if (owner != null && other.tag == ballTag)
            owner.ballInReach = false;
    }
}
