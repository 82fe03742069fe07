using System;
using ArdynEngine;

namespace RenderingScripts
{
    // An image effect that draws the camera image inverted through the
    // material the native test's shader makes.
    public class InvertEffect : MonoBehaviour
    {
        public static Material invert;

        void OnRenderImage(RenderTexture source, RenderTexture destination)
        {
            Graphics.Blit(source, destination, invert);
        }
    }

    static class ImageEffectCases
    {
        public static void MakeTheInvertMaterial()
        {
            Shader shader = Shader.Find("Tests/Invert");
            Check.True(shader != null, "the invert shader is found");
            InvertEffect.invert = new Material(shader);
        }
    }
}
