namespace ArdynEngine
{
    // A force applied to its body on every fixed step. Scripts reach it
    // through gameObject.constantForce; it has no script interface of its own.
    public class ConstantForce : Behaviour
    {
    }
}
