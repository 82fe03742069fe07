using ArdynEngine;

// What the props share: a body's world up direction, and the one-step
// impulses of a hop (a continuous force or torque divided by the step).
public static class PropMotion
{
    public static Vector3 Up(Transform t) { return t.rotation * Vector3.AxisY; }

    public static void Push(Rigidbody2D body, Vector3 force, float torque)
    {
        body.AddTorque(torque / Time.fixedDeltaTime);
        body.AddForce((Vector2)(force / Time.fixedDeltaTime));
    }
}
