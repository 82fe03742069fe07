using System;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace SpriteKitTests
{
    // A kit camera whose zoom changed since its last update, and two
    // renderers: one at the centre, one near the right edge of the view at
    // zoom 1, outside it at zoom 4. The native side culls the engine camera.
    static class EndToEndCameraCases
    {
        static lumoCamera kitCamera;
        static MeshRenderer centre, edge;

        public static int SetUp()
        {
            Scene scene = Held.Scene();
            kitCamera = CameraEngineCases.KitCameraWithEngineCamera(scene, 480, 320);
            kitCamera.cameraSettings.pixelsPerUnit = 40f;
            kitCamera.cameraSettings.origin = 1;
            kitCamera.transform.position = new Vector3(0f, 0f, -10f);
            kitCamera.UpdateCameraMatrices();
            float right = kitCamera.ScreenExtents.x + kitCamera.ScreenExtents.width;
            Check.True(right > 0f, "a view of some width: " + kitCamera.ScreenExtents);
            centre = scene.Make("centre").AddComponent<MeshRenderer>();
            edge = scene.Make("edge").AddComponent<MeshRenderer>();
            edge.transform.position = new Vector3(0.6f * right, 0f, 0f);
            // Changed behind the camera's back: only the update before the
            // cull brings it to the engine camera.
            kitCamera.zoom = 4f;
            return kitCamera.EngineCamera.GetInstanceID();
        }

        public static int CentreRenderer() { return centre.GetInstanceID(); }

        public static int EdgeRenderer() { return edge.GetInstanceID(); }

        public static void EngineCameraHasTheKitsProjection()
        {
            Camera engine = kitCamera.EngineCamera;
            Rect viewport, screen, native;
            Matrix4x4 expected = kitCamera.ComputeProjection(kitCamera, kitCamera.CurrentResolutionOverride, kitCamera.GetScreenPixelSize(), true,
                                                             engine.nearClipPlane, engine.farClipPlane, out viewport, out screen, out native);
            Check.True(engine.projectionMatrix == expected, "projection " + engine.projectionMatrix + " against " + expected);
            Check.True(kitCamera.ScreenExtents == screen, "screen extents at zoom 4");
        }
    }
}
