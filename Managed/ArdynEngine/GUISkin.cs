using System;
using System.Collections;
using System.Collections.Generic;

namespace ArdynEngine
{
// A font, the twenty built-in styles the controls draw with, any number of
// custom styles and the cursor settings. Styles are found by name, ignoring
// letter case.
public sealed class GUISkin : ScriptableObject
{
    public delegate void SkinChangedDelegate();

    [SerializeField] Font m_Font;
    [SerializeField] GUIStyle m_box;
    [SerializeField] GUIStyle m_label;
    [SerializeField] GUIStyle m_textField;
    [SerializeField] GUIStyle m_textArea;
    [SerializeField] GUIStyle m_button;
    [SerializeField] GUIStyle m_toggle;
    [SerializeField] GUIStyle m_window;
    [SerializeField] GUIStyle m_horizontalSlider;
    [SerializeField] GUIStyle m_horizontalSliderThumb;
    [SerializeField] GUIStyle m_verticalSlider;
    [SerializeField] GUIStyle m_verticalSliderThumb;
    [SerializeField] GUIStyle m_horizontalScrollbar;
    [SerializeField] GUIStyle m_horizontalScrollbarThumb;
    [SerializeField] GUIStyle m_horizontalScrollbarLeftButton;
    [SerializeField] GUIStyle m_horizontalScrollbarRightButton;
    [SerializeField] GUIStyle m_verticalScrollbar;
    [SerializeField] GUIStyle m_verticalScrollbarThumb;
    [SerializeField] GUIStyle m_verticalScrollbarUpButton;
    [SerializeField] GUIStyle m_verticalScrollbarDownButton;
    [SerializeField] GUIStyle m_ScrollView;
    [SerializeField] internal GUIStyle[] m_CustomStyles = new GUIStyle[1];
    [SerializeField] GUISettings m_Settings = new GUISettings();

    Dictionary<string, GUIStyle> m_Styles;

    static GUIStyle s_Error;
    internal static GUISkin current;
    internal static SkinChangedDelegate m_SkinChanged;

    internal void OnEnable()
    {
        Apply();
    }

    public Font font
    {
        get { return m_Font; }
        set
        {
            m_Font = value;
            if (current == this)
                GUIStyle.SetDefaultFont(m_Font);
            Apply();
        }
    }

    public GUIStyle box { get { return m_box; } set { m_box = value; Apply(); } }
    public GUIStyle label { get { return m_label; } set { m_label = value; Apply(); } }
    public GUIStyle textField { get { return m_textField; } set { m_textField = value; Apply(); } }
    public GUIStyle textArea { get { return m_textArea; } set { m_textArea = value; Apply(); } }
    public GUIStyle button { get { return m_button; } set { m_button = value; Apply(); } }
    public GUIStyle toggle { get { return m_toggle; } set { m_toggle = value; Apply(); } }
    public GUIStyle window { get { return m_window; } set { m_window = value; Apply(); } }
    public GUIStyle horizontalSlider { get { return m_horizontalSlider; } set { m_horizontalSlider = value; Apply(); } }
    public GUIStyle horizontalSliderThumb { get { return m_horizontalSliderThumb; } set { m_horizontalSliderThumb = value; Apply(); } }
    public GUIStyle verticalSlider { get { return m_verticalSlider; } set { m_verticalSlider = value; Apply(); } }
    public GUIStyle verticalSliderThumb { get { return m_verticalSliderThumb; } set { m_verticalSliderThumb = value; Apply(); } }
    public GUIStyle horizontalScrollbar { get { return m_horizontalScrollbar; } set { m_horizontalScrollbar = value; Apply(); } }
    public GUIStyle horizontalScrollbarThumb { get { return m_horizontalScrollbarThumb; } set { m_horizontalScrollbarThumb = value; Apply(); } }
    public GUIStyle horizontalScrollbarLeftButton { get { return m_horizontalScrollbarLeftButton; } set { m_horizontalScrollbarLeftButton = value; Apply(); } }
    public GUIStyle horizontalScrollbarRightButton { get { return m_horizontalScrollbarRightButton; } set { m_horizontalScrollbarRightButton = value; Apply(); } }
    public GUIStyle verticalScrollbar { get { return m_verticalScrollbar; } set { m_verticalScrollbar = value; Apply(); } }
    public GUIStyle verticalScrollbarThumb { get { return m_verticalScrollbarThumb; } set { m_verticalScrollbarThumb = value; Apply(); } }
    public GUIStyle verticalScrollbarUpButton { get { return m_verticalScrollbarUpButton; } set { m_verticalScrollbarUpButton = value; Apply(); } }
    public GUIStyle verticalScrollbarDownButton { get { return m_verticalScrollbarDownButton; } set { m_verticalScrollbarDownButton = value; Apply(); } }
    public GUIStyle scrollView { get { return m_ScrollView; } set { m_ScrollView = value; Apply(); } }

    public GUIStyle[] customStyles { get { return m_CustomStyles; } set { m_CustomStyles = value; Apply(); } }

    public GUISettings settings { get { return m_Settings; } }

