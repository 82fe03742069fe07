namespace ArdynEngine
{
public struct CharacterInfo
{
    public int index;
    public Rect uv;
    public Rect vert;
    public float width;
    public int size;
    public int style;
    public bool flipped;
}
}
