using System;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace SpriteKitTests
{
    static class PixelScaleCases
    {
        public static void ScalesOfOrthographicAndPerspectiveCameras()
        {
            Check.Equal(null, lumoPixelScale.Instance, "no instance");
            using (Scene scene = new Scene())
            {
                GameObject flat = scene.Make("orthographic");
                Camera camera = flat.AddComponent<Camera>();
                camera.orthographic = true;
                camera.orthographicSize = 5f;
                lumoPixelScale scale = flat.AddComponent<lumoPixelScale>();
                Within.Float(5f, scale.pixelScale, "pixel scale");
                Check.Equal(0f, scale.perspectiveFactor, "factor");
                Check.True(lumoPixelScale.Instance == scale, "the instance");
                Check.Equal(true, scale.IsOrthographic, "orthographic");

                GameObject deep = scene.Make("perspective");
                Camera perspective = deep.AddComponent<Camera>();
                perspective.orthographic = false;
                perspective.fieldOfView = 60f;
                deep.transform.position = new Vector3(0f, 0f, -10f);
                lumoPixelScale measured = deep.AddComponent<lumoPixelScale>();
                Check.Near(0.57735f, measured.perspectiveFactor, 1e-5f, "factor");
                Check.Near(5.7735f, measured.pixelScale, 1e-4f, "pixel scale at z -10");
                Within.Float(Mathf.Tan(30f * 0.0174533f) * 4f, lumoPixelScale.HalfHeightAtDistance(60f, -4f), "half height");
            }
        }
    }
}
