using System.Runtime.CompilerServices;

namespace ArdynEngine
{
    // A component that can be switched off; disabled behaviours get no updates.
    public class Behaviour : Component
    {
        public extern bool enabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
