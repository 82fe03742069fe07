using System;
using ArdynEngine;

// One rule of a kit camera's override list: which screens it applies to, and
// how the native resolution is scaled and placed on them.
[Serializable]
public class lumoCameraResolutionOverride
{
    public string name;
    // 0 exact pixel size, 1 aspect ratio, 2 any size.
    public int matchBy;
    public int width;
    public int height;
    public float aspectNumerator = 4f;
    public float aspectDenominator = 3f;
    public float scale = 1f;
    public Vector2 offsetPixels;
    // 0 fixed scale, 1 fit width, 2 fit height, 3 fit inside, 4 stretch,
    // 5 fit inside snapped to whole or power-of-two steps, 6 none, 7 fill.
    public int autoScale;
    // 0 fixed offset, 1 centred.
    public int fitMode;

    // The rule every new camera starts with: any screen, fitted inside and
    // centred.
    public static lumoCameraResolutionOverride Default
    {
        get
        {
            lumoCameraResolutionOverride rule = new lumoCameraResolutionOverride();
            rule.name = "Fallback";
            rule.matchBy = 2;
            rule.autoScale = 3;
            rule.fitMode = 1;
            return rule;
        }
    }

    public bool Match(int pixelWidth, int pixelHeight)
    {
        switch (matchBy)
        {
        case 0:
            return pixelWidth == width && pixelHeight == height;
        case 1:
            return Mathf.NearlyEqual(pixelWidth * aspectDenominator / aspectNumerator, pixelHeight);
        case 2:
            return true;
        default:
            return false;
        }
    }

    // Data of the first layout had no matchBy: an unset size meant "any".
    public void Upgrade()
    {
        bool unsized = (width == -1 && height == -1) || (width == 0 && height == 0);
        matchBy = unsized ? 2 : 0;
    }
}
