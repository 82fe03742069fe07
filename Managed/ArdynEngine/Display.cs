using System;
using System.Runtime.CompilerServices;

namespace ArdynEngine
{
    // The displays the device has; the host refreshes the list and then
    // raises displaysUpdated. Handle 0 stands for the main screen.
    public sealed class Display
    {
        internal IntPtr nativeDisplay;

        public static Display[] displays;
        static Display s_MainDisplay;
        static Action s_DisplaysUpdated;

        static Display()
        {
            displays = new Display[] { new Display() };
            s_MainDisplay = displays[0];
        }

        internal Display()
        {
            nativeDisplay = IntPtr.Zero;
        }

        internal Display(IntPtr display)
        {
            nativeDisplay = display;
        }

        public static Display mainDisplay { get { return s_MainDisplay; } }

        public static event Action displaysUpdated
        {
            add
            {
                lock (typeof(Display))
                    s_DisplaysUpdated = (Action)Delegate.Combine(s_DisplaysUpdated, value);
            }
            remove
            {
                lock (typeof(Display))
                    s_DisplaysUpdated = (Action)Delegate.Remove(s_DisplaysUpdated, value);
            }
        }

        public int renderingWidth
        {
            get { int w = 0, h = 0; GetRenderingExtImpl(nativeDisplay, out w, out h); return w; }
        }

        public int renderingHeight
        {
            get { int w = 0, h = 0; GetRenderingExtImpl(nativeDisplay, out w, out h); return h; }
        }

        public int systemWidth
        {
            get { int w = 0, h = 0; GetSystemExtImpl(nativeDisplay, out w, out h); return w; }
        }

        public int systemHeight
        {
            get { int w = 0, h = 0; GetSystemExtImpl(nativeDisplay, out w, out h); return h; }
        }

        public RenderBuffer colorBuffer
        {
            get { RenderBuffer color, depth; GetRenderingBuffersImpl(nativeDisplay, out color, out depth); return color; }
        }

        public RenderBuffer depthBuffer
        {
            get { RenderBuffer color, depth; GetRenderingBuffersImpl(nativeDisplay, out color, out depth); return depth; }
        }

        public void Activate()
        {
            ActivateDisplayImpl(nativeDisplay);
        }

        public void SetRenderingResolution(int width, int height)
        {
            SetRenderingResolutionImpl(nativeDisplay, width, height);
        }

        // Called by the host when displays come and go.
        static void RecreateDisplayList(IntPtr[] nativeDisplays)
        {
            displays = new Display[nativeDisplays.Length];
            for (int i = 0; i < nativeDisplays.Length; ++i)
                displays[i] = new Display(nativeDisplays[i]);
            s_MainDisplay = displays[0];
        }

        static void FireDisplaysUpdated()
        {
            if (s_DisplaysUpdated != null)
                s_DisplaysUpdated();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetSystemExtImpl(IntPtr nativeDisplay, out int w, out int h);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetRenderingExtImpl(IntPtr nativeDisplay, out int w, out int h);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetRenderingBuffersImpl(IntPtr nativeDisplay, out RenderBuffer color, out RenderBuffer depth);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetRenderingResolutionImpl(IntPtr nativeDisplay, int w, int h);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void ActivateDisplayImpl(IntPtr nativeDisplay);
    }
}
