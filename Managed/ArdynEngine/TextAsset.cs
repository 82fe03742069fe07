using System.Runtime.CompilerServices;

namespace ArdynEngine
{
    // Text or bytes imported as an asset.
    public class TextAsset : Object
    {
        // Up to the first zero byte.
        public extern string text { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        // Every byte, zeros included.
        public extern byte[] bytes { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        public override string ToString() { return text; }
    }
}
