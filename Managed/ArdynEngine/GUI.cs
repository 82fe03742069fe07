using System;
using System.Collections;
using System.Runtime.CompilerServices;

namespace ArdynEngine
{
// How GUI.DrawTexture fits a texture into its rectangle.
public enum ScaleMode
{
    StretchToFill = 0,
    ScaleAndCrop = 1,
    ScaleToFit = 2,
}

// The immediate-mode controls a script draws in its GUI callback: each call
// draws and handles the current event and returns the control's new value.
public class GUI
{
    public delegate void WindowFunction(int id);

    static float s_ScrollStepSize = 10f;
    static int s_ScrollControlId;
    static int s_HotTextField = -1;
    static GUISkin s_Skin;
    static Rect s_ToolTipRect;
    static readonly int s_BoxHash = "Box".GetHashCode();
    static readonly int s_RepeatButtonHash = "repeatButton".GetHashCode();
    static readonly int s_ToggleHash = "Toggle".GetHashCode();
    static readonly int s_ButtonGridHash = "ButtonGrid".GetHashCode();
    static readonly int s_SliderHash = "Slider".GetHashCode();
    static readonly int s_BeginGroupHash = "BeginGroup".GetHashCode();
    static readonly int s_ScrollviewHash = "scrollView".GetHashCode();
    internal static readonly Stack s_ScrollViewStates = new Stack();

    // The running page scroll of the scroll bars: when it steps next and on
    // which side of the thumb it started (-1, 0 none, 1).
    internal static DateTime nextScrollStepTime = DateTime.Now;
    internal static int scrollTroughSide;

    public GUI()
    {
    }

    internal static float scrollStepSize { get { return s_ScrollStepSize; } set { s_ScrollStepSize = value; } }
    internal static int scrollControlId { get { return s_ScrollControlId; } set { s_ScrollControlId = value; } }
    internal static int hotTextField { get { return s_HotTextField; } set { s_HotTextField = value; } }
    internal static int sliderHash { get { return s_SliderHash; } }
    internal static int beginGroupHash { get { return s_BeginGroupHash; } }
    internal static int scrollviewHash { get { return s_ScrollviewHash; } }
    internal static int repeatButtonHash { get { return s_RepeatButtonHash; } }

    // The skin the controls draw with; only inside a GUI pass. A null or
    // destroyed skin selects the default one.
    public static GUISkin skin
    {
        get
        {
            GUIUtility.CheckOnGUI();
            if (s_Skin == null)
                DoSetSkin(null);
            return s_Skin;
        }
        set
        {
            GUIUtility.CheckOnGUI();
            DoSetSkin(value);
        }
    }

    internal static void DoSetSkin(GUISkin newSkin)
    {
        if (newSkin == null)
            newSkin = GUIUtility.GetDefaultSkin();
        s_Skin = newSkin;
        newSkin.MakeCurrent();
    }

    // The start of a GUI pass selects the default skin again.
    internal static void ResetSkin()
    {
        s_Skin = null;
    }

    public static Color color
    {
        get { Color value; INTERNAL_get_color(out value); return value; }
        set { INTERNAL_set_color(ref value); }
    }

    public static Color backgroundColor
    {
        get { Color value; INTERNAL_get_backgroundColor(out value); return value; }
        set { INTERNAL_set_backgroundColor(ref value); }
    }

    public static Color contentColor
    {
        get { Color value; INTERNAL_get_contentColor(out value); return value; }
        set { INTERNAL_set_contentColor(ref value); }
    }

