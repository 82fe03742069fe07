using System;

// The advance change between two characters, in font units.
[Serializable]
public class lumoFontKerning
{
    public int c0 = 0;
    public int c1 = 0;
    public float amount = 0f;
}
