using System;
using Object = ArdynEngine.Object;
using ArdynEngine;

namespace SpriteKitTests
{
    static class CameraCases
    {
        // A kit camera with current data and the given native size.
        static lumoCamera KitCamera(Scene scene, int nativeWidth, int nativeHeight)
        {
            lumoCamera camera = scene.Make("kit camera").AddComponent<lumoCamera>();
            camera.dataVersion = 1;
            camera.nativeWidth = nativeWidth;
            camera.nativeHeight = nativeHeight;
            return camera;
        }

        static lumoCameraResolutionOverride Rule(int autoScale)
        {
            lumoCameraResolutionOverride rule = lumoCameraResolutionOverride.Default;
            rule.autoScale = autoScale;
            return rule;
        }

        public static void OverridesMatchByPixelSizeAspectOrAnything()
        {
            lumoCameraResolutionOverride exact = new lumoCameraResolutionOverride();
            exact.width = 1024;
            exact.height = 768;
            lumoCameraResolutionOverride aspect = new lumoCameraResolutionOverride();
            aspect.matchBy = 1;
            lumoCameraResolutionOverride unknown = new lumoCameraResolutionOverride();
            unknown.matchBy = 3;
            var cases = new[] {
                new { rule = exact, w = 1024, h = 768, match = true },
                new { rule = exact, w = 1024, h = 767, match = false },
                new { rule = aspect, w = 1024, h = 768, match = true },
                new { rule = aspect, w = 1136, h = 640, match = false },
                new { rule = aspect, w = 2048, h = 1536, match = true },
                new { rule = lumoCameraResolutionOverride.Default, w = 1, h = 7, match = true },
                new { rule = unknown, w = 1024, h = 768, match = false },
            };
            foreach (var c in cases)
                Check.Equal(c.match, c.rule.Match(c.w, c.h), "matchBy " + c.rule.matchBy + " at " + c.w + " x " + c.h);

            lumoCameraResolutionOverride fallback = lumoCameraResolutionOverride.Default;
            Check.Equal(2, fallback.matchBy, "default matchBy");
            Check.Equal(3, fallback.autoScale, "default autoScale");
            Check.Equal(1, fallback.fitMode, "default fitMode");
            Check.Equal(8, fallback.name.Length, "default name length");

            var upgrades = new[] { new { w = -1, h = -1, by = 2 }, new { w = 0, h = 0, by = 2 }, new { w = 0, h = 640, by = 0 }, new { w = 960, h = 640, by = 0 } };
            foreach (var u in upgrades)
            {
                lumoCameraResolutionOverride rule = new lumoCameraResolutionOverride();
                rule.matchBy = 7;
                rule.width = u.w;
                rule.height = u.h;
                rule.Upgrade();
                Check.Equal(u.by, rule.matchBy, "upgrade of " + u.w + " x " + u.h);
            }
        }

        public static void OverrideScaleModes()
        {
            using (Scene scene = new Scene())
            {
                lumoCamera camera = KitCamera(scene, 100, 100);
                lumoCameraResolutionOverride fixedScale = Rule(0);
                fixedScale.scale = 1.5f;
                lumoCameraResolutionOverride beyond = Rule(8);
                beyond.scale = 3f;
                var cases = new[] {
                    new { rule = fixedScale, w = 70f, h = 100f, sx = 1.5f, sy = 1.5f },
                    new { rule = Rule(1), w = 70f, h = 200f, sx = 0.7f, sy = 0.7f },
                    new { rule = Rule(2), w = 70f, h = 200f, sx = 2f, sy = 2f },
                    new { rule = Rule(3), w = 70f, h = 200f, sx = 0.7f, sy = 0.7f },
                    new { rule = Rule(3), w = 300f, h = 200f, sx = 2f, sy = 2f },
                    new { rule = Rule(4), w = 70f, h = 200f, sx = 0.7f, sy = 2f },
                    new { rule = Rule(5), w = 70f, h = 200f, sx = 0.5f, sy = 0.5f },
                    new { rule = Rule(5), w = 260f, h = 300f, sx = 2f, sy = 2f },
                    new { rule = Rule(5), w = 100f, h = 300f, sx = 1f, sy = 1f },
                    new { rule = Rule(5), w = 20f, h = 300f, sx = 0.125f, sy = 0.125f },
                    new { rule = Rule(6), w = 70f, h = 200f, sx = 1f, sy = 1f },
                    new { rule = Rule(7), w = 70f, h = 200f, sx = 2f, sy = 2f },
                    new { rule = beyond, w = 70f, h = 200f, sx = 3f, sy = 3f },
                };
                foreach (var c in cases)
                {
                    Vector2 scale = lumoCamera.GetOverrideScale(camera, c.rule, c.w, c.h);
                    string what = "autoScale " + c.rule.autoScale + " at " + c.w + " x " + c.h;
                    Within.Float(c.sx, scale.x, what + " sx");
                    Within.Float(c.sy, scale.y, what + " sy");
                }
                Within.Vector(new Vector2(1f, 1f), lumoCamera.GetOverrideScale(camera, null, 70f, 200f), "no override");

                // The default rule: 1136 x 640 is wider than 960 x 640, so the
                // height ratio applies.
                lumoCamera wide = KitCamera(scene, 960, 640);
                Within.Vector(new Vector2(1f, 1f), lumoCamera.GetOverrideScale(wide, lumoCameraResolutionOverride.Default, 1136f, 640f), "1136 x 640");
            }
        }

