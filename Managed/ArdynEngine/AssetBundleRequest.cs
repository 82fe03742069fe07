namespace ArdynEngine
{
public sealed class AssetBundleRequest : AsyncOperation
{
}
}
