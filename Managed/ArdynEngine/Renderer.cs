using System.Runtime.CompilerServices;

namespace ArdynEngine
{
    // What every renderer of a game object shares: its materials and its
    // place in the sorting of 2D drawing.
    public class Renderer : Component
    {
        // The renderer's own copy of slot 0, made on first use; setting makes
        // one slot when there were none.
        public extern Material material
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        // Slot 0 as stored, not copied.
        public extern Material sharedMaterial
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        // One slot per element; a null array raises.
        public extern Material[] sharedMaterials
        {
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern Material[] materials
        {
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        // In world space.
        public extern Bounds bounds
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        // An unknown name selects the default layer.
        public extern string sortingLayerName
        {
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        // Stored in 16 bits.
        public extern int sortingOrder
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }
    }
}
