using System;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace SpriteKitTests
{
    // Needs the kit's run-time shader, which the native fixture registers.
    static class SpriteFromTextureCases
    {
        public static void ATextureShownAsASprite()
        {
            using (Scene scene = new Scene())
            using (KitLog log = new KitLog())
            {
                GameObject holder = Kit.SpriteObject(scene, "picture");
                lumoSpriteFromTexture fromTexture = holder.AddComponent<lumoSpriteFromTexture>();
                Check.True(!fromTexture.HasCollection, "no texture: nothing built");
                Check.Equal(0, log.Messages.Count, "and nothing said");

                Texture2D texture = new Texture2D(101, 51);
                texture.name = "photo";
                fromTexture.BuildFromTexture(lumoSpriteCollectionSize.FromPixelDensity(1f), texture, 4);
                Check.Equal(1, log.Messages.Count, "the object had no kit sprite: a message");
                lumoBaseSprite sprite = holder.GetComponent<lumoBaseSprite>();
                Check.True(sprite != null, "one is added");
                lumoSpriteCollectionData first = sprite.Collection;
                Check.True(fromTexture.HasCollection && fromTexture.ReferencesCollection(first), "it shows the built collection");
                Check.True(first.gameObject != holder && first.gameObject.transform.parent == null, "on an object of its own");
                Check.True(first.gameObject.name.Contains("photo") && first.collectionName.Contains("photo"), "named for the texture");
                // Anchor 4 of 101 x 51 is (50, 25) from the upper-left corner.
                Vector3[] corners = first.definitions[0].vertexPositions;
                Within.Vector(new Vector3(-50f, -26f, 0f), corners[0], "lower left");
                Within.Vector(new Vector3(51f, 25f, 0f), corners[3], "upper right");
                Material firstMaterial = first.definitions[0].material;
                Check.True(firstMaterial.name == first.collectionName, "its material is named as the collection");

                // A second build replaces the collection and its material.
                fromTexture.BuildFromTexture(lumoSpriteCollectionSize.FromPixelDensity(1f), texture, 0);
                Check.True(first == null, "the first collection is destroyed");
                Check.True(firstMaterial == null, "and its material");
                Check.True(sprite.Collection != null && sprite.Collection != first, "the sprite shows the new one");
                Within.Vector(new Vector3(0f, 0f, 0f), sprite.Collection.definitions[0].vertexPositions[0], "anchored at the lower left");
                Check.Equal(1, log.Messages.Count, "the sprite is found again, no message");

                // No texture: only the collection goes; the sprite keeps it.
                lumoSpriteCollectionData second = sprite.Collection;
                fromTexture.BuildFromTexture(lumoSpriteCollectionSize.FromPixelDensity(1f), null, 0);
                Check.True(second == null && !fromTexture.HasCollection, "removed");
                Check.True(fromTexture.sourceTexture == texture, "the stored texture is kept");
                fromTexture.Rebuild();
                Check.True(fromTexture.HasCollection, "rebuilt from the stored fields");
                fromTexture.Release();
                Check.True(!fromTexture.HasCollection, "released");
                // The test host has no built-in resources: making a material
                // reports the missing error shader, which is not the kit's.
                log.Errors.RemoveAll(error => error.Contains("Internal-ErrorShader"));
                Check.Equal(0, log.Errors.Count, "no errors: " + string.Join(" / ", log.Errors.ToArray()));
            }
        }
    }
}
