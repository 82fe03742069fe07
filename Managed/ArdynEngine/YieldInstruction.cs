namespace ArdynEngine
{
// The base of what coroutines yield to wait.
public class YieldInstruction
{
}
}
