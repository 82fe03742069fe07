namespace ArdynEngine
{
    // The friction and bounce of 3D colliders; an asset.
    public sealed class PhysicMaterial : Object
    {
    }
}
