namespace ArdynEngine
{
    // The base of the 3D colliders.
    public class Collider : Component
    {
    }
}
