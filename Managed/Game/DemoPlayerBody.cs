// A player of the demo: the same ragdoll without a button, readiness,
// long legs or jump cooldown, always played by the computer.
public class DemoPlayerBody : RagdollBody
{
    public DemoPlayerBody()
    {
        isComputer = true;
    }

    protected override bool IsDemo { get { return true; } }
    protected override bool ComputerControlled() { return true; }
}
