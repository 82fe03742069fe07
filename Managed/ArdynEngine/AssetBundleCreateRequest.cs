using System.Runtime.CompilerServices;

namespace ArdynEngine
{
    // The request for an asset bundle made from memory; its native record is
    // the operation's.
    public sealed class AssetBundleCreateRequest : AsyncOperation
    {
        public extern AssetBundle assetBundle { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        // The bundle loads without checking that it was built for this player.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void DisableCompatibilityChecks();
    }
}
