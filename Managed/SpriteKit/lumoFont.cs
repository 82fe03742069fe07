using System;
using ArdynEngine;

// The asset font data is built from; at run time only its data upgrade runs.
public class lumoFont : MonoBehaviour
{
    public const int CurrentVersion = 1;

    public lumoSpriteCollectionSize sizeDef = lumoSpriteCollectionSize.FromPixelDensity(100f);
    // The first layout's size fields.
    public int targetHeight = 640;
    public float targetOrthoSize = 1f;
    public bool pixelPerfect;
    public int gradientCount = 1;
    public int version;

    public void Upgrade()
    {
        if (version >= CurrentVersion)
            return;
        Debug.Log("lumoFont '" + name + "' upgraded from data version " + version);
        if (version == 0)
            sizeDef.SetFromLegacySettings(pixelPerfect, targetOrthoSize, targetHeight);
        version = CurrentVersion;
    }
}