    // Set by a control whose value changed during the event.
    public static extern bool changed { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

    // Whether controls answer the mouse and keys; a disabled GUI's key and
    // mouse events read Ignore.
    public static extern bool enabled { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

    public static extern int depth { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

    // Never null.
    public static string tooltip
    {
        get
        {
            string text = Internal_GetTooltip();
            return text != null ? text : "";
        }
        set { Internal_SetTooltip(value); }
    }

    internal static string mouseTooltip { get { return Internal_GetMouseTooltip(); } }

    internal static Rect tooltipRect { get { return s_ToolTipRect; } set { s_ToolTipRect = value; } }

    internal static extern Material blendMaterial { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    internal static extern Material blitMaterial { [MethodImpl(MethodImplOptions.InternalCall)] get; }

    public static Matrix4x4 matrix
    {
        get { return GUIClip.GetMatrix(); }
        set { GUIClip.SetMatrix(value); }
    }

    internal static extern bool usePageScrollbars { [MethodImpl(MethodImplOptions.InternalCall)] get; }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void SetNextControlName(string name);
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern string GetNameOfFocusedControl();
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void FocusControl(string name);
    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void InitializeGUIClipTexture();
    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void InternalRepaintEditorWindow();

    public static void Label(Rect position, string text) { Label(position, GUIContent.Temp(text), skin.label); }
    public static void Label(Rect position, Texture image) { Label(position, GUIContent.Temp(image), skin.label); }
    public static void Label(Rect position, GUIContent content) { Label(position, content, skin.label); }
    public static void Label(Rect position, string text, GUIStyle style) { Label(position, GUIContent.Temp(text), style); }
    public static void Label(Rect position, Texture image, GUIStyle style) { Label(position, GUIContent.Temp(image), style); }

    public static void Label(Rect position, GUIContent content, GUIStyle style)
    {
        DoLabel(position, content, style.m_Ptr);
    }

    static void DoLabel(Rect position, GUIContent content, IntPtr style)
    {
        INTERNAL_CALL_DoLabel(ref position, content, style);
    }

    public static void Box(Rect position, string text) { Box(position, GUIContent.Temp(text), skin.box); }
    public static void Box(Rect position, Texture image) { Box(position, GUIContent.Temp(image), skin.box); }
    public static void Box(Rect position, GUIContent content) { Box(position, content, skin.box); }
    public static void Box(Rect position, string text, GUIStyle style) { Box(position, GUIContent.Temp(text), style); }
    public static void Box(Rect position, Texture image, GUIStyle style) { Box(position, GUIContent.Temp(image), style); }

    public static void Box(Rect position, GUIContent content, GUIStyle style)
    {
        GUIUtility.CheckOnGUI();
        int id = GUIUtility.GetControlID(s_BoxHash, FocusType.Passive);
        if (Event.current.type == EventType.Repaint)
            style.Draw(position, content, id);
    }

    public static bool Button(Rect position, string text) { return Button(position, GUIContent.Temp(text), skin.button); }
    public static bool Button(Rect position, Texture image) { return Button(position, GUIContent.Temp(image), skin.button); }
    public static bool Button(Rect position, GUIContent content) { return Button(position, content, skin.button); }
    public static bool Button(Rect position, string text, GUIStyle style) { return Button(position, GUIContent.Temp(text), style); }
    public static bool Button(Rect position, Texture image, GUIStyle style) { return Button(position, GUIContent.Temp(image), style); }

    public static bool Button(Rect position, GUIContent content, GUIStyle style)
    {
        return DoButton(position, content, style.m_Ptr);
    }

    static bool DoButton(Rect position, GUIContent content, IntPtr style)
    {
        return INTERNAL_CALL_DoButton(ref position, content, style);
    }

    public static bool RepeatButton(Rect position, string text) { return DoRepeatButton(position, GUIContent.Temp(text), skin.button, FocusType.Native); }
    public static bool RepeatButton(Rect position, Texture image) { return DoRepeatButton(position, GUIContent.Temp(image), skin.button, FocusType.Native); }
    public static bool RepeatButton(Rect position, GUIContent content) { return DoRepeatButton(position, content, skin.button, FocusType.Native); }
    public static bool RepeatButton(Rect position, string text, GUIStyle style) { return DoRepeatButton(position, GUIContent.Temp(text), style, FocusType.Native); }
    public static bool RepeatButton(Rect position, Texture image, GUIStyle style) { return DoRepeatButton(position, GUIContent.Temp(image), style, FocusType.Native); }
    public static bool RepeatButton(Rect position, GUIContent content, GUIStyle style) { return DoRepeatButton(position, content, style, FocusType.Native); }

    // True in every repaint while held over itself, and once more on the
    // release over it.
    internal static bool DoRepeatButton(Rect position, GUIContent content, GUIStyle style, FocusType focusType)
    {
        GUIUtility.CheckOnGUI();
        int id = GUIUtility.GetControlID(s_RepeatButtonHash, focusType, position);
        Event e = Event.current;
        switch (e.GetTypeForControl(id))
        {
        case EventType.MouseDown:
            if (position.Contains(e.mousePosition))
            {
                GUIUtility.hotControl = id;
                e.Use();
            }
            return false;
        case EventType.MouseUp:
            if (GUIUtility.hotControl != id)
                return false;
            GUIUtility.hotControl = 0;
            e.Use();
            return position.Contains(e.mousePosition);
        case EventType.Repaint:
            style.Draw(position, content, id);
            return id == GUIUtility.hotControl && position.Contains(e.mousePosition);
        default:
            return false;
        }
    }

    public static bool Toggle(Rect position, bool value, string text) { return Toggle(position, value, GUIContent.Temp(text), skin.toggle); }
    public static bool Toggle(Rect position, bool value, Texture image) { return Toggle(position, value, GUIContent.Temp(image), skin.toggle); }
    public static bool Toggle(Rect position, bool value, GUIContent content) { return Toggle(position, value, content, skin.toggle); }
    public static bool Toggle(Rect position, bool value, string text, GUIStyle style) { return Toggle(position, value, GUIContent.Temp(text), style); }
    public static bool Toggle(Rect position, bool value, Texture image, GUIStyle style) { return Toggle(position, value, GUIContent.Temp(image), style); }

    public static bool Toggle(Rect position, bool value, GUIContent content, GUIStyle style)
    {
        return DoToggle(position, GUIUtility.GetControlID(s_ToggleHash, FocusType.Native, position), value, content, style.m_Ptr);
    }

    public static bool Toggle(Rect position, int id, bool value, GUIContent content, GUIStyle style)
    {
        return DoToggle(position, id, value, content, style.m_Ptr);
    }

    static bool DoToggle(Rect position, int id, bool value, GUIContent content, IntPtr style)
    {
        return INTERNAL_CALL_DoToggle(ref position, id, value, content, style);
    }

    public static int Toolbar(Rect position, int selected, string[] texts) { return Toolbar(position, selected, GUIContent.Temp(texts), skin.button); }
    public static int Toolbar(Rect position, int selected, Texture[] images) { return Toolbar(position, selected, GUIContent.Temp(images), skin.button); }
    public static int Toolbar(Rect position, int selected, GUIContent[] contents) { return Toolbar(position, selected, contents, skin.button); }
    public static int Toolbar(Rect position, int selected, string[] texts, GUIStyle style) { return Toolbar(position, selected, GUIContent.Temp(texts), style); }
    public static int Toolbar(Rect position, int selected, Texture[] images, GUIStyle style) { return Toolbar(position, selected, GUIContent.Temp(images), style); }

    public static int Toolbar(Rect position, int selected, GUIContent[] contents, GUIStyle style)
    {
        GUIStyle first, middle, last;
        FindEdgeStyles(ref style, out first, out middle, out last);
        return DoButtonGrid(position, selected, contents, contents.Length, style, first, middle, last);
    }

    public static int SelectionGrid(Rect position, int selected, string[] texts, int xCount) { return SelectionGrid(position, selected, GUIContent.Temp(texts), xCount, null); }
    public static int SelectionGrid(Rect position, int selected, Texture[] images, int xCount) { return SelectionGrid(position, selected, GUIContent.Temp(images), xCount, null); }
    public static int SelectionGrid(Rect position, int selected, GUIContent[] content, int xCount) { return SelectionGrid(position, selected, content, xCount, null); }
    public static int SelectionGrid(Rect position, int selected, string[] texts, int xCount, GUIStyle style) { return SelectionGrid(position, selected, GUIContent.Temp(texts), xCount, style); }
    public static int SelectionGrid(Rect position, int selected, Texture[] images, int xCount, GUIStyle style) { return SelectionGrid(position, selected, GUIContent.Temp(images), xCount, style); }

    public static int SelectionGrid(Rect position, int selected, GUIContent[] contents, int xCount, GUIStyle style)
    {
        if (style == null)
            style = skin.button;
        return DoButtonGrid(position, selected, contents, xCount, style, style, style, style);
    }

    // The styles of a toolbar's first, middle and last buttons: the skin's
    // styles named after the style with "mid", "left" and "right", else the
    // style (first and last fall back to the middle one).
    internal static void FindEdgeStyles(ref GUIStyle style, out GUIStyle firstStyle, out GUIStyle midStyle, out GUIStyle lastStyle)
    {
        if (style == null)
            style = skin.button;
        string name = style.name;
        midStyle = skin.FindStyle(name + "mid");
        if (midStyle == null)
            midStyle = style;
        firstStyle = skin.FindStyle(name + "left");
        if (firstStyle == null)
            firstStyle = midStyle;
        lastStyle = skin.FindStyle(name + "right");
        if (lastStyle == null)
            lastStyle = midStyle;
    }

    internal static int GridHorizontalSpacing(int xCount, GUIStyle firstStyle, GUIStyle midStyle, GUIStyle lastStyle)
    {
        if (xCount < 2)
            return 0;
        if (xCount == 2)
            return Math.Max(firstStyle.margin.right, lastStyle.margin.left);
        int middle = Math.Max(midStyle.margin.left, midStyle.margin.right);
        return Math.Max(firstStyle.margin.right, midStyle.margin.left) + Math.Max(midStyle.margin.right, lastStyle.margin.left) +
               middle * (xCount - 3);
    }

    static int DoButtonGrid(Rect position, int selected, GUIContent[] contents, int xCount, GUIStyle style,
                            GUIStyle firstStyle, GUIStyle midStyle, GUIStyle lastStyle)
    {
        GUIUtility.CheckOnGUI();
        int count = contents.Length;
        if (count == 0)
            return selected;
        if (xCount <= 0)
        {
            Debug.LogWarning("You are trying to create a SelectionGrid with zero or less elements to be displayed in the horizontal direction. Set xCount to a positive value.");
            return selected;
        }
        int id = GUIUtility.GetControlID(s_ButtonGridHash, FocusType.Native, position);
        int rows = count / xCount;
        if (count % xCount != 0)
            ++rows;
        float spacing = GridHorizontalSpacing(xCount, firstStyle, midStyle, lastStyle);
        float verticalSpacing = Math.Max(style.margin.top, style.margin.bottom) * (rows - 1);
        float width = (position.width - spacing) / xCount;
        float height = (position.height - verticalSpacing) / rows;
        if (style.fixedWidth != 0f)
            width = style.fixedWidth;
        if (style.fixedHeight != 0f)
            height = style.fixedHeight;
        Event e = Event.current;
        switch (e.GetTypeForControl(id))
        {
        case EventType.MouseDown:
            if (position.Contains(e.mousePosition))
            {
                Rect[] cells = CalcButtonRects(position, count, xCount, width, height, style, firstStyle, midStyle, lastStyle, false);
                if (ButtonIndexAt(cells, e.mousePosition, true) != -1)
                {
                    GUIUtility.hotControl = id;
                    e.Use();
                }
            }
            break;
        case EventType.MouseDrag:
            if (GUIUtility.hotControl == id)
                e.Use();
            break;
        case EventType.MouseUp:
            if (GUIUtility.hotControl == id)
            {
                GUIUtility.hotControl = 0;
                e.Use();
                Rect[] cells = CalcButtonRects(position, count, xCount, width, height, style, firstStyle, midStyle, lastStyle, false);
                changed = true;
                return ButtonIndexAt(cells, e.mousePosition, true);
            }
            break;
        case EventType.Repaint:
            RepaintButtonGrid(position, selected, contents, xCount, id, width, height, style, firstStyle, midStyle, lastStyle);
            break;
        }
        return selected;
    }

    static void RepaintButtonGrid(Rect position, int selected, GUIContent[] contents, int xCount, int id, float width,
                                  float height, GUIStyle style, GUIStyle firstStyle, GUIStyle midStyle, GUIStyle lastStyle)
    {
        int count = contents.Length;
        Event e = Event.current;
        GUIClip.Push(position, Vector2.Zero, Vector2.Zero, false);
        try
        {
            Rect local = new Rect(0f, 0f, position.width, position.height);
            Rect[] cells = CalcButtonRects(local, count, xCount, width, height, style, firstStyle, midStyle, lastStyle, false);
            bool hot = GUIUtility.hotControl == id;
            int hover = ButtonIndexAt(cells, e.mousePosition, hot);
            if (local.Contains(e.mousePosition))
                GUIUtility.mouseUsed = true;
            for (int i = 0; i < count; ++i)
            {
                if (i == selected)
                    continue;
                GUIStyle cellStyle = CellStyle(i, count, style, firstStyle, midStyle, lastStyle);
                bool isHover = i == hover && (enabled || hot) && (hot || GUIUtility.hotControl == 0);
                cellStyle.Draw(cells[i], contents[i], isHover, hot && enabled, false, false);
            }
            if (selected >= 0 && selected < count)
            {
                GUIStyle cellStyle = CellStyle(selected, count, style, firstStyle, midStyle, lastStyle);
                bool isHover = selected == hover && (enabled || hot) && (hot || GUIUtility.hotControl == 0);
                cellStyle.Draw(cells[selected], contents[selected], isHover, hot, true, false);
            }
            if (hover >= 0)
                tooltip = contents[hover].tooltip;
        }
        finally
        {
            GUIClip.Pop();
        }
    }

    static GUIStyle CellStyle(int i, int count, GUIStyle style, GUIStyle firstStyle, GUIStyle midStyle, GUIStyle lastStyle)
    {
        if (count == 1)
            return style;
        if (i == 0)
            return firstStyle;
        if (i == count - 1)
            return lastStyle;
        return midStyle;
    }

    // Whole-pixel columns: x and width rounded (halves to even), y and
    // height as computed.
    static Rect[] CalcButtonRects(Rect position, int count, int xCount, float width, float height, GUIStyle style,
                                  GUIStyle firstStyle, GUIStyle midStyle, GUIStyle lastStyle, bool addBorders)
    {
        float x = position.x;
        float y = position.y;
        int column = 0;
        GUIStyle current = count > 1 ? firstStyle : style;
        Rect[] cells = new Rect[count];
        for (int i = 0; i < count; ++i)
        {
            Rect cell = new Rect(x, y, width, height);
            if (addBorders)
                cell = current.margin.Add(cell);
            float left = (float)Math.Round(cell.x);
            cell.width = (float)Math.Round(cell.x + cell.width) - left;
            cell.x = left;
            cells[i] = cell;
            GUIStyle next = i == count - 2 ? lastStyle : midStyle;
            x += width + Math.Max(current.margin.right, next.margin.left);
            ++column;
            if (column >= xCount)
            {
                column = 0;
                y += height + Math.Max(style.margin.top, style.margin.bottom);
                x = position.x;
            }
        }
        return cells;
    }

    static int ButtonIndexAt(Rect[] cells, Vector2 point, bool allowNearest)
    {
        for (int i = 0; i < cells.Length; ++i)
        {
            Rect r = cells[i];
            if (point.x >= r.x && point.x < r.x + r.width && point.y >= r.y && point.y < r.y + r.height)
                return i;
        }
        if (!allowNearest)
            return -1;
        int best = -1;
        float bestDistance = 10000000f;
        for (int i = 0; i < cells.Length; ++i)
        {
            Rect r = cells[i];
            Vector2 closest = new Vector2(Mathf.Clamp(point.x, r.x, r.x + r.width), Mathf.Clamp(point.y, r.y, r.y + r.height));
            float dx = point.x - closest.x;
            float dy = point.y - closest.y;
            float distance = dx * dx + dy * dy;
            if (distance < bestDistance)
            {
                best = i;
                bestDistance = distance;
            }
        }
        return best;
    }

    public static void DrawTexture(Rect position, Texture image) { DrawTexture(position, image, ScaleMode.StretchToFill, true, 0f); }
    public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode) { DrawTexture(position, image, scaleMode, true, 0f); }
    public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode, bool alphaBlend) { DrawTexture(position, image, scaleMode, alphaBlend, 0f); }

    public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode, bool alphaBlend, float imageAspect)
    {
        if (Event.current.type != EventType.Repaint)
            return;
        if (image == null)
        {
            Debug.LogWarning("null texture passed to GUI.DrawTexture");
            return;
        }
        if (imageAspect == 0f)
            imageAspect = (float)image.width / image.height;
        InternalDrawTextureArguments arguments = new InternalDrawTextureArguments();
        arguments.texture = image;
        arguments.color = color;
        arguments.mat = alphaBlend ? blendMaterial : blitMaterial;
        Rect screen = position;
        Rect source = new Rect(0f, 0f, 1f, 1f);
        if (!CalculateScaledTextureRects(position, scaleMode, imageAspect, ref screen, ref source))
            return;
        arguments.screenRect = screen;
        arguments.sourceRect = source;
        Graphics.DrawTexture(ref arguments);
    }

    internal static bool CalculateScaledTextureRects(Rect position, ScaleMode scaleMode, float imageAspect,
                                                     ref Rect outScreenRect, ref Rect outSourceRect)
    {
        float destAspect = position.width / position.height;
        switch (scaleMode)
        {
        case ScaleMode.StretchToFill:
            outScreenRect = position;
            outSourceRect = new Rect(0f, 0f, 1f, 1f);
            return true;
        case ScaleMode.ScaleAndCrop:
            outScreenRect = position;
            if (destAspect > imageAspect)
            {
                float f = imageAspect / destAspect;
                outSourceRect = new Rect(0f, (1f - f) * 0.5f, 1f, f);
            }
            else
            {
                float f = destAspect / imageAspect;
                outSourceRect = new Rect(0.5f - f * 0.5f, 0f, f, 1f);
            }
            return true;
        case ScaleMode.ScaleToFit:
            outSourceRect = new Rect(0f, 0f, 1f, 1f);
            if (destAspect > imageAspect)
            {
                float f = imageAspect / destAspect;
                outScreenRect = new Rect(position.x + position.width * (1f - f) * 0.5f, position.y, f * position.width, position.height);
            }
            else
            {
                float f = destAspect / imageAspect;
                outScreenRect = new Rect(position.x, position.y + position.height * (1f - f) * 0.5f, position.width, f * position.height);
            }
            return true;
        default:
            return false;
        }
    }

    public static void DrawTextureWithTexCoords(Rect position, Texture image, Rect texCoords) { DrawTextureWithTexCoords(position, image, texCoords, true); }

    public static void DrawTextureWithTexCoords(Rect position, Texture image, Rect texCoords, bool alphaBlend)
    {
        if (Event.current.type != EventType.Repaint)
            return;
        InternalDrawTextureArguments arguments = new InternalDrawTextureArguments();
        arguments.texture = image;
        arguments.color = color;
        arguments.mat = alphaBlend ? blendMaterial : blitMaterial;
        arguments.screenRect = position;
        arguments.sourceRect = texCoords;
        Graphics.DrawTexture(ref arguments);
    }

    public static string TextField(Rect position, string text) { return TextFieldOf(position, text, -1, skin.textField, false); }
    public static string TextField(Rect position, string text, int maxLength) { return TextFieldOf(position, text, maxLength, skin.textField, false); }
    public static string TextField(Rect position, string text, GUIStyle style) { return TextFieldOf(position, text, -1, style, false); }
    public static string TextField(Rect position, string text, int maxLength, GUIStyle style) { return TextFieldOf(position, text, maxLength, style, true); }

    public static string TextField(Rect position, GUIContent content, int maxLength, GUIStyle style)
    {
        GUIContent shared = GUIContent.Temp(content.text, content.image);
        DoTextField(position, GUIUtility.GetControlID(FocusType.Keyboard, position), shared, false, maxLength, style, null, '\0');
        return shared.text;
    }

    public static string TextArea(Rect position, string text) { return TextFieldOf(position, text, -1, skin.textArea, true); }
    public static string TextArea(Rect position, string text, int maxLength) { return TextFieldOf(position, text, maxLength, skin.textArea, true); }
    public static string TextArea(Rect position, string text, GUIStyle style) { return TextFieldOf(position, text, -1, style, true); }
    public static string TextArea(Rect position, string text, int maxLength, GUIStyle style) { return TextFieldOf(position, text, maxLength, style, false); }

    static string TextFieldOf(Rect position, string text, int maxLength, GUIStyle style, bool multiline)
    {
        GUIContent shared = GUIContent.Temp(text);
        DoTextField(position, GUIUtility.GetControlID(FocusType.Keyboard, position), shared, multiline, maxLength, style, null, '\0');
        return shared.text;
    }

    public static string PasswordField(Rect position, string password, char maskChar) { return PasswordField(position, password, maskChar, -1, skin.textField); }
    public static string PasswordField(Rect position, string password, char maskChar, int maxLength) { return PasswordField(position, password, maskChar, maxLength, skin.textField); }
    public static string PasswordField(Rect position, string password, char maskChar, GUIStyle style) { return PasswordField(position, password, maskChar, -1, style); }

    // The new password only when the field changed it in this call; a
    // changed flag set before stays set.
    public static string PasswordField(Rect position, string password, char maskChar, int maxLength, GUIStyle style)
    {
        GUIContent shared = GUIContent.Temp(MaskedPasswordText(password, maskChar));
        bool wasChanged = changed;
        changed = false;
        DoTextField(position, GUIUtility.GetControlID(FocusType.Keyboard), shared, false, maxLength, style, password, maskChar);
        string result = changed ? shared.text : password;
        changed = changed || wasChanged;
        return result;
    }

    // What a password field shows: the mask per character when drawing and
    // on a press, the password itself otherwise.
    internal static string MaskedPasswordText(string password, char maskChar)
    {
        EventType type = Event.current.type;
        if (type == EventType.Repaint || type == EventType.MouseDown)
            return "".PadRight(password.Length, maskChar);
        return password;
    }

    // On this touch platform a press opens the on-screen keyboard, and while
    // it is up the field shows and returns its text.
    internal static void DoTextField(Rect position, int id, GUIContent content, bool multiline, int maxLength, GUIStyle style,
                                     string secureText, char maskChar)
    {
        if (maxLength >= 0 && content.text.Length > maxLength)
            content.text = content.text.Substring(0, maxLength);
        GUIUtility.CheckOnGUI();
        TextEditor editor = (TextEditor)GUIUtility.GetStateObject(typeof(TextEditor), id);
        editor.content.text = content.text;
        editor.SaveBackup();
        editor.position = position;
        editor.style = style;
        editor.multiline = multiline;
        editor.controlID = id;
        editor.ClampPos();
        Event e = Event.current;
        switch (e.type)
        {
        case EventType.MouseDown:
            if (position.Contains(e.mousePosition))
            {
                GUIUtility.hotControl = id;
                if (s_HotTextField != -1 && s_HotTextField != id)
                {
                    TextEditor previous = (TextEditor)GUIUtility.GetStateObject(typeof(TextEditor), s_HotTextField);
                    previous.keyboardOnScreen = null;
                }
                s_HotTextField = id;
                if (GUIUtility.keyboardControl != id)
                    GUIUtility.keyboardControl = id;
                editor.keyboardOnScreen = TouchScreenKeyboard.Open(secureText != null ? secureText : content.text,
                                                                   TouchScreenKeyboardType.Default, true, multiline,
                                                                   secureText != null);
                e.Use();
            }
            break;
        case EventType.Repaint:
            if (editor.keyboardOnScreen != null)
            {
                content.text = editor.keyboardOnScreen.text;
                if (maxLength >= 0 && content.text.Length > maxLength)
                    content.text = content.text.Substring(0, maxLength);
                if (editor.keyboardOnScreen.done)
                {
                    editor.keyboardOnScreen = null;
                    changed = true;
                }
            }
            string shown = content.text;
            if (secureText != null)
                content.text = MaskedPasswordText(shown, maskChar);
            style.Draw(position, content, id, false);
            content.text = shown;
            break;
        }
    }

    public static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue)
    {
        return HorizontalSlider(position, value, leftValue, rightValue, skin.horizontalSlider, skin.horizontalSliderThumb);
    }

