namespace ArdynEngine
{
// A two-dimensional texture object of the engine.
public class Texture2D : Texture
{
}
}
