using System;
using ArdynEngine;

// The stored state of a text mesh.
[Serializable]
public class lumoTextMeshData
{
    public const int CurrentVersion = 1;

    public lumoFontData font;
    public string text = "";
    public int version;
    public Color color = Color.White;
    public Color color2 = Color.White;
    public bool useGradient;
    public int gradientIndex;
    // 0 upper left … 8 lower right; 6 lower left.
    public int anchor = 6;
    // The renderer's sorting order.
    public int renderLayer;
    public Vector3 textScale = new Vector3(1f, 1f, 1f);
    public bool kerning;
    public int maxChars = 16;
    public bool inlineStyling;
    public bool wordWrapOn;
    public int wordWrapWidth;
    public float spacing;
    public float lineSpacing;
}
