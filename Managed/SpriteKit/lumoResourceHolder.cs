using ArdynEngine;

// Keeps one kit asset in the resources folder, at the holder prefix followed
// by the asset's GUID, so that it can be loaded at run time.
public class lumoResourceHolder : ScriptableObject
{
    public Object asset;
}
