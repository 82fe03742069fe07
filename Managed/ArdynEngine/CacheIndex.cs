namespace ArdynEngine
{
public struct CacheIndex
{
    public string name;
    public int bytesUsed;
    public int expires;
}
}
