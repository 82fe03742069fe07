namespace NeverLoadedScripts
{
// Lives in the assembly at index 1 of the scripting manager's names, which
// the player never loads.
public class NeverLoadedClass
{
}
}
