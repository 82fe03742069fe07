namespace ArdynEngine
{
    // Draws the mesh of its game object's mesh filter.
    public sealed class MeshRenderer : Renderer
    {
    }
}
