using System;
using ArdynEngine;

// One character of a bitmap font: its quad relative to the pen position
// (p0 upper left, p1 lower right, in font units), where it lies in the font
// texture and in the gradient texture, and the pen advance.
[Serializable]
public class lumoFontChar
{
    public Vector2[] gradientUv = new Vector2[4];
    public Vector3 p0;
    public Vector3 p1;
    // The third components are not read.
    public Vector3 uv0;
    public Vector3 uv1;
    // Stored turned in the texture.
    public bool flipped;
    public float advance;
    // The colour channel of a packed font's glyph.
    public int channel;
}
