using System;
using ArdynEngine;

// The stored state of a text mesh.
[Serializable]
public class lumoTextMeshData
{
    public const int CurrentVersion = 1;

    public lumoFontData font = null;
    public string text = "";
    public int version = 0;
    public Color color = Color.White;
    public Color color2 = Color.White;
    public bool useGradient = false;
    public int gradientIndex = 0;
    // 0 upper left … 8 lower right; 6 lower left.
    public int anchor = 6;
    // The renderer's sorting order.
    public int renderLayer = 0;
    public Vector3 textScale = new Vector3(1f, 1f, 1f);
    public bool kerning = false;
    public int maxChars = 16;
    public bool inlineStyling = false;
    public bool wordWrapOn = false;
    public int wordWrapWidth = 0;
    public float spacing = 0f;
    public float lineSpacing = 0f;
}
