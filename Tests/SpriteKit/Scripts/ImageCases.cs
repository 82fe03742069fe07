using System;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace SpriteKitTests
{
    // Collections whose images are stored as encoded bytes: the text assets
    // "kit image" (a 3 x 2 PNG) and "kit junk" are made by the native test.
    static class ImageCases
    {
        public static TextAsset Asset(string name)
        {
            foreach (Object found in Object.FindObjectsOfType(typeof(TextAsset)))
            {
                if (found.name == name)
                    return (TextAsset)found;
            }
            throw new Exception("no text asset " + name);
        }

        // The instance ID of the first decoded texture; the second is its
        // neighbour in TextureInstances.
        public static int DecodeStoredImages()
        {
            Scene scene = Held.Scene();
            lumoSpriteCollectionData collection = scene.Make("decoded").AddComponent<lumoSpriteCollectionData>();
            collection.collectionName = "decoded";
            collection.instantiateMaterials = true;
            collection.decodedFilterMode = 0;
            collection.decodedMipMaps = false;
            collection.textureBytes = new TextAsset[] { Asset("kit image"), Asset("kit junk"), null };
            collection.LoadCollectionTextures();
            Texture2D[] textures = collection.TextureInstances;
            Check.Equal(3, textures.Length, "one texture an image");
            Check.Equal(3, textures[0].width, "width of the PNG");
            Check.Equal(2, textures[0].height, "height of the PNG");
            Check.Equal(8, textures[1].width, "junk leaves the placeholder");
            Check.Equal(8, textures[2].height, "a missing asset leaves the placeholder");
            collection.LoadCollectionTextures();
            Check.True(ReferenceEquals(textures, collection.TextureInstances), "decoded once");
            return textures[0].GetInstanceID();
        }

        public static int SecondTexture()
        {
            return FindDecoded().TextureInstances[1].GetInstanceID();
        }

        public static void ForgettingDestroysTheDecodedTextures()
        {
            lumoSpriteCollectionData collection = FindDecoded();
            Texture2D first = collection.TextureInstances[0];
            collection.ForgetPlatformVariant();
            Check.True(first == null, "destroyed");
            Check.Equal(0, collection.TextureInstances.Length, "none kept");
            Held.Release();
        }

        static lumoSpriteCollectionData FindDecoded()
        {
            return (lumoSpriteCollectionData)Object.FindObjectOfType(typeof(lumoSpriteCollectionData));
        }
    }
}
