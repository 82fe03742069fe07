namespace ArdynEngine
{
// The 24-byte text and UI vertex the native layout writes: position, colour,
// first texture coordinate.
public struct UIVertex
{
    public Vector3 position;
    public Color32 color;
    public Vector2 uv0;
}
}
