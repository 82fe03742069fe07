namespace ArdynEngine
{
    // A light source of the scene. Scripts reach it through gameObject.light;
    // it has no script interface of its own.
    public sealed class Light : Behaviour
    {
    }
}
