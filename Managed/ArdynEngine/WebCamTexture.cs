using System.Runtime.CompilerServices;

namespace ArdynEngine
{
    // A texture fed by one of the device's cameras. An empty device name
    // means the first camera; a size or rate of 0 asks for none in
    // particular. The frame size is known after the first frame arrives.
    public sealed class WebCamTexture : Texture
    {
        public WebCamTexture(string deviceName, int requestedWidth, int requestedHeight, int requestedFPS)
        {
            Internal_CreateWebCamTexture(this, deviceName, requestedWidth, requestedHeight, requestedFPS);
        }

        public WebCamTexture(string deviceName, int requestedWidth, int requestedHeight)
            : this(deviceName, requestedWidth, requestedHeight, 0)
        {
        }

        public WebCamTexture(string deviceName) : this(deviceName, 0, 0, 0)
        {
        }

        public WebCamTexture(int requestedWidth, int requestedHeight, int requestedFPS)
            : this("", requestedWidth, requestedHeight, requestedFPS)
        {
        }

        public WebCamTexture(int requestedWidth, int requestedHeight) : this("", requestedWidth, requestedHeight, 0)
        {
        }

        public WebCamTexture() : this("", 0, 0, 0)
        {
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_CreateWebCamTexture(WebCamTexture self, string device, int requestedWidth,
                                                        int requestedHeight, int requestedFPS);

        // Starts the camera (the capture is made on the first Play).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Play();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Pause();

        // Ends the capture and frees the frame; a later Play starts over.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Stop();

        public extern bool isPlaying
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        // Takes effect at the next capture.
        public extern string deviceName
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern float requestedFPS
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern int requestedWidth
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern int requestedHeight
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public static extern WebCamDevice[] devices
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        // A new frame reached the texture in this frame.
        public extern bool didUpdateThisFrame
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        // Degrees clockwise by which the image must be turned to stand up in
        // the current screen orientation.
        public extern int videoRotationAngle
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        // The frame is stored upside down.
        public extern bool videoVerticallyMirrored
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }
    }
}
