namespace ArdynEngine
{
    // The base of what a coroutine may yield to wait for something.
    public class YieldInstruction
    {
    }
}
