using System;
using System.Collections.Generic;
using ArdynEngine;

// The atlas description text read by CreateFromAtlasText: a header with the
// texture size ("w", "h"; ended by "~"), then one block per sprite ("n"
// name, "s" region, "o" trim rectangle, "r" rotation; closed by "~"), in
// texture pixels with y growing downward. Malformed text fails with the
// runtime's format or index-out-of-range error and nothing else.
public static partial class lumoRuntimeSpriteCollection
{
    public static void ParseAtlasText(string atlasText, out Vector2 textureDimensions, out string[] names, out Rect[] regions,
                                      out Rect[] trimRects, out Vector2[] anchors, out bool[] rotated)
    {
        List<string> nameList = new List<string>();
        List<Rect> regionList = new List<Rect>();
        List<Rect> trimList = new List<Rect>();
        List<Vector2> anchorList = new List<Vector2>();
        List<bool> rotatedList = new List<bool>();
        int width = 0, height = 0;
        bool inHeader = true;
        string name = "";
        Rect region = new Rect();
        Rect trim = new Rect();
        bool hasTrim = false, isRotated = false;

        string[] lines = atlasText.Split('\n');
        foreach (string rawLine in lines)
        {
            string line = rawLine.TrimEnd('\r');
            if (line.Length == 0)
                continue;
            char kind = line[0];
            if (inHeader)
            {
                if (kind == 'w')
                    width = ParseInt(Fields(line)[1]);
                else if (kind == 'h')
                    height = ParseInt(Fields(line)[1]);
                else if (kind == '~')
                    inHeader = false;
                continue;
            }
            switch (kind)
            {
            case 'n':
                name = line.Length > 2 ? line.Substring(2) : "";
                break;
            case 's':
                region = ParseRect(Fields(line));
                break;
            case 'o':
                trim = ParseRect(Fields(line));
                hasTrim = true;
                break;
            case 'r':
                isRotated = ParseInt(Fields(line)[1]) == 1;
                break;
            case '~':
                if (!hasTrim)
                    trim = isRotated ? new Rect(0f, 0f, region.height, region.width) : new Rect(0f, 0f, region.width, region.height);
                nameList.Add(name);
                regionList.Add(region);
                trimList.Add(trim);
                rotatedList.Add(isRotated);
                anchorList.Add(new Vector2((int)trim.width / 2, (int)trim.height / 2));
                name = "";
                hasTrim = false;
                isRotated = false;
                break;
            }
        }
        textureDimensions = new Vector2(width, height);
        names = nameList.ToArray();
        regions = regionList.ToArray();
        trimRects = trimList.ToArray();
        anchors = anchorList.ToArray();
        rotated = rotatedList.ToArray();
    }

    static string[] Fields(string line)
    {
        return line.Split((char[])null, StringSplitOptions.RemoveEmptyEntries);
    }

    static Rect ParseRect(string[] fields)
    {
        return new Rect(ParseInt(fields[1]), ParseInt(fields[2]), ParseInt(fields[3]), ParseInt(fields[4]));
    }

    // A number too large for an int is as malformed as one that is no number.
    static int ParseInt(string text)
    {
        try
        {
            return int.Parse(text, System.Globalization.CultureInfo.InvariantCulture);
        }
        catch (OverflowException)
        {
            throw new FormatException("the number " + text + " does not fit an int");
        }
    }
}