    public static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue, GUIStyle slider, GUIStyle thumb)
    {
        return Slider(position, value, 0f, leftValue, rightValue, slider, thumb, true,
                      GUIUtility.GetControlID(s_SliderHash, FocusType.Native, position));
    }

    public static float VerticalSlider(Rect position, float value, float topValue, float bottomValue)
    {
        return VerticalSlider(position, value, topValue, bottomValue, skin.verticalSlider, skin.verticalSliderThumb);
    }

    public static float VerticalSlider(Rect position, float value, float topValue, float bottomValue, GUIStyle slider, GUIStyle thumb)
    {
        return Slider(position, value, 0f, topValue, bottomValue, slider, thumb, false,
                      GUIUtility.GetControlID(s_SliderHash, FocusType.Native, position));
    }

    public static float Slider(Rect position, float value, float size, float start, float end, GUIStyle slider,
                               GUIStyle thumb, bool horiz, int id)
    {
        GUIUtility.CheckOnGUI();
        return new SliderHandler(position, value, size, start, end, slider, thumb, horiz, id).Process();
    }

    public static float HorizontalScrollbar(Rect position, float value, float size, float leftValue, float rightValue)
    {
        return DoScrollbar(position, value, size, leftValue, rightValue, skin.horizontalScrollbar, skin.horizontalScrollbarThumb,
                           skin.horizontalScrollbarLeftButton, skin.horizontalScrollbarRightButton, true);
    }

