namespace ArdynEngine
{
// What a GUI element shows: a text, an image and a tooltip; none shows nothing.
public class GUIContent
{
    string m_Text = string.Empty;
    Texture m_Image;
    string m_Tooltip = string.Empty;

    public static readonly GUIContent none = new GUIContent(string.Empty);

    public GUIContent()
    {
    }

    public GUIContent(string text)
    {
        m_Text = text;
    }

    public GUIContent(Texture image)
    {
        m_Image = image;
    }

    public GUIContent(string text, Texture image, string tooltip)
    {
        m_Text = text;
        m_Image = image;
        m_Tooltip = tooltip;
    }

    public string text { get { return m_Text; } set { m_Text = value; } }
    public Texture image { get { return m_Image; } set { m_Image = value; } }
    public string tooltip { get { return m_Tooltip; } set { m_Tooltip = value; } }
}
}