        public static void OverrideOffsets()
        {
            using (Scene scene = new Scene())
            {
                lumoCamera camera = KitCamera(scene, 480, 320);
                camera.cameraSettings.origin = 0;
                lumoCameraResolutionOverride rule = lumoCameraResolutionOverride.Default;
                Vector2 scale = lumoCamera.GetOverrideScale(camera, rule, 1024f, 768f);
                Within.Float(1024f / 480f, scale.x, "scale of 1024 x 768");
                Within.Vector(new Vector2(0f, -43f), lumoCamera.GetOverrideOffset(camera, rule, scale, 1024f, 768f), "centred, lower-left origin");
                // Halves go to the even neighbour: (960 - 1135) / 2 = -87.5.
                lumoCamera wide = KitCamera(scene, 960, 640);
                wide.cameraSettings.origin = 0;
                Within.Vector(new Vector2(-88f, 0f), lumoCamera.GetOverrideOffset(wide, rule, new Vector2(1f, 1f), 1135f, 640f), "half to even");
                Within.Vector(new Vector2(-88f, 0f), lumoCamera.GetOverrideOffset(wide, rule, new Vector2(1f, 1f), 1136f, 640f), "1136 x 640");
                camera.cameraSettings.origin = 1;
                Within.Vector(new Vector2(0f, 0f), lumoCamera.GetOverrideOffset(camera, rule, scale, 1024f, 768f), "centred, centre origin");
                lumoCameraResolutionOverride fixedOffset = new lumoCameraResolutionOverride();
                fixedOffset.offsetPixels = new Vector2(3f, -4f);
                Within.Vector(new Vector2(-3f, 4f), lumoCamera.GetOverrideOffset(camera, fixedOffset, scale, 1024f, 768f), "fixed offset");
                Within.Vector(new Vector2(0f, 0f), lumoCamera.GetOverrideOffset(camera, null, scale, 1024f, 768f), "no override");
            }
        }

        public static void ZoomIsKeptAboveAHundredth()
        {
            using (Scene scene = new Scene())
            {
                lumoCamera camera = KitCamera(scene, 960, 640);
                camera.Zoom = 0f;
                Within.Float(0.01f, camera.zoom, "zoom 0");
                camera.Zoom = 2f;
                Within.Float(2f, camera.zoom, "zoom 2");
                Within.Float(0.5f, camera.ZoomScale, "zoom scale");
                camera.ZoomScale = 4f;
                Within.Float(0.25f, camera.zoom, "zoom from scale 4");
                camera.ZoomScale = 0f;
                Within.Float(1000f, camera.zoom, "zoom from scale 0");
            }
        }

        public static void WorldSizeOfOnePixel()
        {
            using (Scene scene = new Scene())
            {
                lumoCamera camera = KitCamera(scene, 960, 640);
                camera.cameraSettings.projection = 0;
                camera.cameraSettings.pixelsPerUnit = 40f;
                Within.Float(0.025f, camera.WorldSizePerPixel(1f), "pixels per unit");
                camera.cameraSettings.orthographicType = 1;
                camera.cameraSettings.orthographicSize = 3.2f;
                Within.Float(0.01f, camera.WorldSizePerPixel(1f), "orthographic size");
                camera.cameraSettings.projection = 1;
                camera.cameraSettings.fieldOfView = 90f;
                Within.Float(2f * 10f / 640f, camera.WorldSizePerPixel(10f), "perspective at 10");
                camera.cameraSettings.projection = 2;
                Within.Float(1f, camera.WorldSizePerPixel(10f), "unknown projection");
            }
        }

