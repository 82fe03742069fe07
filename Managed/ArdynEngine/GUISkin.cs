namespace ArdynEngine
{
public sealed class GUISkin : ScriptableObject
{
}
}
