namespace ArdynEngine
{
    // What a camera clears before it renders.
    public enum CameraClearFlags
    {
        Skybox = 1,
        SolidColor = 2,
        Depth = 3,
        Nothing = 4
    }
}
