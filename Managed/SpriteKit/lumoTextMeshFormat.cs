// What one text layout reads: the text mesh's data, the font instance and
// the text as formatted (wrapped).
public class lumoTextMeshFormat
{
    public lumoTextMeshData data;
    public lumoFontData font;
    public string formattedText = "";
}
