namespace ArdynEngine
{
// What a GUI element shows; none shows nothing.
public class GUIContent
{
    public static readonly GUIContent none = new GUIContent();
}
}
