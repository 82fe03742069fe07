// A player of the demo: the same ragdoll without a button, readiness,
// long legs or jump cooldown, always played by the computer.
public class DemoPlayerBody : RagdollBody
{
    public DemoPlayerBody()
    {
        isComputer = true;
    }

    protected override bool IsDemo { get { return true; } }
    // The demo plays in the menu, on the menu's own stream.
    protected override RandomStream Draws { get { return RandomStream.Decoration; } }
    protected override bool ComputerControlled() { return true; }
}
