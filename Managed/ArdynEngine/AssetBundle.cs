namespace ArdynEngine
{
    // A bundle of assets loaded from memory. This player keeps no asset-bundle
    // class, so no bundle is ever loaded and requests answer null.
    public sealed class AssetBundle : Object
    {
    }
}
