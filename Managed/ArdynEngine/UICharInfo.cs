namespace ArdynEngine
{
public struct UICharInfo
{
    public Vector2 cursorPos;
    public float charWidth;
}
}
