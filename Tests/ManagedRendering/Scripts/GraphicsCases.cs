using System;
using ArdynEngine;

namespace RenderingScripts
{
    // Graphics.DrawTexture reaching the drawer the native test installed.
    static class GraphicsCases
    {
        static InternalDrawTextureArguments Arguments(Texture texture, Material material)
        {
            InternalDrawTextureArguments arguments = new InternalDrawTextureArguments();
            arguments.screenRect = new Rect(10, 20, 30, 40);
            arguments.texture = texture;
            arguments.sourceRect = new Rect(0, 0.25f, 1, 0.5f);
            arguments.leftBorder = 1;
            arguments.rightBorder = 2;
            arguments.topBorder = 3;
            arguments.bottomBorder = 4;
            arguments.color = new Color32(10, 20, 30, 40);
            arguments.mat = material;
            return arguments;
        }

        public static void ATextureIsDrawnWithItsArguments()
        {
            InternalDrawTextureArguments arguments = Arguments(new Texture2D(4, 4), null);
            Graphics.DrawTexture(ref arguments);
        }

        public static void DestroyedObjectsDrawWithNone()
        {
            Texture2D texture = new Texture2D(4, 4);
            ArdynEngine.Object.DestroyImmediate(texture);
            InternalDrawTextureArguments arguments = Arguments(texture, null);
            Graphics.DrawTexture(ref arguments);
        }
    }
}
