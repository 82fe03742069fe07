using System;

// A variant of the kit's art made for one screen density.
[Serializable]
public class lumoAssetPlatform
{
    public string name = "";
    public float scale = 1f;

    // For the stored data's reader.
    public lumoAssetPlatform()
    {
    }

    public lumoAssetPlatform(string name, float scale)
    {
        this.name = name;
        this.scale = scale;
    }
}
