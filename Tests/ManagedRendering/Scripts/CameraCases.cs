using System;
using ArdynEngine;

namespace RenderingScripts
{
    // The camera and display bindings. The native test made the camera
    // "Eye" at the origin looking along +z, in a 300 by 200 window.
    static class CameraCases
    {
        static Camera Eye()
        {
            return GameObject.Find("Eye").GetComponent<Camera>();
        }

        static void Near(Vector3 expected, Vector3 actual, string what)
        {
            Check.Near(expected.x, actual.x, 1e-4f, what + " x");
            Check.Near(expected.y, actual.y, 1e-4f, what + " y");
            Check.Near(expected.z, actual.z, 1e-4f, what + " z");
        }

        public static void OrthographicScreenToWorld()
        {
            Camera eye = Eye();
            eye.orthographic = true;
            eye.orthographicSize = 5f;
            Check.True(eye.IsOrthographic(), "orthographic");
            Check.Bits(1.5f, eye.aspect, "aspect");
            Check.Bits(300f, eye.pixelWidth, "pixel width");
            Check.Bits(200f, eye.pixelHeight, "pixel height");
            Near(new Vector3(0, 0, 10), eye.ScreenToWorldPoint(new Vector3(150, 100, 10)), "centre");
            Near(new Vector3(7.5f, 5, 10), eye.ScreenToWorldPoint(new Vector3(300, 200, 10)), "corner");
            Near(new Vector3(-7.5f, -5, 2), eye.ScreenToWorldPoint(new Vector3(0, 0, 2)), "other corner");
            Ray ray = eye.ScreenPointToRay(new Vector3(150, 100, 99));
            Near(new Vector3(0, 0, 1), ray.direction, "ray direction");
            Near(new Vector3(0, 0, eye.nearClipPlane), ray.origin, "ray origin on the near plane");
        }

        public static void RectsRoundTrip()
        {
            Camera eye = Eye();
            Rect half = new Rect(0.25f, 0f, 0.5f, 1f);
            eye.rect = half;
            Check.Equal(half, eye.rect, "normalised rect");
            Check.Equal(new Rect(75, 0, 150, 200), eye.pixelRect, "pixel rect");
            eye.rect = new Rect(0, 0, 1, 1);
        }

        public static void ExplicitProjectionsStayUntilReset()
        {
            Camera eye = Eye();
            eye.orthographic = false;
            eye.fieldOfView = 60f;
            Check.Near(1f / (float)Math.Tan(Math.PI / 6), eye.projectionMatrix.m11, 1e-5f, "rebuilt for 60 degrees");
            Matrix4x4 custom = new Matrix4x4();
            custom.m00 = 2f;
            custom.m11 = 3f;
            custom.m22 = -1f;
            custom.m32 = -1f;
            eye.projectionMatrix = custom;
            eye.fieldOfView = 90f;
            Check.Bits(3f, eye.projectionMatrix.m11, "explicit matrix kept");
            eye.ResetProjectionMatrix();
            Check.Near(1f, eye.projectionMatrix.m11, 1e-5f, "rebuilt for 90 degrees");
            Check.Bits(90f, eye.fieldOfView, "field of view");
        }

        public static void MainIsTheFirstEnabledTaggedCamera()
        {
            Check.True(Camera.main != null, "a main camera");
            Check.Equal("Second", Camera.main.name, "the enabled one");
        }

        public static void NoTaggedCameraMeansNoMain()
        {
            Check.True(Camera.main == null, "no main camera");
        }

        public static void AllCamerasFillAnArrayOfTheCount()
        {
            int count = Camera.allCamerasCount;
            Check.True(count >= 1, "the eye is listed");
            Camera[] cameras = new Camera[count + 1];
            Check.Equal(count, Camera.GetAllCameras(cameras), "stored");
            Check.True(cameras[count] == null, "the extra element is untouched");
            bool found = false;
            foreach (Camera camera in Camera.allCameras)
                found |= camera.name == "Eye";
            Check.True(found, "the eye among them");
            ArgumentException shortArray =
                Check.Throws<ArgumentException>(() => Camera.GetAllCameras(new Camera[count - 1]), "one too few");
            Check.Equal("Passed in array to fill with cameras is to small to hold the number of cameras. " +
                        "Use Camera.allCamerasCount to get the needed size.", shortArray.Message, "message");
            NullReferenceException none =
                Check.Throws<NullReferenceException>(() => Camera.GetAllCameras(null), "no array");
            Check.Equal("(null)", none.Message, "null message");
        }

        public static void DeadCamerasRaise()
        {
            Camera eye = Eye();
            ArdynEngine.Object.DestroyImmediate(eye);
            Check.Throws<NullReferenceException>(() => { float f = eye.fieldOfView; }, "float getter");
            Check.Throws<NullReferenceException>(() => eye.ScreenToWorldPoint(new Vector3(0, 0, 0)), "conversion");
        }

        static int s_Updates;

        public static void DisplaysBeforeTheHostRecreatesThem()
        {
            Check.Equal(1, Display.displays.Length, "one display");
            Check.True(Display.mainDisplay == Display.displays[0], "the main display");
            Display main = Display.mainDisplay;
            Check.Equal(main.systemWidth, main.renderingWidth, "widths agree");
            Check.Equal(main.systemHeight, main.renderingHeight, "heights agree");
            main.Activate();
            main.SetRenderingResolution(10, 10);
            RenderBuffer color = main.colorBuffer;
            Display.displaysUpdated += Count;
            Display.displaysUpdated -= Count;
            Display.displaysUpdated += Count;
            s_Updates = 0;
        }

        // After the native test recreated the list with two handles and fired
        // the event once.
        public static void DisplaysAfterTheHostRecreatedThem()
        {
            Check.Equal(2, Display.displays.Length, "two displays");
            Check.True(Display.mainDisplay == Display.displays[0], "the first is the main one");
            Check.Equal(1, s_Updates, "the event ran once");
            Display.displaysUpdated -= Count;
        }

        static void Count()
        {
            ++s_Updates;
        }
    }
}