        // Native 480 x 320 on a 1024 x 768 screen, 40 pixels per unit, the
        // default override.
        static lumoCamera ProjectionCamera(Scene scene, int origin)
        {
            lumoCamera camera = KitCamera(scene, 480, 320);
            camera.cameraSettings.projection = 0;
            camera.cameraSettings.orthographicType = 0;
            camera.cameraSettings.pixelsPerUnit = 40f;
            camera.cameraSettings.origin = origin;
            return camera;
        }

        static Matrix4x4 Project(lumoCamera camera, out Rect viewport, out Rect screen, out Rect native)
        {
            return camera.ComputeProjection(camera, lumoCameraResolutionOverride.Default, new Vector2(1024f, 768f), true, 0.3f, 1000f,
                                            out viewport, out screen, out native);
        }

        public static void LowerLeftProjection()
        {
            using (Scene scene = new Scene())
            {
                lumoCamera camera = ProjectionCamera(scene, 0);
                Rect viewport, screen, native;
                Matrix4x4 m = Project(camera, out viewport, out screen, out native);
                // Bounds 0 … 25.6 by −1.075 … 18.125.
                Within.Float(2f / 25.6f * (1024f / 480f), m[0, 0], "(0,0)");
                Within.Float(0.166667f, m[0, 0], "(0,0) value");
                Within.Float(-1f, m[0, 3], "(0,3)");
                Within.Float(0.222222f, m[1, 1], "(1,1)");
                Within.Float(-0.888021f, m[1, 3], "(1,3)");
                Within.Float(-2f / 999.7f, m[2, 2], "(2,2)");
                Within.Float(-1000.3f / 999.7f, m[2, 3], "(2,3)");
                Within.Float(1f, m[3, 3], "(3,3)");
                Check.Equal(0f, m[0, 1], "(0,1)");
                Check.Equal(0f, m[3, 2], "(3,2)");
                Within.Rect(0f, -0.50390625f, 12f, 9f, screen, "screen extents");
                Within.Rect(0f, 0f, 12f, 8f, native, "native extents");
                Check.True(viewport == new Rect(0f, 0f, 1f, 1f), "viewport " + viewport);
            }
        }

        public static void CentredProjection()
        {
            using (Scene scene = new Scene())
            {
                lumoCamera camera = ProjectionCamera(scene, 1);
                Rect viewport, screen, native;
                Matrix4x4 m = Project(camera, out viewport, out screen, out native);
                Within.Rect(-6f, -4.5f, 12f, 9f, screen, "screen extents");
                Within.Rect(-6f, -4f, 12f, 8f, native, "native extents");
                Within.Float(0f, m[0, 3], "(0,3)");
                Within.Float(0f, m[1, 3], "(1,3)");

                // Native 960 x 640 on 1136 x 640 at 100 pixels per unit.
                lumoCamera wide = KitCamera(scene, 960, 640);
                wide.cameraSettings.origin = 1;
                wide.cameraSettings.pixelsPerUnit = 100f;
                camera.ComputeProjection(wide, lumoCameraResolutionOverride.Default, new Vector2(1136f, 640f), true, 0.3f, 1000f,
                                         out viewport, out screen, out native);
                Within.Rect(-5.68f, -3.2f, 11.36f, 6.4f, screen, "1136 x 640 screen");
                Within.Rect(-2.4f, -1.6f, 4.8f, 3.2f, native, "native of the 480 x 320 camera");
            }
        }

        public static void HalfViewportWidthDoublesTheHorizontalScale()
        {
            using (Scene scene = new Scene())
            {
                lumoCamera camera = ProjectionCamera(scene, 0);
                Rect viewport, screen, native;
                Matrix4x4 full = Project(camera, out viewport, out screen, out native);
                camera.cameraSettings.rect = new Rect(0f, 0f, 0.5f, 1f);
                Matrix4x4 half = Project(camera, out viewport, out screen, out native);
                Within.Float(2f * full[0, 0], half[0, 0], "(0,0)");
                Within.Float(full[1, 1], half[1, 1], "(1,1)");
                Within.Float(6f, screen.width, "screen width");
                Check.True(viewport == new Rect(0f, 0f, 0.5f, 1f), "viewport " + viewport);
            }
        }

