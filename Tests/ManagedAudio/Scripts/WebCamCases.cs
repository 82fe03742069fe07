using ArdynEngine;

namespace AudioScripts
{
    // A script's camera: the test added two synthetic cameras, "Desk" facing
    // the user and "Yard" facing away, and runs the per-frame pass between
    // the cases.
    static class WebCamCases
    {
        static WebCamTexture s_Camera;

        public static void DevicesListTheCameras()
        {
            WebCamDevice[] devices = WebCamTexture.devices;
            Check.Equal(2, devices.Length, "cameras listed");
            Check.Equal("Desk", devices[0].name, "first camera");
            Check.True(devices[0].isFrontFacing, "Desk faces the user");
            Check.Equal("Yard", devices[1].name, "second camera");
            Check.True(!devices[1].isFrontFacing, "Yard faces away");
        }

        public static void StartTheCamera()
        {
            s_Camera = new WebCamTexture("Yard", 192, 144, 120);
            Check.Equal("Yard", s_Camera.deviceName, "device name");
            Check.Equal(192, s_Camera.requestedWidth, "requested width");
            Check.Equal(144, s_Camera.requestedHeight, "requested height");
            Check.Bits(120.0f, s_Camera.requestedFPS, "requested rate");
            Check.True(!s_Camera.isPlaying, "not playing before Play");
            s_Camera.Play();
            Check.True(s_Camera.isPlaying, "playing after Play");
        }

        // Throws until a frame has reached the texture in this frame.
        public static void TheCameraShowsAFrame()
        {
            Texture shown = s_Camera;
            Check.True(s_Camera.didUpdateThisFrame, "a frame this frame");
            Check.Equal(192, shown.width, "frame width");
            Check.Equal(144, shown.height, "frame height");
            Check.True(!s_Camera.videoVerticallyMirrored, "a readable frame is stored upright");
            Check.Equal(90, s_Camera.videoRotationAngle, "rotation of the back camera in portrait");
        }

        public static void StopTheCamera()
        {
            s_Camera.Stop();
            Check.True(!s_Camera.isPlaying, "stopped");
            s_Camera.deviceName = "Desk";
            Check.Equal("Desk", s_Camera.deviceName, "device name set");
            ArdynEngine.Object.DestroyImmediate(s_Camera);
            s_Camera = null;
        }
    }
}