    // What every failed lookup returns: red text that stretches in height.
    internal static GUIStyle error
    {
        get
        {
            if (s_Error == null)
                s_Error = new GUIStyle();
            return s_Error;
        }
    }

    internal void Apply()
    {
        if (m_CustomStyles == null)
            Debug.Log("The skin's custom styles are null; only the built-in styles can be found.");
        BuildStyleCache();
    }

    void BuildStyleCache()
    {
        if (m_box == null) m_box = new GUIStyle();
        if (m_button == null) m_button = new GUIStyle();
        if (m_toggle == null) m_toggle = new GUIStyle();
        if (m_label == null) m_label = new GUIStyle();
        if (m_window == null) m_window = new GUIStyle();
        if (m_textField == null) m_textField = new GUIStyle();
        if (m_textArea == null) m_textArea = new GUIStyle();
        if (m_horizontalSlider == null) m_horizontalSlider = new GUIStyle();
        if (m_horizontalSliderThumb == null) m_horizontalSliderThumb = new GUIStyle();
        if (m_verticalSlider == null) m_verticalSlider = new GUIStyle();
        if (m_verticalSliderThumb == null) m_verticalSliderThumb = new GUIStyle();
        if (m_horizontalScrollbar == null) m_horizontalScrollbar = new GUIStyle();
        if (m_horizontalScrollbarThumb == null) m_horizontalScrollbarThumb = new GUIStyle();
        if (m_horizontalScrollbarLeftButton == null) m_horizontalScrollbarLeftButton = new GUIStyle();
        if (m_horizontalScrollbarRightButton == null) m_horizontalScrollbarRightButton = new GUIStyle();
        if (m_verticalScrollbar == null) m_verticalScrollbar = new GUIStyle();
        if (m_verticalScrollbarThumb == null) m_verticalScrollbarThumb = new GUIStyle();
        if (m_verticalScrollbarUpButton == null) m_verticalScrollbarUpButton = new GUIStyle();
        if (m_verticalScrollbarDownButton == null) m_verticalScrollbarDownButton = new GUIStyle();
        if (m_ScrollView == null) m_ScrollView = new GUIStyle();

        m_Styles = new Dictionary<string, GUIStyle>(StringComparer.OrdinalIgnoreCase);
        Enter("box", m_box);
        Enter("button", m_button);
        Enter("toggle", m_toggle);
        Enter("label", m_label);
        Enter("window", m_window);
        Enter("textfield", m_textField);
        Enter("textarea", m_textArea);
        Enter("horizontalslider", m_horizontalSlider);
        Enter("horizontalsliderthumb", m_horizontalSliderThumb);
        Enter("verticalslider", m_verticalSlider);
        Enter("verticalsliderthumb", m_verticalSliderThumb);
        Enter("horizontalscrollbar", m_horizontalScrollbar);
        Enter("horizontalscrollbarthumb", m_horizontalScrollbarThumb);
        Enter("horizontalscrollbarleftbutton", m_horizontalScrollbarLeftButton);
        Enter("horizontalscrollbarrightbutton", m_horizontalScrollbarRightButton);
        Enter("verticalscrollbar", m_verticalScrollbar);
        Enter("verticalscrollbarthumb", m_verticalScrollbarThumb);
        Enter("verticalscrollbarupbutton", m_verticalScrollbarUpButton);
        Enter("verticalscrollbardownbutton", m_verticalScrollbarDownButton);
        Enter("scrollview", m_ScrollView);

        // A custom style named like an earlier entry replaces it.
        if (m_CustomStyles != null)
            foreach (GUIStyle style in m_CustomStyles)
                if (style != null)
                    m_Styles[style.name] = style;

        error.stretchHeight = true;
        error.normal.textColor = new Color(1f, 0f, 0f, 1f);
    }

    void Enter(string name, GUIStyle style)
    {
        style.name = name;
        m_Styles[name] = style;
    }

    // The style under the name, or null.
    public GUIStyle FindStyle(string styleName)
    {
        if (this == null)
        {
            Debug.LogError("GUISkin is NULL");
            return null;
        }
        if (m_Styles == null)
            BuildStyleCache();
        GUIStyle style;
        return m_Styles.TryGetValue(styleName, out style) ? style : null;
    }

    // The style under the name; a missing one is reported and stands in as
    // the error style.
    public GUIStyle GetStyle(string styleName)
    {
        GUIStyle style = FindStyle(styleName);
        if (style != null)
            return style;
        Event e = Event.current;
        Debug.LogWarning("Unable to find style '" + styleName + "' in skin '" + name + "' " +
                         (e != null ? e.type.ToString() : "no event"));
        return error;
    }

    // Makes this the skin the GUI draws with.
    internal void MakeCurrent()
    {
        current = this;
        GUIStyle.SetDefaultFont(font);
        if (m_SkinChanged != null)
            m_SkinChanged();
    }

    public IEnumerator GetEnumerator()
    {
        if (m_Styles == null)
            BuildStyleCache();
        return m_Styles.Values.GetEnumerator();
    }
}
}
