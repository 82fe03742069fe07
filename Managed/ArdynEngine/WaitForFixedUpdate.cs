namespace ArdynEngine
{
public sealed class WaitForFixedUpdate : YieldInstruction
{
}
}
