using System;
using ArdynEngine;

// Turns formatted text into quads, one per drawn character, laid out line by
// line with the font's metrics, kerning, spacing and scale, aligned to one of
// nine anchors (0 upper left … 8 lower right), coloured by inline style
// codes: "^^" a caret, "^c" RGBA and "^C" RRGGBBAA colours, "^g" and "^G"
// upper and lower colours, "^0"-"^9" the gradient. Main thread only.
public static class lumoTextGeometry
{
    static readonly lumoTextMeshFormat input = new lumoTextMeshFormat();
    public static Color32 upperColor = new Color32(255, 255, 255, 255);
    public static Color32 lowerColor = new Color32(255, 255, 255, 255);
    public static Color32 errorColor = new Color32(255, 0, 255, 255);
    // Channel 0 blue, 1 green, 2 red, 3 alpha.
    public static readonly Color32[] channelMasks = {
        new Color32(0, 0, 255, 0), new Color32(0, 255, 0, 0), new Color32(255, 0, 0, 0), new Color32(0, 0, 0, 255),
    };
    public static float gradientOffset;
    static int gradientCount = 1;
    static readonly Color32 kWhite = new Color32(255, 255, 255, 255);

    public static lumoTextMeshFormat PrepareInput(lumoTextMeshData data, lumoFontData font, string formattedText)
    {
        input.data = data;
        input.font = font;
        input.formattedText = formattedText;
        return input;
    }

    public static void QuadBufferSizes(lumoTextMeshFormat format, out int vertexCount, out int indexCount)
    {
        vertexCount = 4 * format.data.maxChars;
        indexCount = 6 * format.data.maxChars;
    }

    static float LineStep(lumoTextMeshFormat format)
    {
        return (format.font.lineHeight + format.data.lineSpacing) * format.data.textScale.y;
    }

    static float Advance(lumoTextMeshFormat format, lumoFontChar glyph, string text, int i)
    {
        lumoTextMeshData data = format.data;
        float advance = (glyph.advance + data.spacing) * data.textScale.x;
        if (data.kerning && i + 1 < text.Length)
            advance += format.font.KerningAmount(text[i], text[i + 1]) * data.textScale.x;
        return advance;
    }

    // (width, height) of the text; the height is negative.
    public static Vector2 MeasureText(string text, lumoTextMeshFormat format)
    {
        lumoTextMeshData data = format.data;
        float lineStep = LineStep(format);
        float x = 0f, y = 0f, widest = 0f;
        int drawn = 0;
        int resolved;
        for (int i = 0; i < text.Length && drawn < data.maxChars; ++i)
        {
            char c = text[i];
            if (c == '\n')
            {
                widest = Mathf.Max(x, widest);
                x = 0f;
                y -= lineStep;
                continue;
            }
            bool skipNext = false;
            if (data.inlineStyling && c == '^' && i + 1 < text.Length)
            {
                char next = text[i + 1];
                if (next == '^')
                    skipNext = true;
                else
                {
                    int length = StyleCodeLength(next);
                    if (length > 0)
                        i += length;
                    continue;
                }
            }
            lumoFontChar glyph = format.font.GetChar(c, out resolved);
            x += Advance(format, glyph, text, i);
            ++drawn;
            if (skipNext)
                ++i;
        }
        return new Vector2(Mathf.Max(x, widest), y - lineStep);
    }

    // The characters a style code takes after its caret, the letter
    // included; 0 for a caret that starts no code of that shape.
    public static int StyleCodeLength(char letter)
    {
        switch (letter)
        {
        case 'C': return 9;
        case 'G': return 17;
        case 'c': return 5;
        case 'g': return 9;
        default: return 0;
        }
    }

    public static float AnchorOffsetY(float height, lumoTextMeshFormat format)
    {
        float lineStep = LineStep(format);
        switch (format.data.anchor / 3)
        {
        case 0:
            return -lineStep;
        case 1:
            return Snap(-height / 2f - lineStep, format.font.texelSize.y * format.data.textScale.y, format);
        case 2:
            return -height - lineStep;
        default:
            return -lineStep;
        }
    }

