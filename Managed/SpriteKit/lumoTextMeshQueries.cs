using System;
using System.Text;
using ArdynEngine;

// Word wrapping of a text mesh's text into the text that is laid out, and
// what can be asked of text: character counts, sizes, bounds, and the scale
// that makes one texel one screen pixel.
public partial class lumoTextMesh
{
    public static int StyleCodeLength(char letter) { return lumoTextGeometry.StyleCodeLength(letter); }

    public void FormatText()
    {
        FormatTextInto(ref formattedText, data.text);
    }

    public string FormatText(string source)
    {
        string wrapped = "";
        FormatTextInto(ref wrapped, source);
        return wrapped;
    }

    // Breaks lines at the last space before the wrap width (texels of the
    // font), or inside a word that alone is wider.
    public void FormatTextInto(ref string destination, string source)
    {
        UpdateFontInstance();
        if (!data.wordWrapOn || data.wordWrapWidth == 0 || fontInst == null ||
            (fontInst.texelSize.x == 0f && fontInst.texelSize.y == 0f))
        {
            destination = source;
            return;
        }
        float limit = fontInst.texelSize.x * data.wordWrapWidth;
        float sx = data.textScale.x;
        StringBuilder output = new StringBuilder(source.Length);
        float x = 0f, widthAtSpace = 0f;
        int lengthAtSpace = -1, indexOfSpace = -1;
        bool skip = false;
        for (int i = 0; i < source.Length; ++i)
        {
            int code;
            lumoFontChar glyph = fontInst.GetChar(source[i], out code);
            if (source[i] == '^' || source[i] == '\n')
                code = source[i];
            if (skip)
            {
                skip = false;
                continue;
            }
            if (data.inlineStyling && code == '^' && i + 1 < source.Length)
            {
                if (source[i + 1] == '^')
                {
                    skip = true;
                    output.Append('^');
                }
                else
                {
                    output.Append('^');
                    int length = StyleCodeLength(source[i + 1]);
                    for (int k = 1; k <= length && i + k < source.Length; ++k)
                        output.Append(source[i + k]);
                    i += length;
                    continue;
                }
            }
            float advance = (glyph.advance + data.spacing) * sx;
            if (code == '\n')
            {
                x = 0f;
                widthAtSpace = 0f;
                lengthAtSpace = output.Length;
                indexOfSpace = i;
            }
            else if (code == ' ')
            {
                x += advance;
                lengthAtSpace = output.Length;
                widthAtSpace = x;
                indexOfSpace = i;
            }
            else if (x + glyph.p1.x * sx <= limit)
                x += advance;
            else if (widthAtSpace > 0f)
            {
                x = 0f;
                widthAtSpace = 0f;
                output.Length = lengthAtSpace + 1;
                output.Append('\n');
                i = indexOfSpace;
                continue;
            }
            else
            {
                output.Append('\n');
                x = advance;
            }
            output.Append((char)code);
        }
        destination = output.ToString();
    }

    public int TotalCharacterCount
    {
        get
        {
            UpdateFontInstance();
            if ((updateFlags & (GeometryChanged | BuffersChanged)) != 0)
                FormatText();
            int count = 0;
            string text = formattedText;
            for (int i = 0; i < text.Length; ++i)
            {
                char c = text[i];
                if (c == '\n')
                    continue;
                if (data.inlineStyling && c == '^' && i + 1 < text.Length)
                {
                    char next = text[i + 1];
                    if (next == '^')
                    {
                        ++count;
                        ++i;
                    }
                    else
                        i += StyleCodeLength(next);
                    continue;
                }
                ++count;
            }
            return count;
        }
    }

    public int DrawnCharacterCount { get { return Mathf.Min(TotalCharacterCount, data.maxChars); } }

    public bool InlineGradientActive { get { return data.inlineStyling && fontInst != null && fontInst.textureGradient; } }

    public Vector2 MeasureString(string text)
    {
        UpdateFontInstance();
        return lumoTextGeometry.MeasureText(text, lumoTextGeometry.PrepareInput(data, fontInst, text));
    }

    public Bounds EstimatedBoundsForString(string text)
    {
        UpdateFontInstance();
        string wrapped = FormatText(text);
        lumoTextMeshFormat format = lumoTextGeometry.PrepareInput(data, fontInst, wrapped);
        Vector2 size = lumoTextGeometry.MeasureText(wrapped, format);
        float y0 = lumoTextGeometry.AnchorOffsetY(size.y, format);
        float x0 = lumoTextGeometry.AnchorOffsetX(size.x, format);
        float lineStep = (fontInst.lineHeight + data.lineSpacing) * data.textScale.y;
        return new Bounds(new Vector3(x0 + size.x * 0.5f, y0 + size.y * 0.5f + lineStep, 0f), new Vector3(size.x, -size.y, 0f));
    }

    public void MakePixelPerfect()
    {
        UpdateFontInstance();
        float size = 1f;
        lumoCamera kitCamera = lumoCamera.CameraForLayer(gameObject.layer);
        if (kitCamera == null)
        {
            Camera main = Camera.main;
            if (main != null)
                size = lumoPixelScale.HalfHeightSeenBy(main, transform.position.z) * fontInst.reciprocalOrthoSize;
        }
        else
        {
            if (fontInst.version < 1)
                Debug.LogError("lumoTextMesh: the font data is too old to be pixel perfect");
            size = kitCamera.WorldSizePerPixel(transform.position.z - kitCamera.transform.position.z) *
                   fontInst.reciprocalOrthoSize * fontInst.halfReferenceHeight;
        }
        Vector3 current = scale;
        scale = new Vector3(Mathf.Sign(current.x) * size, Mathf.Sign(current.y) * size, Mathf.Sign(current.z) * size);
    }
}
