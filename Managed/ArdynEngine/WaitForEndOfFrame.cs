namespace ArdynEngine
{
public sealed class WaitForEndOfFrame : YieldInstruction
{
}
}
