using ArdynEngine;
using MissingBaseScripts;

// Classes whose base or static field types live in an assembly the data
// folder lacks, beside one that needs nothing missing.
namespace MissingDependencyScripts
{
public class DerivedFromMissing : MissingBase
{
    public static Object held;
}

public static class HoldsMissing
{
    public static MissingValue value;
    public static MissingBase missing;
}

public static class NeedsNothingMissing
{
    public static Object kept;
}

// Its one attribute's class is in the missing assembly.
[Missing]
public class CarriesMissingAttribute : MonoBehaviour
{
}
}
