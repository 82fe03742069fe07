namespace ArdynEngine
{
    // The shader and property values a renderer draws with.
    public class Material : Object
    {
    }
}
