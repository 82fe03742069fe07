// Built beside the test data folder but never copied into it: the assembly
// that uses it has a dependency the runtime cannot find.
namespace MissingBaseScripts
{
public class MissingBase
{
    public int number;
}

public struct MissingValue
{
    public object held;
}

public sealed class MissingAttribute : System.Attribute
{
}
}
