namespace ArdynEngine
{
    // A character moved as an upright capsule by the animator's root motion.
    // It has no script interface of its own; scripts meet it in
    // ControllerColliderHit.
    public sealed class CharacterController : Collider
    {
    }
}
