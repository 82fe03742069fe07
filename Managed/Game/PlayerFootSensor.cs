using ArdynEngine;

// On a foot part: anything but the ball that the foot touches grounds the
// player; leaving the ground's trigger lifts it. A jump that never lifted the
// feet (the player held down, or pushing against another) leaves the player
// ungrounded with its feet still on the ground, where no new touch begins:
// once a while has passed since the last press, a foot that still touches
// something grounds it again, or it could never hop again.
public class PlayerFootSensor : MonoBehaviour
{
    public static float stuckSeconds = 0.5f;
    public RagdollBody owner;

    protected virtual RagdollBody FindOwner()
    {
        return transform.parent.GetComponent<PlayerBody>();
    }

    void Start()
    {
        owner = FindOwner();
    }

    void OnCollisionEnter2D(Collision2D collision)
    {
        if (owner != null && collision.transform.tag != Roles.ballTag)
            owner.grounded = true;
    }

    void OnCollisionStay2D(Collision2D collision)
    {
        if (owner != null && !owner.grounded && Time.time - owner.LastPressAt >= stuckSeconds &&
            collision.transform.tag != Roles.ballTag)
            owner.grounded = true;
    }

    void OnTriggerExit2D(Collider2D other)
    {
        if (owner != null && other.tag == Roles.groundTag)
            owner.grounded = false;
    }
}