    public static float AnchorOffsetX(float width, lumoTextMeshFormat format)
    {
        switch (format.data.anchor % 3)
        {
        case 1:
            return Snap(-width / 2f, format.font.texelSize.x * format.data.textScale.x, format);
        case 2:
            return -width;
        default:
            return 0f;
        }
    }

    // Centred text of a version 2 font lands on texels; a texel of no size
    // snaps nothing.
    static float Snap(float value, float texel, lumoTextMeshFormat format)
    {
        if (format.font.version < 2 || texel == 0f)
            return value;
        return Mathf.Floor(value / texel) * texel;
    }

    static int HexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // count hex digits from start into values; false when the text ends
    // first or a digit is not hex.
    static bool ReadDigits(string text, int start, int count, int[] values)
    {
        if (start + count > text.Length)
            return false;
        for (int k = 0; k < count; ++k)
        {
            values[k] = HexDigit(text[start + k]);
            if (values[k] < 0)
                return false;
        }
        return true;
    }

    static Color32 ShortColor(int[] d, int first)
    {
        return new Color32((byte)(17 * d[first]), (byte)(17 * d[first + 1]), (byte)(17 * d[first + 2]), (byte)(17 * d[first + 3]));
    }

    static Color32 LongColor(int[] d, int first)
    {
        return new Color32((byte)(d[first] * 16 + d[first + 1]), (byte)(d[first + 2] * 16 + d[first + 3]),
                           (byte)(d[first + 4] * 16 + d[first + 5]), (byte)(d[first + 6] * 16 + d[first + 7]));
    }

    // The style code whose caret is at caret: sets the colours or the
    // gradient; returns the characters it takes after the caret (its full
    // nominal length, even past the end of the text).
    public static int ApplyStyleCode(string text, int caret)
    {
        if (caret + 1 >= text.Length)
            return 0;
        char letter = text[caret + 1];
        if (letter >= '0' && letter <= '9')
        {
            gradientOffset = (letter - '0') / (float)Mathf.Max(1, gradientCount);
            return 1;
        }
        int length = StyleCodeLength(letter);
        if (length == 0)
            return 0;
        int[] digits = new int[16];
        if (!ReadDigits(text, caret + 2, length - 1, digits))
        {
            upperColor = errorColor;
            lowerColor = errorColor;
            return length;
        }
        switch (letter)
        {
        case 'c':
            upperColor = lowerColor = ShortColor(digits, 0);
            break;
        case 'C':
            upperColor = lowerColor = LongColor(digits, 0);
            break;
        case 'g':
            upperColor = ShortColor(digits, 0);
            lowerColor = ShortColor(digits, 4);
            break;
        case 'G':
            upperColor = LongColor(digits, 0);
            lowerColor = LongColor(digits, 8);
            break;
        }
        return length;
    }

    public static void ShiftLineX(Vector3[] positions, int offset, int firstQuad, int endQuad, float shift)
    {
        for (int v = offset + 4 * firstQuad; v < offset + 4 * endQuad; ++v)
            positions[v].x += shift;
    }