    public static float HorizontalScrollbar(Rect position, float value, float size, float leftValue, float rightValue, GUIStyle style)
    {
        return DoScrollbar(position, value, size, leftValue, rightValue, style, skin.GetStyle(style.name + "thumb"),
                           skin.GetStyle(style.name + "leftbutton"), skin.GetStyle(style.name + "rightbutton"), true);
    }

    public static float VerticalScrollbar(Rect position, float value, float size, float topValue, float bottomValue)
    {
        return DoScrollbar(position, value, size, topValue, bottomValue, skin.verticalScrollbar, skin.verticalScrollbarThumb,
                           skin.verticalScrollbarUpButton, skin.verticalScrollbarDownButton, false);
    }

    public static float VerticalScrollbar(Rect position, float value, float size, float topValue, float bottomValue, GUIStyle style)
    {
        return DoScrollbar(position, value, size, topValue, bottomValue, style, skin.GetStyle(style.name + "thumb"),
                           skin.GetStyle(style.name + "upbutton"), skin.GetStyle(style.name + "downbutton"), false);
    }

    // A slider between two step buttons; the value stays inside the range
    // less the thumb's size.
    internal static float DoScrollbar(Rect position, float value, float size, float leftValue, float rightValue, GUIStyle style,
                                      GUIStyle thumbStyle, GUIStyle leftButton, GUIStyle rightButton, bool horiz)
    {
        GUIUtility.CheckOnGUI();
        int id = GUIUtility.GetControlID(s_SliderHash, FocusType.Passive, position);
        Rect bar;
        Rect first;
        Rect second;
        if (horiz)
        {
            float b1 = leftButton.fixedWidth;
            float b2 = rightButton.fixedWidth;
            bar = new Rect(position.x + b1, position.y, position.width - b1 - b2, position.height);
            first = new Rect(position.x, position.y, b1, position.height);
            second = new Rect(position.xMax - b2, position.y, b2, position.height);
        }
        else
        {
            float b1 = leftButton.fixedHeight;
            float b2 = rightButton.fixedHeight;
            bar = new Rect(position.x, position.y + b1, position.width, position.height - b1 - b2);
            first = new Rect(position.x, position.y, position.width, b1);
            second = new Rect(position.x, position.yMax - b2, position.width, b2);
        }
        value = Slider(bar, value, size, leftValue, rightValue, style, thumbStyle, horiz, id);
        bool wasMouseUp = Event.current.type == EventType.MouseUp;
        float direction = leftValue < rightValue ? 1f : -1f;
        if (ScrollStepButton(id, first, leftButton))
            value -= s_ScrollStepSize * direction;
        if (ScrollStepButton(id, second, rightButton))
            value += s_ScrollStepSize * direction;
        if (wasMouseUp && Event.current.type == EventType.Used)
            s_ScrollControlId = 0;
        if (leftValue < rightValue)
            return Mathf.Clamp(value, leftValue, rightValue - size);
        return Mathf.Clamp(value, rightValue, leftValue - size);
    }

