using System;

// The advance change between two characters, in font units.
[Serializable]
public class lumoFontKerning
{
    public int c0;
    public int c1;
    public float amount;
}