    // Writes the quads of the formatted text from quadOffset on, and clears
    // the rest up to maxChars; returns the number of quads drawn.
    public static int LayoutTextGeometry(Vector3[] positions, Vector2[] uvs, Vector2[] gradientUvs, Color32[] colors, lumoTextMeshFormat format,
                                         int quadOffset)
    {
        lumoTextMeshData data = format.data;
        lumoFontData font = format.font;
        string text = format.formattedText;
        int offset = 4 * quadOffset;
        upperColor = kWhite;
        lowerColor = kWhite;
        gradientCount = font.gradientCount;
        gradientOffset = data.gradientIndex / (float)Mathf.Max(1, font.gradientCount);

        Vector2 size = MeasureText(text, format);
        float lineStep = LineStep(format);
        float y0 = AnchorOffsetY(size.y, format);
        float sx = data.textScale.x, sy = data.textScale.y;
        float x = 0f, y = 0f;
        int quads = 0, lineStart = 0;
        for (int i = 0; i < text.Length && quads < data.maxChars; ++i)
        {
            int code;
            lumoFontChar glyph = font.GetChar(text[i], out code);
            // Carets and newlines keep their meaning in fonts without a
            // record for them.
            if (text[i] == '^' || text[i] == '\n')
                code = text[i];
            if (code == '\n')
            {
                if (lineStart != quads)
                    ShiftLineX(positions, offset, lineStart, quads, AnchorOffsetX(x, format));
                lineStart = quads;
                x = 0f;
                y -= lineStep;
                continue;
            }
            if (code == '^' && data.inlineStyling)
            {
                if (i + 1 < text.Length && text[i + 1] == '^')
                    ++i;
                else
                {
                    i += ApplyStyleCode(text, i);
                    continue;
                }
            }
            int v = offset + 4 * quads;
            positions[v + 0] = new Vector3(x + glyph.p0.x * sx, y0 + y + glyph.p0.y * sy, 0f);
            positions[v + 1] = new Vector3(x + glyph.p1.x * sx, y0 + y + glyph.p0.y * sy, 0f);
            positions[v + 2] = new Vector3(x + glyph.p0.x * sx, y0 + y + glyph.p1.y * sy, 0f);
            positions[v + 3] = new Vector3(x + glyph.p1.x * sx, y0 + y + glyph.p1.y * sy, 0f);
            Vector3 a = glyph.uv0, b = glyph.uv1;
            if (!glyph.flipped)
            {
                uvs[v + 0] = new Vector2(a.x, a.y);
                uvs[v + 1] = new Vector2(b.x, a.y);
                uvs[v + 2] = new Vector2(a.x, b.y);
                uvs[v + 3] = new Vector2(b.x, b.y);
            }
            else
            {
                uvs[v + 0] = new Vector2(b.x, b.y);
                uvs[v + 1] = new Vector2(b.x, a.y);
                uvs[v + 2] = new Vector2(a.x, b.y);
                uvs[v + 3] = new Vector2(a.x, a.y);
            }
            if (font.textureGradient)
            {
                Vector2 shift = new Vector2(gradientOffset, 0f);
                for (int k = 0; k < 4; ++k)
                    gradientUvs[v + k] = glyph.gradientUv[k] + shift;
            }
            QuadColors(colors, v, font.isPacked, channelMasks[glyph.channel]);
            x += Advance(format, glyph, text, i);
            ++quads;
        }
        if (lineStart != quads)
            ShiftLineX(positions, offset, lineStart, quads, AnchorOffsetX(x, format));

        Color32 none = new Color32(0, 0, 0, 0);
        for (int q = quads; q < data.maxChars; ++q)
        {
            int v = offset + 4 * q;
            for (int k = 0; k < 4; ++k)
            {
                positions[v + k] = new Vector3(0f, 0f, 0f);
                uvs[v + k] = new Vector2(0f, 0f);
                if (font.textureGradient)
                    gradientUvs[v + k] = new Vector2(0f, 0f);
            }
            QuadColors(colors, v, font.isPacked, none);
        }
        return quads;
    }

    // The upper colour on a quad's top two vertices and the lower one on
    // its bottom two; a packed font's quad is one colour throughout.
    static void QuadColors(Color32[] colors, int v, bool packed, Color32 packedColor)
    {
        if (packed)
        {
            colors[v + 0] = colors[v + 1] = colors[v + 2] = colors[v + 3] = packedColor;
            return;
        }
        colors[v + 0] = colors[v + 1] = upperColor;
        colors[v + 2] = colors[v + 3] = lowerColor;
    }

    public static void FillQuadIndices(int[] indices, int firstIndex, int firstVertex, lumoTextMeshFormat format)
    {
        for (int q = 0; q < format.data.maxChars; ++q)
        {
            int i = firstIndex + 6 * q;
            int v = firstVertex + 4 * q;
            indices[i + 0] = v + 0;
            indices[i + 1] = v + 1;
            indices[i + 2] = v + 3;
            indices[i + 3] = v + 2;
            indices[i + 4] = v + 0;
            indices[i + 5] = v + 3;
        }
    }
}
