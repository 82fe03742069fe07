namespace ArdynEngine
{
public sealed class AssetBundleCreateRequest : AsyncOperation
{
}
}
