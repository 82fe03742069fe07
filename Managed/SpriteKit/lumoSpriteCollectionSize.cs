using System;
using ArdynEngine;

// How texture pixels map to local units for a collection built at run time:
// a number of pixels per unit, or a view half-height that a screen height
// must fill.
[Serializable]
public class lumoSpriteCollectionSize
{
    public const int ViewSize = 0;
    public const int PixelDensity = 1;

    public int kind = PixelDensity;
    public float viewHalfHeight = 10f;
    public float pixelsPerUnit = 100f;
    public float screenWidth = 960f;
    public float screenHeight = 640f;

    public static lumoSpriteCollectionSize FromViewSize(float viewHalfHeight, float screenHeight)
    {
        return FromViewSizeAndResolution(viewHalfHeight, screenHeight, screenHeight);
    }

    public static lumoSpriteCollectionSize FromViewSizeAndResolution(float viewHalfHeight, float screenWidth, float screenHeight)
    {
        lumoSpriteCollectionSize size = new lumoSpriteCollectionSize();
        size.kind = ViewSize;
        size.viewHalfHeight = viewHalfHeight;
        size.screenWidth = screenWidth;
        size.screenHeight = screenHeight;
        return size;
    }

    public static lumoSpriteCollectionSize FromPixelDensity(float pixelsPerUnit)
    {
        lumoSpriteCollectionSize size = new lumoSpriteCollectionSize();
        size.kind = PixelDensity;
        size.pixelsPerUnit = pixelsPerUnit;
        return size;
    }

    public static lumoSpriteCollectionSize UnitDensity { get { return FromPixelDensity(1f); } }

    public static lumoSpriteCollectionSize StandardDensity { get { return FromPixelDensity(100f); } }

    public static lumoSpriteCollectionSize FromKitCamera(lumoCamera camera)
    {
        lumoCamera source = camera.SettingsCamera;
        lumoCameraSettings settings = source.cameraSettings;
        if (settings.projection != 0)
            return FromPixelDensity(100f);
        if (settings.orthographicType == 0)
            return FromPixelDensity(settings.pixelsPerUnit);
        lumoSpriteCollectionSize size = new lumoSpriteCollectionSize();
        size.kind = ViewSize;
        size.viewHalfHeight = settings.orthographicSize;
        size.screenHeight = camera.nativeHeight;
        return size;
    }

    public void SetFromLegacySettings(bool pixelPerfect, float viewHalfHeight, float screenHeight)
    {
        if (pixelPerfect)
        {
            kind = PixelDensity;
            pixelsPerUnit = 1f;
        }
        else
        {
            kind = ViewSize;
            this.viewHalfHeight = viewHalfHeight;
            this.screenHeight = screenHeight;
        }
    }

    public void CopyFrom(lumoSpriteCollectionSize other)
    {
        kind = other.kind;
        viewHalfHeight = other.viewHalfHeight;
        pixelsPerUnit = other.pixelsPerUnit;
        screenWidth = other.screenWidth;
        screenHeight = other.screenHeight;
    }

    public float ViewHalfHeight { get { return kind == PixelDensity ? 0.5f : viewHalfHeight; } }

    public float ReferenceScreenHeight { get { return kind == PixelDensity ? pixelsPerUnit : screenHeight; } }
}
