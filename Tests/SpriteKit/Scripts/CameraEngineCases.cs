using System;
using Object = ArdynEngine.Object;
using ArdynEngine;

namespace SpriteKitTests
{
    // The kit camera over a real engine camera.
    static class CameraEngineCases
    {
        // A kit camera beside an engine camera, with current data.
        public static lumoCamera KitCameraWithEngineCamera(Scene scene, int nativeWidth, int nativeHeight)
        {
            GameObject holder = scene.Make("kit camera");
            holder.AddComponent<Camera>();
            lumoCamera camera = holder.AddComponent<lumoCamera>();
            // The upgrade on awake took the engine camera's perspective: start
            // again from the defaults.
            camera.cameraSettings = new lumoCameraSettings();
            camera.dataVersion = 1;
            camera.nativeWidth = nativeWidth;
            camera.nativeHeight = nativeHeight;
            return camera;
        }

        public static void CameraForLayerTakesTheFirstRegistered()
        {
            using (Scene scene = new Scene())
            {
                lumoCamera first = KitCameraWithEngineCamera(scene, 960, 640);
                lumoCamera second = KitCameraWithEngineCamera(scene, 960, 640);
                Check.True((first.EngineCamera.cullingMask & (1 << 9)) != 0, "first renders layer 9");
                Check.True((second.EngineCamera.cullingMask & (1 << 9)) != 0, "second renders layer 9");
                Check.True(ReferenceEquals(first, lumoCamera.CameraForLayer(9)), "layer 9");
                Check.True(ReferenceEquals(first, lumoCamera.CameraForLayer(41)), "layer 41 is layer 9");
                Object.DestroyImmediate(first.gameObject);
                Check.True(ReferenceEquals(second, lumoCamera.CameraForLayer(9)), "after the first is destroyed");
            }
        }

        public static void WithoutAnEngineCameraEveryAskIsAnError()
        {
            using (Scene scene = new Scene())
            using (KitLog log = new KitLog())
            {
                lumoCamera camera = scene.Make("no engine camera").AddComponent<lumoCamera>();
                int afterAdd = log.Errors.Count;
                Check.True(afterAdd >= 1, "errors on enable");
                Check.Equal(null, camera.EngineCamera, "engine camera");
                Check.Equal(null, camera.EngineCamera, "engine camera again");
                Check.Equal(afterAdd + 2, log.Errors.Count, "one error per ask");
            }
        }

        // Data of the first layout, beside a perspective engine camera.
        // The scene stays until Held.Release, so the native side can look at
        // the engine camera.
        public static int UpgradeTakesPerspectiveAndViewportFromTheEngineCamera()
        {
            Scene scene = Held.Scene();
            using (KitLog log = new KitLog())
            {
                GameObject holder = scene.Make("old camera");
                Camera engine = holder.AddComponent<Camera>();
                engine.orthographic = false;
                engine.fieldOfView = 50f;
                engine.rect = new Rect(0.25f, 0f, 0.5f, 1f);
                lumoCamera camera = holder.AddComponent<lumoCamera>();
                Check.Equal(1, camera.dataVersion, "data version");
                Check.Equal(1, camera.cameraSettings.projection, "perspective");
                Within.Float(50f, camera.cameraSettings.fieldOfView, "field of view times zoom 1");
                Check.True(camera.cameraSettings.rect == new Rect(0.25f, 0f, 0.5f, 1f), "viewport " + camera.cameraSettings.rect);
                Check.Equal(1f, camera.cameraSettings.pixelsPerUnit, "pixels per unit");
                Check.Equal(0, camera.cameraSettings.origin, "origin");
                Check.Equal(2, camera.resolutionOverrideList[0].matchBy, "default override upgraded");
                Check.True(log.Messages.Exists(m => m.Contains("old camera")), "the upgrade is logged with the object's name");

                GameObject flat = scene.Make("old flat camera");
                Camera flatEngine = flat.AddComponent<Camera>();
                flatEngine.orthographic = true;
                lumoCamera flatCamera = flat.AddComponent<lumoCamera>();
                Check.Equal(0, flatCamera.cameraSettings.projection, "orthographic");
                return engine.GetInstanceID();
            }
        }

