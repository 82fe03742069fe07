using ArdynEngine;

// On a foot part: anything but the ball that the foot touches grounds the
// player; leaving the ground's trigger lifts it.
public class PlayerFootSensor : MonoBehaviour
{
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

    void OnTriggerExit2D(Collider2D other)
    {
        if (owner != null && other.tag == Roles.groundTag)
            owner.grounded = false;
    }
}
