using ArdynEngine;

// Switches its body's fixed angle on and at once off again, which leaves the
// body free to turn.
public class FixedAngleReset : MonoBehaviour
{
    public Rigidbody2D propRigidbody;

    void Start()
    {
        propRigidbody = GetComponent<Rigidbody2D>();
        if (propRigidbody == null)
            return;
        propRigidbody.fixedAngle = true;
        propRigidbody.fixedAngle = false;
    }
}
