namespace ArdynEngine
{
    // The base of the 2D joints.
    public class Joint2D : Behaviour
    {
    }
}
