namespace ArdynEngine
{
    // How Rigidbody2D.AddForce and AddTorque apply their value: over the
    // fixed step, or at once as an impulse.
    public enum ForceMode2D
    {
        Force = 0,
        Impulse = 1
    }
}
