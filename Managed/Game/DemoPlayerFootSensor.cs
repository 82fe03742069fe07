using ArdynEngine;

// The foot sensor of a demo player.
public class DemoPlayerFootSensor : PlayerFootSensor
{
    protected override RagdollBody FindOwner()
    {
        return transform.parent.GetComponent<DemoPlayerBody>();
    }
}
