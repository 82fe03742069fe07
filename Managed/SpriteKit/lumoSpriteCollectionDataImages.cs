using ArdynEngine;

// The images a collection stores as encoded bytes, decoded into textures of
// their own when the collection's materials are set up, and drawn by the
// material copies.
public partial class lumoSpriteCollectionData
{
    // Bytes that do not decode leave the engine's 8 x 8 placeholder, with
    // the engine's message. The textures stay unreadable after their upload.
    partial void DecodeTextures()
    {
        textureInstances = new Texture2D[textureBytes.Length];
        for (int i = 0; i < textureBytes.Length; ++i)
        {
            Texture2D texture = new Texture2D(4, 4, TextureFormat.ARGB32, decodedMipMaps);
            TextAsset source = textureBytes[i];
            texture.LoadImage(source != null ? source.bytes : new byte[0]);
            texture.filterMode = (FilterMode)decodedFilterMode;
            texture.Apply(decodedMipMaps, true);
            textureInstances[i] = texture;
        }
    }

    partial void UseDecodedTexture(Material copy, int textureIndex)
    {
        copy.SetMainTexture(textureInstances[textureIndex]);
    }
}
