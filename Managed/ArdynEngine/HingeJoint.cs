namespace ArdynEngine
{
    // A 3D hinge between two bodies. Scripts reach it through
    // gameObject.hingeJoint; it has no script interface of its own.
    public class HingeJoint : Component
    {
    }
}
