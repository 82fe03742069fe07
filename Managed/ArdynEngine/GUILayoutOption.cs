namespace ArdynEngine
{
// An override of a layout entry's size: the kind says which, the value is a
// boxed float (kinds 0 to 5) or int (6, 7 and 13).
public sealed class GUILayoutOption
{
    internal enum Type
    {
        fixedWidth = 0,
        fixedHeight = 1,
        minWidth = 2,
        maxWidth = 3,
        minHeight = 4,
        maxHeight = 5,
        stretchWidth = 6,
        stretchHeight = 7,
        spacing = 13,
    }

    internal Type type;
    internal object value;

    internal GUILayoutOption(Type type, object value)
    {
        this.type = type;
        this.value = value;
    }
}

// The size options of automatic layout.
public class GUILayout
{
    public static GUILayoutOption Width(float width)
    {
        return new GUILayoutOption(GUILayoutOption.Type.fixedWidth, width);
    }

    public static GUILayoutOption Height(float height)
    {
        return new GUILayoutOption(GUILayoutOption.Type.fixedHeight, height);
    }
}
}