    // True when a held step button is to step now: at once, 250 ms later,
    // then every 30 ms, by the wall clock.
    internal static bool ScrollStepButton(int scrollerID, Rect rect, GUIStyle style)
    {
        if (!DoRepeatButton(rect, GUIContent.none, style, FocusType.Passive))
            return false;
        bool step = false;
        DateTime now = GUIClock.now;
        if (s_ScrollControlId != scrollerID)
        {
            step = true;
            nextScrollStepTime = now.AddMilliseconds(250);
        }
        else if (now >= nextScrollStepTime)
        {
            step = true;
            nextScrollStepTime = now.AddMilliseconds(30);
        }
        s_ScrollControlId = scrollerID;
        if (Event.current.type == EventType.Repaint)
            InternalRepaintEditorWindow();
        return step;
    }

    public static void BeginGroup(Rect position) { BeginGroup(position, GUIContent.none, GUIStyle.none); }
    public static void BeginGroup(Rect position, string text) { BeginGroup(position, GUIContent.Temp(text), GUIStyle.none); }
    public static void BeginGroup(Rect position, Texture image) { BeginGroup(position, GUIContent.Temp(image), GUIStyle.none); }
    public static void BeginGroup(Rect position, GUIContent content) { BeginGroup(position, content, GUIStyle.none); }
    public static void BeginGroup(Rect position, GUIStyle style) { BeginGroup(position, GUIContent.none, style); }
    public static void BeginGroup(Rect position, string text, GUIStyle style) { BeginGroup(position, GUIContent.Temp(text), style); }
    public static void BeginGroup(Rect position, Texture image, GUIStyle style) { BeginGroup(position, GUIContent.Temp(image), style); }

