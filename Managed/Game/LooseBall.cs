using ArdynEngine;

// An extra ball that tumbles in at a random turn, place and sideways push,
// drawn from the decoration's own stream.
public class LooseBall : MonoBehaviour
{
    public Rigidbody2D ballRigidbody;
    public Transform visualTransform;

    void Start()
    {
        ballRigidbody = GetComponent<Rigidbody2D>();
        GameObject visual = Roles.Child(transform, Roles.ballVisualName);
        visualTransform = visual != null ? visual.transform : null;
        RandomStream draws = RandomStream.Decoration;
        transform.Rotate(new Vector3(0.0f, 0.0f, draws.Range(0.0f, 360.0f)));
        transform.position = transform.position + new Vector3(draws.Range(-1.0f, 1.0f), draws.Range(-2.0f, 12.0f), 0.0f);
        // Divided by the step, a continuous force acts as a one-step impulse.
        ballRigidbody.AddForce(new Vector2(1.0f, 0.0f) * (draws.Range(-1.0f, 1.0f) / Time.fixedDeltaTime));
    }

    void FixedUpdate()
    {
        if (visualTransform != null)
            visualTransform.Rotate(0.0f, 0.0f, -2.0f * ballRigidbody.velocity.x * Time.timeScale);
    }
}
