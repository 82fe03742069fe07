using System;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace SpriteKitTests
{
    static class TiledSpriteCases
    {
        // A 10 x 10 pixel tile at 0.01 units per pixel.
        static lumoSpriteCollectionData Tiles(Scene scene)
        {
            return Kit.Collection(scene, ShapeGeometryCases.Upright(10f, 10f, 0.01f));
        }

        public static void ANewTiledSpriteFillsFiftyPixels()
        {
            using (Scene scene = new Scene())
            {
                lumoTiledSprite sprite = lumoBaseSprite.AddComponent<lumoTiledSprite>(Kit.SpriteObject(scene, "floor"), Tiles(scene), 0);
                Check.Equal(new Vector2(50f, 50f), sprite.SizeInPixels, "50 x 50 pixels");
                Check.Equal(0, sprite.Anchor, "lower left");
                Mesh mesh = ClippedSpriteCases.MeshOf(sprite);
                Check.Equal(100, mesh.vertexCount, "5 x 5 tiles");
                Check.Equal(150, mesh.triangles.Length, "two triangles a tile");
                Check.Equal(16, sprite.CurrentVertexCount(), "never a quad's count");
                Vector4 box = ClippedSpriteCases.Extent(mesh);
                Within.Vector(new Vector2(0f, 0f), new Vector2(box.x, box.y), "from the origin");
                Within.Vector(new Vector2(0.5f, 0.5f), new Vector2(box.z, box.w), "to 50 pixels");

                // The anchor moves the mesh, not the object.
                sprite.Anchor = 4;
                box = ClippedSpriteCases.Extent(mesh);
                Within.Vector(new Vector2(-0.25f, -0.25f), new Vector2(box.x, box.y), "centred");
                Check.Equal(new Vector3(0f, 0f, 0f), sprite.transform.position, "the object stays");
            }
        }

        public static void SizeChangesRebuildAndResizeTheBox()
        {
            using (Scene scene = new Scene())
            {
                GameObject holder = Kit.SpriteObject(scene, "floor");
                lumoTiledSprite sprite = lumoBaseSprite.AddComponent<lumoTiledSprite>(holder, Tiles(scene), 0);
                sprite.EnsureColliderForPhysicsEngine();
                sprite.SizeBoxCollider = true;
                BoxCollider box = holder.GetComponent<BoxCollider>();
                Within.Vector(new Vector3(0.5f, 0.5f, 1f), box.size, "box of the area");
                Mesh mesh = ClippedSpriteCases.MeshOf(sprite);
                ClippedSpriteCases.MarkColors(mesh);
                sprite.SizeInPixels = new Vector2(50f, 50f);
                Check.True(ClippedSpriteCases.ColorsMarked(mesh), "the same size does nothing");
                sprite.SizeInPixels = new Vector2(25f, 10f);
                Check.True(!ClippedSpriteCases.ColorsMarked(mesh), "a new size rebuilds");
                Check.Equal(12, mesh.vertexCount, "three tiles, the last cut");
                Within.Vector(new Vector3(0.25f, 0.1f, 1f), box.size, "box resized");
                Within.Vector(new Vector3(0.125f, 0.05f, 0f), box.center, "box centred on the area");
            }
        }

        public static void ColoursBeforeABuildBuild()
        {
            using (Scene scene = new Scene())
            {
                GameObject holder = Kit.SpriteObject(scene, "floor");
                lumoTiledSprite sprite = holder.AddComponent<lumoTiledSprite>();
                sprite.Collection = Tiles(scene);
                Check.Equal(0, ClippedSpriteCases.MeshOf(sprite).vertexCount, "nothing built yet");
                sprite.color = new Color(1f, 0f, 0f, 1f);
                Mesh mesh = ClippedSpriteCases.MeshOf(sprite);
                Check.Equal(100, mesh.vertexCount, "a colour change builds");
                Check.Equal(new Color32(255, 0, 0, 255), mesh.colors32[99], "in the new colour");
            }
        }

        public static void MovingEdgesKeepsATenthOfATexel()
        {
            using (Scene scene = new Scene())
            {
                lumoTiledSprite sprite = lumoBaseSprite.AddComponent<lumoTiledSprite>(Kit.SpriteObject(scene, "floor"), Tiles(scene), 0);
                sprite.MoveBoundsEdges(new Vector3(0.5f, 0f, 0f), new Vector3(0f, 0.1f, 0f));
                Within.Vector(new Vector2(50f, 60f), sprite.SizeInPixels, "the width is kept, the height grows");
                Within.Vector(new Vector3(0f, 0f, 0f), sprite.transform.position, "the left edge stays");
                sprite.MoveBoundsEdges(new Vector3(0.1f, 0f, 0f), new Vector3(0f, 0f, 0f));
                Within.Vector(new Vector2(40f, 60f), sprite.SizeInPixels, "10 pixels narrower");
                Within.Vector(new Vector3(0.1f, 0f, 0f), sprite.transform.position, "from the left");
            }
        }
    }
}