    // Clips and offsets what follows until EndGroup: contents are given
    // relative to the group's top-left corner.
    public static void BeginGroup(Rect position, GUIContent content, GUIStyle style)
    {
        GUIUtility.CheckOnGUI();
        int id = GUIUtility.GetControlID(s_BeginGroupHash, FocusType.Passive);
        if (!ReferenceEquals(content, GUIContent.none) || !ReferenceEquals(style, GUIStyle.none))
        {
            Event e = Event.current;
            if (e.type == EventType.Repaint)
                style.Draw(position, content, id);
            else if (position.Contains(e.mousePosition))
                GUIUtility.mouseUsed = true;
        }
        GUIClip.Push(position, Vector2.Zero, Vector2.Zero, false);
    }

    public static void EndGroup()
    {
        GUIClip.Pop();
    }

    public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect)
    {
        return BeginScrollView(position, scrollPosition, viewRect, false, false, skin.horizontalScrollbar, skin.verticalScrollbar, skin.scrollView);
    }

    public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect, bool alwaysShowHorizontal, bool alwaysShowVertical)
    {
        return BeginScrollView(position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical, skin.horizontalScrollbar,
                               skin.verticalScrollbar, skin.scrollView);
    }

    public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect, GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar)
    {
        return BeginScrollView(position, scrollPosition, viewRect, false, false, horizontalScrollbar, verticalScrollbar, skin.scrollView);
    }

    // Without a background style of its own this form draws none.
    public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect, bool alwaysShowHorizontal, bool alwaysShowVertical,
                                          GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar)
    {
        return BeginScrollView(position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical, horizontalScrollbar,
                               verticalScrollbar, GUIStyle.none);
    }

    // Clips to the view and offsets the contents by the scroll position;
    // the scrollbars always take the same control IDs, shown or not.
    public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect, bool alwaysShowHorizontal, bool alwaysShowVertical,
                                          GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar, GUIStyle background)
    {
        GUIUtility.CheckOnGUI();
        int id = GUIUtility.GetControlID(s_ScrollviewHash, FocusType.Passive);
        ScrollViewState state = (ScrollViewState)GUIUtility.GetStateObject(typeof(ScrollViewState), id);
        if (state.apply)
        {
            scrollPosition = state.scrollPosition;
            state.apply = false;
        }
        state.position = position;
        state.scrollPosition = scrollPosition;
        state.viewRect = viewRect;
        state.visibleRect = viewRect;
        state.visibleRect.width = position.width;
        state.visibleRect.height = position.height;
        s_ScrollViewStates.Push(state);
        Rect screenRect = position;
        Event e = Event.current;
        EventType type = e.type;
        if (type == EventType.Layout)
        {
            GUIUtility.GetControlID(s_SliderHash, FocusType.Passive);
            GUIUtility.GetControlID(s_RepeatButtonHash, FocusType.Passive);
            GUIUtility.GetControlID(s_RepeatButtonHash, FocusType.Passive);
            GUIUtility.GetControlID(s_SliderHash, FocusType.Passive);
            GUIUtility.GetControlID(s_RepeatButtonHash, FocusType.Passive);
            GUIUtility.GetControlID(s_RepeatButtonHash, FocusType.Passive);
        }
        else if (type != EventType.Used)
        {
            bool needH = alwaysShowHorizontal;
            bool needV = alwaysShowVertical;
            if (needH || viewRect.width > screenRect.width)
            {
                state.visibleRect.height = position.height - horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
                screenRect.height -= horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
                needH = true;
            }
            if (needV || viewRect.height > screenRect.height)
            {
                state.visibleRect.width = position.width - verticalScrollbar.fixedWidth + verticalScrollbar.margin.left;
                screenRect.width -= verticalScrollbar.fixedWidth + verticalScrollbar.margin.left;
                needV = true;
                if (!needH && viewRect.width > screenRect.width)
                {
                    state.visibleRect.height = position.height - horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
                    screenRect.height -= horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
                    needH = true;
                }
            }
            if (type == EventType.Repaint && !ReferenceEquals(background, GUIStyle.none))
                background.Draw(position, position.Contains(e.mousePosition), false, needH && needV, false);
            if (needH && !ReferenceEquals(horizontalScrollbar, GUIStyle.none))
            {
                scrollPosition.x = HorizontalScrollbar(new Rect(position.x, position.yMax - horizontalScrollbar.fixedHeight, screenRect.width,
                                                                horizontalScrollbar.fixedHeight),
                                                       scrollPosition.x, screenRect.width, 0f, viewRect.width, horizontalScrollbar);
            }
            else
            {
                GUIUtility.GetControlID(s_SliderHash, FocusType.Passive);
                GUIUtility.GetControlID(s_RepeatButtonHash, FocusType.Passive);
                GUIUtility.GetControlID(s_RepeatButtonHash, FocusType.Passive);
                scrollPosition.x = ReferenceEquals(horizontalScrollbar, GUIStyle.none)
                                       ? Mathf.Clamp(scrollPosition.x, 0f, Math.Max(viewRect.width - position.width, 0f))
                                       : 0f;
            }
            if (needV && !ReferenceEquals(verticalScrollbar, GUIStyle.none))
            {
                scrollPosition.y = VerticalScrollbar(new Rect(screenRect.xMax + verticalScrollbar.margin.left, screenRect.y,
                                                              verticalScrollbar.fixedWidth, screenRect.height),
                                                     scrollPosition.y, screenRect.height, 0f, viewRect.height, verticalScrollbar);
            }
            else
            {
                GUIUtility.GetControlID(s_SliderHash, FocusType.Passive);
                GUIUtility.GetControlID(s_RepeatButtonHash, FocusType.Passive);
                GUIUtility.GetControlID(s_RepeatButtonHash, FocusType.Passive);
                scrollPosition.y = ReferenceEquals(verticalScrollbar, GUIStyle.none)
                                       ? Mathf.Clamp(scrollPosition.y, 0f, Math.Max(viewRect.height - position.height, 0f))
                                       : 0f;
            }
        }
        GUIClip.Push(screenRect, new Vector2((float)Math.Round(-scrollPosition.x - viewRect.x), (float)Math.Round(-scrollPosition.y - viewRect.y)),
                     Vector2.Zero, false);
        return scrollPosition;
    }

    public static void EndScrollView()
    {
        EndScrollView(true);
    }

    // The wheel over the view scrolls it by 20 units per step, shown at the
    // view's next begin.
    public static void EndScrollView(bool handleScrollWheel)
    {
        ScrollViewState state = (ScrollViewState)s_ScrollViewStates.Peek();
        GUIUtility.CheckOnGUI();
        GUIClip.Pop();
        s_ScrollViewStates.Pop();
        Event e = Event.current;
        if (handleScrollWheel && e.type == EventType.ScrollWheel && state.position.Contains(e.mousePosition))
        {
            state.scrollPosition.x = Mathf.Clamp(state.scrollPosition.x + e.delta.x * 20f, 0f, state.viewRect.width - state.visibleRect.width);
            state.scrollPosition.y = Mathf.Clamp(state.scrollPosition.y + e.delta.y * 20f, 0f, state.viewRect.height - state.visibleRect.height);
            state.apply = true;
            e.Use();
        }
    }

    internal static ScrollViewState GetTopScrollView()
    {
        return s_ScrollViewStates.Count != 0 ? (ScrollViewState)s_ScrollViewStates.Peek() : null;
    }

    public static void ScrollTo(Rect position)
    {
        ScrollViewState top = GetTopScrollView();
        if (top != null)
            top.ScrollTo(position);
    }

    public static bool ScrollTowards(Rect position, float maxDelta)
    {
        ScrollViewState top = GetTopScrollView();
        return top != null && top.ScrollTowards(position, maxDelta);
    }

    public static Rect Window(int id, Rect clientRect, WindowFunction func, string text) { return DoWindow(id, clientRect, func, GUIContent.Temp(text), skin.window, skin, true); }
    public static Rect Window(int id, Rect clientRect, WindowFunction func, Texture image) { return DoWindow(id, clientRect, func, GUIContent.Temp(image), skin.window, skin, true); }
    public static Rect Window(int id, Rect clientRect, WindowFunction func, GUIContent content) { return DoWindow(id, clientRect, func, content, skin.window, skin, true); }
    public static Rect Window(int id, Rect clientRect, WindowFunction func, string text, GUIStyle style) { return DoWindow(id, clientRect, func, GUIContent.Temp(text), style, skin, true); }
    public static Rect Window(int id, Rect clientRect, WindowFunction func, Texture image, GUIStyle style) { return DoWindow(id, clientRect, func, GUIContent.Temp(image), style, skin, true); }
    public static Rect Window(int id, Rect clientRect, WindowFunction func, GUIContent title, GUIStyle style) { return DoWindow(id, clientRect, func, title, style, skin, true); }

    public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, string text) { return DoModalWindow(id, clientRect, func, GUIContent.Temp(text), skin.window, skin); }
    public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, Texture image) { return DoModalWindow(id, clientRect, func, GUIContent.Temp(image), skin.window, skin); }
    public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, GUIContent content) { return DoModalWindow(id, clientRect, func, content, skin.window, skin); }
    public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, string text, GUIStyle style) { return DoModalWindow(id, clientRect, func, GUIContent.Temp(text), style, skin); }
    public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, Texture image, GUIStyle style) { return DoModalWindow(id, clientRect, func, GUIContent.Temp(image), style, skin); }
    public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, GUIContent content, GUIStyle style) { return DoModalWindow(id, clientRect, func, content, style, skin); }

    internal static Rect DoWindow(int id, Rect clientRect, WindowFunction func, GUIContent title, GUIStyle style, GUISkin skin,
                                  bool forceRectOnLayout)
    {
        return INTERNAL_CALL_DoWindow(id, ref clientRect, func, title, style, skin, forceRectOnLayout);
    }

    internal static Rect DoModalWindow(int id, Rect clientRect, WindowFunction func, GUIContent content, GUIStyle style, GUISkin skin)
    {
        return INTERNAL_CALL_DoModalWindow(id, ref clientRect, func, content, style, skin);
    }

    // Inside a window function: a press inside the rectangle (window
    // coordinates) drags the window; without one, anywhere in it.
    public static void DragWindow(Rect position)
    {
        INTERNAL_CALL_DragWindow(ref position);
    }

    public static void DragWindow()
    {
        DragWindow(new Rect(0f, 0f, 10000f, 10000f));
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void BringWindowToFront(int windowID);
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void BringWindowToBack(int windowID);
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void FocusWindow(int windowID);
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void UnfocusWindow();

    // The window pass may run window functions, which select their own
    // layout records; the caller's come back afterwards, and the matrix too.
    internal static void BeginWindows(int skinMode, int editorWindowInstanceID)
    {
        GUILayoutGroup topLevel = GUILayoutUtility.current.topLevel;
        System.Collections.Generic.Stack<GUILayoutGroup> layoutGroups = GUILayoutUtility.current.layoutGroups;
        GUILayoutGroup windows = GUILayoutUtility.current.windows;
        Matrix4x4 saved = matrix;
        Internal_BeginWindows();
        matrix = saved;
        GUILayoutUtility.current.topLevel = topLevel;
        GUILayoutUtility.current.layoutGroups = layoutGroups;
        GUILayoutUtility.current.windows = windows;
    }

    internal static void EndWindows()
    {
        GUILayoutGroup topLevel = GUILayoutUtility.current.topLevel;
        System.Collections.Generic.Stack<GUILayoutGroup> layoutGroups = GUILayoutUtility.current.layoutGroups;
        GUILayoutGroup windows = GUILayoutUtility.current.windows;
        Internal_EndWindows();
        GUILayoutUtility.current.topLevel = topLevel;
        GUILayoutUtility.current.layoutGroups = layoutGroups;
        GUILayoutUtility.current.windows = windows;
    }

    // The engine calls a window's function while it draws the window, with
    // the window's own layout records and the skin of its declaration. An
    // exception leaves at once; the engine handles it.
    internal static void CallWindowDelegate(WindowFunction func, int id, GUISkin skin, int forceRect,
                                            float width, float height, GUIStyle style)
    {
        GUILayoutUtility.SelectIDList(id, true);
        GUISkin callerSkin = GUI.skin;
        if (Event.current.type == EventType.Layout)
        {
            if (forceRect != 0)
                GUILayoutUtility.BeginWindow(id, style, new GUILayoutOption[] { GUILayout.Width(width), GUILayout.Height(height) });
            else
                GUILayoutUtility.BeginWindow(id, style, null);
        }
        GUI.skin = skin;
        func(id);
        if (Event.current.type == EventType.Layout)
            GUILayoutUtility.Layout();
        GUI.skin = callerSkin;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Rect INTERNAL_CALL_DoWindow(int id, ref Rect clientRect, WindowFunction func, GUIContent title,
                                              GUIStyle style, GUISkin skin, bool forceRectOnLayout);
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Rect INTERNAL_CALL_DoModalWindow(int id, ref Rect clientRect, WindowFunction func, GUIContent content,
                                                   GUIStyle style, GUISkin skin);
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_DragWindow(ref Rect position);
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_BeginWindows();
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_EndWindows();

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_get_color(out Color value);
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_set_color(ref Color value);
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_get_backgroundColor(out Color value);
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_set_backgroundColor(ref Color value);
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_get_contentColor(out Color value);
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_set_contentColor(ref Color value);
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern string Internal_GetTooltip();
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_SetTooltip(string value);
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern string Internal_GetMouseTooltip();
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_DoLabel(ref Rect position, GUIContent content, IntPtr style);
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern bool INTERNAL_CALL_DoButton(ref Rect position, GUIContent content, IntPtr style);
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern bool INTERNAL_CALL_DoToggle(ref Rect position, int id, bool value, GUIContent content, IntPtr style);
}
}
