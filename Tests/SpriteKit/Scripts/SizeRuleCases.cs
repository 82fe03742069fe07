using System;
using Object = ArdynEngine.Object;
using ArdynEngine;

namespace SpriteKitTests
{
    static class SizeRuleCases
    {
        static float UnitsPerPixel(lumoSpriteCollectionSize size)
        {
            return 2f * size.ViewHalfHeight / size.ReferenceScreenHeight;
        }

        public static void PixelSizesOfTheRules()
        {
            Within.Float(0.01f, UnitsPerPixel(new lumoSpriteCollectionSize()), "a new rule");
            Within.Float(0.03125f, UnitsPerPixel(lumoSpriteCollectionSize.FromViewSize(10f, 640f)), "FromViewSize (10, 640)");
            Within.Float(0.025f, UnitsPerPixel(lumoSpriteCollectionSize.FromPixelDensity(40f)), "40 pixels per unit");
            Within.Float(1f, UnitsPerPixel(lumoSpriteCollectionSize.UnitDensity), "unit density");
            Within.Float(0.01f, UnitsPerPixel(lumoSpriteCollectionSize.StandardDensity), "standard density");
            lumoSpriteCollectionSize wide = lumoSpriteCollectionSize.FromViewSizeAndResolution(5f, 1136f, 640f);
            Check.Equal(1136f, wide.screenWidth, "screen width");
            Within.Float(10f / 640f, UnitsPerPixel(wide), "view size and resolution");

            lumoSpriteCollectionSize legacy = new lumoSpriteCollectionSize();
            legacy.SetFromLegacySettings(true, 3f, 320f);
            Within.Float(1f, UnitsPerPixel(legacy), "legacy pixel perfect");
            legacy.SetFromLegacySettings(false, 3f, 320f);
            Within.Float(6f / 320f, UnitsPerPixel(legacy), "legacy view size");
            lumoSpriteCollectionSize copy = new lumoSpriteCollectionSize();
            copy.CopyFrom(wide);
            Check.Equal(wide.kind, copy.kind, "copied kind");
            Check.Equal(1136f, copy.screenWidth, "copied width");
            Check.Equal(5f, copy.ViewHalfHeight, "copied half height");
            lumoSpriteCollectionSize other = new lumoSpriteCollectionSize();
            other.kind = 7;
            Check.Equal(10f, other.ViewHalfHeight, "unknown kind half height");
            Check.Equal(640f, other.ReferenceScreenHeight, "unknown kind screen height");
        }

        public static void RulesFromAKitCamera()
        {
            using (Scene scene = new Scene())
            {
                lumoCamera camera = scene.Make("camera").AddComponent<lumoCamera>();
                camera.dataVersion = 1;
                camera.nativeHeight = 320;
                camera.cameraSettings.projection = 0;
                camera.cameraSettings.pixelsPerUnit = 32f;
                lumoSpriteCollectionSize density = lumoSpriteCollectionSize.FromKitCamera(camera);
                Check.Equal(lumoSpriteCollectionSize.PixelDensity, density.kind, "density kind");
                Check.Equal(32f, density.pixelsPerUnit, "density");
                camera.cameraSettings.orthographicType = 1;
                camera.cameraSettings.orthographicSize = 4f;
                lumoSpriteCollectionSize view = lumoSpriteCollectionSize.FromKitCamera(camera);
                Check.Equal(lumoSpriteCollectionSize.ViewSize, view.kind, "view kind");
                Check.Equal(4f, view.viewHalfHeight, "view half height");
                Check.Equal(320f, view.screenHeight, "view screen height");
                camera.cameraSettings.projection = 1;
                lumoSpriteCollectionSize perspective = lumoSpriteCollectionSize.FromKitCamera(camera);
                Check.Equal(lumoSpriteCollectionSize.PixelDensity, perspective.kind, "perspective kind");
                Check.Equal(100f, perspective.pixelsPerUnit, "perspective density");
            }
        }
    }
}
