using System;
using Object = ArdynEngine.Object;
using ArdynEngine;

namespace SpriteKitTests
{
    static class AnchorCases
    {
        public static void AnchorPointsOfARectangle()
        {
            Rect area = new Rect(-6f, -4.5f, 12f, 9f);
            Vector3[] expected = {
                new Vector3(-6f, -4.5f, 2f), new Vector3(0f, -4.5f, 2f), new Vector3(6f, -4.5f, 2f),
                new Vector3(-6f, 0f, 2f), new Vector3(0f, 0f, 2f), new Vector3(6f, 0f, 2f),
                new Vector3(-6f, 4.5f, 2f), new Vector3(0f, 4.5f, 2f), new Vector3(6f, 4.5f, 2f),
            };
            for (int anchor = 0; anchor < 9; ++anchor)
                Within.Vector(expected[anchor], lumoCameraAnchor.AnchorPosition(anchor, area, 2f), "anchor " + anchor);
            Within.Vector(new Vector3(0f, 0f, 0f), lumoCameraAnchor.AnchorPosition(9, area, 2f), "anchor 9");
            Within.Vector(new Vector3(0f, 0f, 0f), lumoCameraAnchor.AnchorPosition(-1, area, 2f), "anchor -1");
        }

        public static void LegacyAnchorsTradeUpperAndLowerRows()
        {
            using (Scene scene = new Scene())
            {
                int[] legacy = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 11 };
                int[] converted = { 6, 7, 8, 3, 4, 5, 0, 1, 2, 11 };
                for (int i = 0; i < legacy.Length; ++i)
                {
                    lumoCameraAnchor anchor = scene.Make("anchored").AddComponent<lumoCameraAnchor>();
                    anchor.legacyAnchor = legacy[i];
                    Check.Equal(converted[i], anchor.AnchorPoint, "legacy " + legacy[i]);
                    Check.Equal(-1, anchor.legacyAnchor, "legacy field after " + legacy[i]);
                    anchor.anchorPoint = 2;
                    Check.Equal(2, anchor.AnchorPoint, "converted once");
                }
            }
        }

        // A centre-origin kit camera showing (−6, −4.5) … (6, 4.5) at 40
        // pixels per unit.
        static lumoCamera CentredCamera(Scene scene)
        {
            lumoCamera camera = CameraEngineCases.KitCameraWithEngineCamera(scene, 480, 320);
            camera.cameraSettings.projection = 0;
            camera.cameraSettings.pixelsPerUnit = 40f;
            camera.cameraSettings.origin = 1;
            camera.screenExtents = new Rect(-6f, -4.5f, 12f, 9f);
            camera.nativeScreenExtents = new Rect(-6f, -4f, 12f, 8f);
            return camera;
        }

        public static void OrthographicKitCameraAnchorsInWorldUnits()
        {
            using (Scene scene = new Scene())
            {
                lumoCamera camera = CentredCamera(scene);
                lumoCameraAnchor anchor = scene.Make("anchored").AddComponent<lumoCameraAnchor>();
                anchor.transform.localPosition = new Vector3(1f, 1f, 3f);
                anchor.AnchorCamera = camera.EngineCamera;
                anchor.AnchorPoint = 8;
                anchor.AnchorOffsetPixels = new Vector2(-10f, -10f);
                anchor.ForceUpdateAnchoring();
                Within.Vector(new Vector3(5.75f, 4.25f, 3f), anchor.transform.localPosition, "upper right, offset");
                Check.True(ReferenceEquals(camera, anchor.AnchorKitCamera), "the kit camera");

                anchor.AnchorToNativeBounds = true;
                anchor.AnchorPoint = 1;
                anchor.AnchorOffsetPixels = new Vector2(0f, 0f);
                anchor.ForceUpdateAnchoring();
                Within.Vector(new Vector3(0f, -4f, 3f), anchor.transform.localPosition, "lower centre of the native extents");

                anchor.AnchorPoint = 9;
                anchor.ForceUpdateAnchoring();
                Within.Vector(new Vector3(0f, 0f, 0f), anchor.transform.localPosition, "anchor 9");

                // Nothing is written when nothing moved.
                anchor.transform.hasChanged = false;
                anchor.ForceUpdateAnchoring();
                Check.Equal(false, anchor.transform.hasChanged, "an unchanged position");
                anchor.AnchorPoint = 5;
                anchor.ForceUpdateAnchoring();
                Check.Equal(true, anchor.transform.hasChanged, "a changed position");
            }
        }

        public static void PerspectiveKitCameraAnchorsThroughThePixelRect()
        {
            using (Scene scene = new Scene())
            {
                lumoCamera camera = CentredCamera(scene);
                camera.cameraSettings.projection = 1;
                Camera engine = camera.EngineCamera;
                engine.orthographic = false;
                lumoCameraAnchor anchor = scene.Make("anchored").AddComponent<lumoCameraAnchor>();
                anchor.transform.localPosition = new Vector3(0f, 0f, 10f);
                anchor.AnchorCamera = engine;
                anchor.AnchorPoint = 2;
                anchor.AnchorOffsetPixels = new Vector2(-4f, 6f);
                anchor.ForceUpdateAnchoring();
                Vector3 expected = engine.ScreenToWorldPoint(new Vector3(engine.pixelWidth - 4f, 6f, 10f));
                Within.Vector(expected, anchor.transform.position, "lower right in pixels");

                // Without a camera nothing moves.
                anchor.AnchorCamera = null;
                anchor.transform.position = new Vector3(1f, 2f, 3f);
                anchor.ForceUpdateAnchoring();
                Within.Vector(new Vector3(1f, 2f, 3f), anchor.transform.position, "no camera");
            }
        }
    }
}