        public static void PerspectiveSettingsWriteTheFieldOfView()
        {
            using (Scene scene = new Scene())
            {
                lumoCamera camera = KitCameraWithEngineCamera(scene, 960, 640);
                camera.cameraSettings.projection = 1;
                camera.cameraSettings.fieldOfView = 60f;
                camera.Zoom = 0.25f;
                camera.UpdateCameraMatrices();
                Camera engine = camera.EngineCamera;
                Check.Equal(false, engine.orthographic, "perspective");
                Within.Float(179.9f, engine.fieldOfView, "60 at zoom 0.25");
                float aspect = engine.aspect;
                Within.Rect(-aspect, -1f, 2f * aspect, 2f, camera.ScreenExtents, "screen extents");
                Within.Rect(-aspect, -1f, 2f * aspect, 2f, camera.NativeScreenExtents, "native extents");
                camera.Zoom = 2f;
                camera.UpdateCameraMatrices();
                Within.Float(30f, engine.fieldOfView, "60 at zoom 2");
            }
        }

        // Native 480 x 320 on the engine camera's own screen at 40 pixels per
        // unit: the matrix the kit computes is the one the camera keeps.
        public static void OrthographicSettingsWriteTheProjection()
        {
            using (Scene scene = new Scene())
            {
                lumoCamera camera = KitCameraWithEngineCamera(scene, 480, 320);
                camera.cameraSettings.pixelsPerUnit = 40f;
                camera.cameraSettings.origin = 0;
                Camera engine = camera.EngineCamera;
                engine.orthographic = false;
                camera.UpdateCameraMatrices();
                Check.Equal(true, engine.orthographic, "orthographic");
                Vector2 screen = camera.GetScreenPixelSize();
                Check.True(screen.x > 0f && screen.y > 0f, "a screen of " + screen);
                Check.Equal(screen, camera.TargetResolution, "target resolution");
                Rect viewport, area, native;
                Matrix4x4 expected = camera.ComputeProjection(camera, camera.CurrentResolutionOverride, screen, true, engine.nearClipPlane,
                                                              engine.farClipPlane, out viewport, out area, out native);
                Check.True(engine.projectionMatrix == expected, "projection " + engine.projectionMatrix + " against " + expected);
                Check.True(camera.ScreenExtents == area, "screen extents");
                Check.True(lumoCamera.Instance == camera, "the instance");
            }
        }

        // A camera clipped to a region of its source's screen: its viewport
        // covers the region's share of the screen.
        public static void ClippedCameraViewportComesFromItsRegion()
        {
            using (Scene scene = new Scene())
            {
                lumoCamera source = KitCameraWithEngineCamera(scene, 480, 320);
                source.cameraSettings.origin = 0;
                source.cameraSettings.pixelsPerUnit = 1f;
                lumoCameraResolutionOverride stretch = lumoCameraResolutionOverride.Default;
                stretch.autoScale = 6;
                stretch.fitMode = 0;
                source.resolutionOverrideList = new lumoCameraResolutionOverride[] { stretch };
                lumoCamera clipped = KitCameraWithEngineCamera(scene, 480, 320);
                clipped.SettingsSource = source;
                clipped.clipToRegion = true;
                clipped.clipRegion = new Rect(48.7f, 32.2f, 240.9f, 160f);
                Rect viewport, area, native;
                clipped.ComputeProjection(source, stretch, new Vector2(480f, 320f), false, 0.3f, 1000f, out viewport, out area, out native);
                Within.Rect(0.1f, 0.1f, 0.5f, 0.5f, viewport, "region viewport");
                Within.Rect(48f, 32f, 240f, 160f, area, "region extents");
                clipped.UpdateCameraProjection(source, stretch, new Vector2(480f, 320f), false, ref clipped.screenExtents, ref clipped.nativeScreenExtents);
                Within.Rect(0.1f, 0.1f, 0.5f, 0.5f, clipped.EngineCamera.rect, "engine viewport");
                source.UpdateCameraMatrices();
                clipped.UpdateCameraMatrices();
                Check.True(lumoCamera.Instance == source, "a clipped camera does not become the instance");
            }
        }
    }
}