        public static void ZoomHalvesEveryBound()
        {
            using (Scene scene = new Scene())
            {
                lumoCamera camera = ProjectionCamera(scene, 0);
                Rect viewport, screen, native;
                Matrix4x4 one = Project(camera, out viewport, out screen, out native);
                camera.Zoom = 2f;
                Matrix4x4 two = Project(camera, out viewport, out screen, out native);
                // Halved bounds double the scale terms and keep the centre terms.
                Within.Float(2f * one[0, 0], two[0, 0], "(0,0)");
                Within.Float(2f * one[1, 1], two[1, 1], "(1,1)");
                Within.Float(one[0, 3], two[0, 3], "(0,3)");
                Within.Float(one[1, 3], two[1, 3], "(1,3)");
                Within.Rect(0f, -0.50390625f / 2f, 6f, 4.5f, screen, "screen extents");
                Within.Rect(0f, 0f, 6f, 4f, native, "native extents");
            }
        }

        public static void HalfTexelShiftOnlyOnItsPlatforms()
        {
            using (Scene scene = new Scene())
            {
                lumoCamera camera = ProjectionCamera(scene, 0);
                Rect viewport, screen, native;
                try
                {
                    foreach (int code in new[] { 8, 21, 2, 5, 7 })
                    {
                        lumoCamera.PlatformCode = code;
                        bool shifted = code == 2 || code == 5 || code == 7;
                        Matrix4x4 m = Project(camera, out viewport, out screen, out native);
                        // left = 0.025 × (0 + h), right = 0.025 × (1024 + h).
                        float h = shifted ? 0.5f : 0f;
                        float left = 0.025f * h, right = 0.025f * (1024f + h);
                        float lower = 0.025f * (-43f - h), upper = 0.025f * (725f - h);
                        Within.Float(-(right + left) / (right - left), m[0, 3], "(0,3) on " + code);
                        Within.Float(-(upper + lower) / (upper - lower), m[1, 3], "(1,3) on " + code);
                        camera.ComputeProjection(camera, lumoCameraResolutionOverride.Default, new Vector2(1024f, 768f), false, 0.3f, 1000f,
                                                 out viewport, out screen, out native);
                    }
                    lumoCamera.PlatformCode = 2;
                    Matrix4x4 off = camera.ComputeProjection(camera, lumoCameraResolutionOverride.Default, new Vector2(1024f, 768f), false,
                                                             0.3f, 1000f, out viewport, out screen, out native);
                    Within.Float(-1f, off[0, 3], "flag off");
                }
                finally
                {
                    lumoCamera.ResetPlatformCode();
                }
                Check.Equal(8, lumoCamera.PlatformCode, "the host's code");
            }
        }

        public static void SettingsSourcesResolveToTheEndOfTheChain()
        {
            using (Scene scene = new Scene())
            {
                lumoCamera a = KitCamera(scene, 960, 640);
                lumoCamera b = KitCamera(scene, 960, 640);
                lumoCamera c = KitCamera(scene, 960, 640);
                lumoCamera d = KitCamera(scene, 960, 640);
                lumoCamera e = KitCamera(scene, 960, 640);
                lumoCamera f = KitCamera(scene, 960, 640);
                // Without engine cameras the cameras have told their errors;
                // what follows is counted from here.
                KitLog log = new KitLog();
                a.SettingsSource = b;
                b.SettingsSource = c;
                c.SettingsSource = c;
                Check.True(ReferenceEquals(c, a.SettingsCamera), "a resolves to c");
                Check.True(ReferenceEquals(c, b.SettingsCamera), "b resolves to c");
                // The cache stays until the source changes.
                b.settingsSource = null;
                Check.True(ReferenceEquals(c, a.SettingsCamera), "a keeps its cache");
                a.SettingsSource = b;
                Check.True(ReferenceEquals(c, a.SettingsCamera), "same source keeps the cache");
                a.SettingsSource = null;
                Check.True(ReferenceEquals(a, a.SettingsCamera), "no source");
                Check.Equal(0, log.Errors.Count, "errors of a chain");

                // A cycle of three: the first camera asked keeps its own
                // settings with one error; the others end at it.
                d.SettingsSource = e;
                e.SettingsSource = f;
                f.SettingsSource = d;
                Check.True(ReferenceEquals(d, d.SettingsCamera), "d in a cycle");
                Check.True(ReferenceEquals(d, e.SettingsCamera), "e in a cycle");
                Check.True(ReferenceEquals(d, f.SettingsCamera), "f in a cycle");
                Check.Equal(1, log.Errors.Count, "errors of a cycle");
                log.Dispose();
            }
        }
    }
}
