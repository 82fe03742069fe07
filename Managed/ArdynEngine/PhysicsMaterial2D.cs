namespace ArdynEngine
{
    // The friction and bounciness a 2D collider's shapes are built with.
    public sealed class PhysicsMaterial2D : Object
    {
    }
}
