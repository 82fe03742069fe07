using System;
using System.Collections.Generic;

namespace ArdynEngine
{
// The editing state of one text control: the text, a cursor and a selection
// anchor, scrolling that keeps the cursor visible, the moves and edits, the
// key table and the drawing with selection and cursor.
public class TextEditor
{
    public enum DblClickSnapping : byte
    {
        WORDS = 0,
        PARAGRAPHS = 1,
    }

    enum CharacterType
    {
        LetterLike = 0,
        Symbol = 1,
        WhiteSpace = 3,
    }

    enum TextEditOp
    {
        MoveLeft = 0, MoveRight = 1, MoveUp = 2, MoveDown = 3, MoveLineStart = 4, MoveLineEnd = 5, MoveTextStart = 6,
        MoveTextEnd = 7, MovePageUp = 8, MovePageDown = 9, MoveGraphicalLineStart = 10, MoveGraphicalLineEnd = 11,
        MoveWordLeft = 12, MoveWordRight = 13, MoveParagraphForward = 14, MoveParagraphBackward = 15,
        MoveToStartOfNextWord = 16, MoveToEndOfPreviousWord = 17, SelectLeft = 18, SelectRight = 19, SelectUp = 20,
        SelectDown = 21, SelectTextStart = 22, SelectTextEnd = 23, SelectPageUp = 24, SelectPageDown = 25,
        ExpandSelectGraphicalLineStart = 26, ExpandSelectGraphicalLineEnd = 27, SelectGraphicalLineStart = 28,
        SelectGraphicalLineEnd = 29, SelectWordLeft = 30, SelectWordRight = 31, SelectToEndOfPreviousWord = 32,
        SelectToStartOfNextWord = 33, SelectParagraphBackward = 34, SelectParagraphForward = 35, Delete = 36,
        Backspace = 37, DeleteWordBack = 38, DeleteWordForward = 39, DeleteLineBack = 40, Cut = 41, Copy = 42,
        Paste = 43, SelectAll = 44, SelectNone = 45, ScrollStart = 46, ScrollEnd = 47, ScrollPageUp = 48,
        ScrollPageDown = 49,
    }

    public TouchScreenKeyboard keyboardOnScreen;
    public GUIContent content = new GUIContent();
    public GUIStyle style = GUIStyle.none;
    public string oldText;
    public int pos;
    public int selectPos;
    public int controlID;
    public Rect position;
    public bool multiline;
    public bool isPasswordField;
    internal bool hasFocus;
    public Vector2 scrollOffset = Vector2.Zero;
    public Vector2 graphicalCursorPos;
    public Vector2 graphicalSelectCursorPos;
    bool m_MouseDragSelectsWholeWords;
    int m_DblClickInitPos;
    DblClickSnapping m_DblClickSnap;
    bool m_JustSelected;
    int m_iAltCursorPos = -1;
    int oldPos;
    int oldSelectPos;

    static Dictionary<Event, TextEditOp> s_Keyactions;

    string text { get { return content.text; } set { content.text = value; } }

    void ClearCursorPos()
    {
        m_iAltCursorPos = -1;
    }

    public void OnFocus()
    {
        if (multiline)
            pos = selectPos = 0;
        else
            SelectAll();
        hasFocus = true;
    }

    public void OnLostFocus()
    {
        hasFocus = false;
        scrollOffset = Vector2.Zero;
    }

    // Follows the keyboard control, then keeps the indexes inside the text.
    internal void ClampPos()
    {
        if (hasFocus && controlID != GUIUtility.keyboardControl)
            OnLostFocus();
        if (!hasFocus && controlID == GUIUtility.keyboardControl)
            OnFocus();
        int length = text.Length;
        pos = Math.Max(0, Math.Min(pos, length));
        selectPos = Math.Max(0, Math.Min(selectPos, length));
        if (m_iAltCursorPos > length)
            m_iAltCursorPos = length;
    }

    public void SaveBackup()
    {
        oldText = text;
        oldPos = pos;
        oldSelectPos = selectPos;
    }

    public void Undo()
    {
        text = oldText;
        pos = oldPos;
        selectPos = oldSelectPos;
        UpdateScrollOffset();
    }

    public bool hasSelection { get { return pos != selectPos; } }

    public string SelectedText
    {
        get
        {
            int length = text.Length;
            if (pos > length)
                pos = length;
            if (selectPos > length)
                selectPos = length;
            if (pos == selectPos)
                return "";
            return pos < selectPos ? text.Substring(pos, selectPos - pos) : text.Substring(selectPos, pos - selectPos);
        }
    }

    public void MouseDragSelectsWholeWords(bool on)
    {
        m_MouseDragSelectsWholeWords = on;
        m_DblClickInitPos = pos;
    }

    public void DblClickSnap(DblClickSnapping snapping)
    {
        m_DblClickSnap = snapping;
    }

    public bool DeleteSelection()
    {
        int length = text.Length;
        if (pos > length)
            pos = length;
        if (selectPos > length)
            selectPos = length;
        if (pos == selectPos)
            return false;
        int low = Math.Min(pos, selectPos);
        text = text.Substring(0, low) + text.Substring(Math.Max(pos, selectPos));
        pos = selectPos = low;
        ClearCursorPos();
        return true;
    }

    public void ReplaceSelection(string replace)
    {
        DeleteSelection();
        text = text.Insert(pos, replace);
        selectPos = pos += replace.Length;
        ClearCursorPos();
        UpdateScrollOffset();
    }

    public void Insert(char c)
    {
        ReplaceSelection(c.ToString());
    }

    public bool Delete()
    {
        if (hasSelection)
        {
            DeleteSelection();
            return true;
        }
        if (pos < text.Length)
        {
            text = text.Remove(pos, 1);
            return true;
        }
        return false;
    }

    public bool Backspace()
    {
        if (hasSelection)
        {
            DeleteSelection();
            return true;
        }
        if (pos < 1)
            return false;
        text = text.Remove(pos - 1, 1);
        selectPos = --pos;
        ClearCursorPos();
        return true;
    }

    public bool DeleteWordBack()
    {
        if (hasSelection)
        {
            DeleteSelection();
            return true;
        }
        int p = FindEndOfPreviousWord(pos);
        if (p == pos)
            return false;
        text = text.Remove(p, pos - p);
        selectPos = pos = p;
        return true;
    }

    public bool DeleteWordForward()
    {
        if (hasSelection)
        {
            DeleteSelection();
            return true;
        }
        int p = FindStartOfNextWord(pos);
        if (pos >= text.Length)
            return false;
        text = text.Remove(pos, p - pos);
        return true;
    }

    public bool DeleteLineBack()
    {
        if (hasSelection)
        {
            DeleteSelection();
            return true;
        }
        int p = pos > 0 ? text.LastIndexOf('\n', pos - 1) + 1 : 0;
        if (p == pos)
            return false;
        text = text.Remove(p, pos - p);
        selectPos = pos = p;
        return true;
    }

    public void MoveSelectionToAltCursor()
    {
        if (m_iAltCursorPos == -1)
            return;
        int alt = m_iAltCursorPos;
        string selected = SelectedText;
        text = text.Insert(alt, selected);
        if (alt < pos)
        {
            pos += selected.Length;
            selectPos += selected.Length;
        }
        DeleteSelection();
        selectPos = pos = alt;
        ClearCursorPos();
        UpdateScrollOffset();
    }

    public bool CanPaste()
    {
        return GUIUtility.systemCopyBuffer.Length != 0;
    }

    public void Copy()
    {
        if (selectPos == pos || isPasswordField)
            return;
        GUIUtility.systemCopyBuffer = SelectedText;
    }

    public bool Cut()
    {
        if (isPasswordField)
            return false;
        Copy();
        return DeleteSelection();
    }

    public bool Paste()
    {
        string buffer = GUIUtility.systemCopyBuffer;
        if (buffer == "")
            return false;
        ReplaceSelection(buffer);
        return true;
    }

    void GrabGraphicalCursorPos()
    {
        graphicalCursorPos = style.GetCursorPixelPosition(position, content, pos);
        graphicalSelectCursorPos = style.GetCursorPixelPosition(position, content, selectPos);
    }

    public void MoveLeft()
    {
        if (pos == selectPos)
        {
            --pos;
            if (pos < 0)
                pos = 0;
            selectPos = pos;
        }
        else
            pos = selectPos = Math.Min(pos, selectPos);
        ClearCursorPos();
        UpdateScrollOffset();
    }

    public void MoveRight()
    {
        ClearCursorPos();
        if (pos == selectPos)
        {
            ++pos;
            ClampPos();
            selectPos = pos;
        }
        else
            pos = selectPos = Math.Max(pos, selectPos);
        UpdateScrollOffset();
    }

    public void MoveUp()
    {
        pos = selectPos = Math.Max(pos, selectPos);
        GrabGraphicalCursorPos();
        graphicalCursorPos.y -= 1f;
        pos = selectPos = style.GetCursorStringIndex(position, content, graphicalCursorPos);
        if (pos <= 0)
            ClearCursorPos();
        UpdateScrollOffset();
    }

    public void MoveDown()
    {
        pos = selectPos = Math.Min(pos, selectPos);
        GrabGraphicalCursorPos();
        graphicalCursorPos.y += style.lineHeight + 5f;
        pos = selectPos = style.GetCursorStringIndex(position, content, graphicalCursorPos);
        if (pos == text.Length)
            ClearCursorPos();
        UpdateScrollOffset();
    }

    public void MoveLineStart()
    {
        int p = Math.Min(pos, selectPos);
        while (p-- != 0)
        {
            if (text[p] == '\n')
            {
                selectPos = pos = p + 1;
                return;
            }
        }
        selectPos = pos = 0;
        UpdateScrollOffset();
    }

    public void MoveLineEnd()
    {
        int p = Math.Max(pos, selectPos);
        int length = text.Length;
        for (; p < length; ++p)
        {
            if (text[p] == '\n')
            {
                selectPos = pos = p;
                return;
            }
        }
        selectPos = pos = length;
        UpdateScrollOffset();
    }

    public void MoveGraphicalLineStart()
    {
        pos = selectPos = GetGraphicalLineStart(Math.Min(pos, selectPos));
        UpdateScrollOffset();
    }

    public void MoveGraphicalLineEnd()
    {
        pos = selectPos = GetGraphicalLineEnd(Math.Max(pos, selectPos));
        UpdateScrollOffset();
    }

    public void MoveTextStart()
    {
        selectPos = pos = 0;
        UpdateScrollOffset();
    }

    public void MoveTextEnd()
    {
        selectPos = pos = text.Length;
        UpdateScrollOffset();
    }

    // The index of the next line feed at or after the start, else the length.
    int IndexOfLineFeedFrom(int start)
    {
        int i = start < text.Length ? text.IndexOf('\n', start) : -1;
        return i == -1 ? text.Length : i;
    }

    // One past the last line feed at or before the index; 0 when none.
    int StartAfterLineFeedAtOrBefore(int index)
    {
        if (index < 0)
            return 0;
        return text.LastIndexOf('\n', Math.Min(index, text.Length - 1)) + 1;
    }

    public void MoveParagraphForward()
    {
        pos = Math.Max(pos, selectPos);
        if (pos < text.Length)
            selectPos = pos = IndexOfLineFeedFrom(pos + 1);
        UpdateScrollOffset();
    }

    public void MoveParagraphBackward()
    {
        pos = Math.Min(pos, selectPos);
        if (pos > 1)
            selectPos = pos = StartAfterLineFeedAtOrBefore(pos - 2);
        else
            selectPos = pos = 0;
        UpdateScrollOffset();
    }

    public void MoveWordLeft()
    {
        pos = Math.Min(pos, selectPos);
        selectPos = pos = FindPrevSeparator(pos);
        UpdateScrollOffset();
    }

    public void MoveWordRight()
    {
        pos = Math.Max(pos, selectPos);
        selectPos = pos = FindNextSeparator(pos);
        ClearCursorPos();
        UpdateScrollOffset();
    }

    public void MoveToStartOfNextWord()
    {
        ClearCursorPos();
        if (pos != selectPos)
        {
            MoveRight();
            return;
        }
        selectPos = pos = FindStartOfNextWord(pos);
        UpdateScrollOffset();
    }

    public void MoveToEndOfPreviousWord()
    {
        ClearCursorPos();
        if (pos != selectPos)
        {
            MoveLeft();
            return;
        }
        selectPos = pos = FindEndOfPreviousWord(pos);
        UpdateScrollOffset();
    }

    public void SelectAll()
    {
        pos = 0;
        selectPos = text.Length;
        ClearCursorPos();
    }

    public void SelectNone()
    {
        selectPos = pos;
        ClearCursorPos();
    }

    public void SelectLeft()
    {
        if (m_JustSelected && selectPos < pos)
        {
            int swap = pos;
            pos = selectPos;
            selectPos = swap;
        }
        m_JustSelected = false;
        pos = Math.Max(pos - 1, 0);
        UpdateScrollOffset();
    }

    public void SelectRight()
    {
        if (m_JustSelected && pos < selectPos)
        {
            int swap = pos;
            pos = selectPos;
            selectPos = swap;
        }
        m_JustSelected = false;
        pos = Math.Min(pos + 1, text.Length);
        UpdateScrollOffset();
    }

    public void SelectUp()
    {
        GrabGraphicalCursorPos();
        graphicalCursorPos.y -= 1f;
        pos = style.GetCursorStringIndex(position, content, graphicalCursorPos);
        UpdateScrollOffset();
    }

    public void SelectDown()
    {
        GrabGraphicalCursorPos();
        graphicalCursorPos.y += style.lineHeight + 5f;
        pos = style.GetCursorStringIndex(position, content, graphicalCursorPos);
        UpdateScrollOffset();
    }

    public void SelectTextEnd()
    {
        pos = text.Length;
        UpdateScrollOffset();
    }

    public void SelectTextStart()
    {
        pos = 0;
        UpdateScrollOffset();
    }

    public void SelectGraphicalLineStart()
    {
        ClearCursorPos();
        pos = GetGraphicalLineStart(pos);
        UpdateScrollOffset();
    }

    public void SelectGraphicalLineEnd()
    {
        ClearCursorPos();
        pos = GetGraphicalLineEnd(pos);
        UpdateScrollOffset();
    }

    public void ExpandSelectGraphicalLineStart()
    {
        ClearCursorPos();
        if (pos < selectPos)
            pos = GetGraphicalLineStart(pos);
        else
        {
            int old = pos;
            pos = GetGraphicalLineStart(selectPos);
            selectPos = old;
        }
        UpdateScrollOffset();
    }

    public void ExpandSelectGraphicalLineEnd()
    {
        ClearCursorPos();
        if (selectPos < pos)
            pos = GetGraphicalLineEnd(pos);
        else
        {
            int old = pos;
            pos = GetGraphicalLineEnd(selectPos);
            selectPos = old;
        }
        UpdateScrollOffset();
    }

    public void SelectWordRight()
    {
        ClearCursorPos();
        int s = selectPos;
        if (pos < selectPos)
        {
            selectPos = pos;
            MoveWordRight();
            selectPos = s;
            pos = Math.Min(pos, selectPos);
            return;
        }
        selectPos = pos;
        MoveWordRight();
        selectPos = s;
        UpdateScrollOffset();
    }

    public void SelectWordLeft()
    {
        ClearCursorPos();
        int s = selectPos;
        if (selectPos < pos)
        {
            selectPos = pos;
            MoveWordLeft();
            selectPos = s;
            pos = Math.Max(pos, selectPos);
            return;
        }
        selectPos = pos;
        MoveWordLeft();
        selectPos = s;
        UpdateScrollOffset();
    }

    public void SelectToStartOfNextWord()
    {
        ClearCursorPos();
        pos = FindStartOfNextWord(pos);
        UpdateScrollOffset();
    }

    public void SelectToEndOfPreviousWord()
    {
        ClearCursorPos();
        pos = FindEndOfPreviousWord(pos);
        UpdateScrollOffset();
    }

    public void SelectParagraphForward()
    {
        ClearCursorPos();
        bool before = pos < selectPos;
        if (pos < text.Length)
        {
            pos = IndexOfLineFeedFrom(pos + 1);
            if (before && pos > selectPos)
                pos = selectPos;
        }
        UpdateScrollOffset();
    }

    public void SelectParagraphBackward()
    {
        ClearCursorPos();
        bool after = pos > selectPos;
        if (pos > 1)
        {
            pos = StartAfterLineFeedAtOrBefore(pos - 2);
            if (after && pos < selectPos)
                pos = selectPos;
        }
        else
            pos = 0;
        UpdateScrollOffset();
    }

    public void SelectCurrentWord()
    {
        ClearCursorPos();
        int length = text.Length;
        selectPos = pos;
        if (length == 0)
            return;
        if (pos >= length)
            pos = length - 1;
        if (selectPos >= length)
            selectPos--;
        pos = FindEndOfClassification(pos, 1);
        selectPos = FindEndOfClassification(selectPos, -1);
        m_JustSelected = true;
        UpdateScrollOffset();
    }

    public void SelectCurrentParagraph()
    {
        ClearCursorPos();
        int length = text.Length;
        if (pos < length)
        {
            int next = text.IndexOf('\n', pos);
            pos = next == -1 ? length : next + 1;
        }
        if (selectPos != 0)
            selectPos = StartAfterLineFeedAtOrBefore(selectPos - 1);
        UpdateScrollOffset();
    }

    public void MoveCursorToPosition(Vector2 cursorPosition)
    {
        selectPos = style.GetCursorStringIndex(position, content, cursorPosition + scrollOffset);
        if (!Event.current.shift)
            pos = selectPos;
        ClampPos();
        UpdateScrollOffset();
    }

    public void MoveAltCursorToPosition(Vector2 cursorPosition)
    {
        m_iAltCursorPos = style.GetCursorStringIndex(position, content, cursorPosition + scrollOffset);
        ClampPos();
        UpdateScrollOffset();
    }

    public bool IsOverSelection(Vector2 cursorPosition)
    {
        int p = style.GetCursorStringIndex(position, content, cursorPosition + scrollOffset);
        return p > Math.Min(pos, selectPos) && p < Math.Max(pos, selectPos);
    }

    public void SelectToPosition(Vector2 cursorPosition)
    {
        int q = style.GetCursorStringIndex(position, content, cursorPosition + scrollOffset);
        if (!m_MouseDragSelectsWholeWords)
            pos = q;
        else if (m_DblClickSnap == DblClickSnapping.WORDS)
        {
            if (q < m_DblClickInitPos)
            {
                pos = FindEndOfClassification(q, -1);
                selectPos = FindEndOfClassification(m_DblClickInitPos, 1);
            }
            else
            {
                if (q >= text.Length)
                    q = text.Length - 1;
                pos = FindEndOfClassification(q, 1);
                selectPos = FindEndOfClassification(m_DblClickInitPos - 1, -1);
            }
        }
        else if (q < m_DblClickInitPos)
        {
            pos = q < 2 ? 0 : StartAfterLineFeedAtOrBefore(q - 2);
            selectPos = StartAfterLineFeedAtOrBefore(m_DblClickInitPos) - 1;
        }
        else
        {
            if (q < text.Length)
            {
                int next = q + 1 < text.Length ? text.IndexOf('\n', q + 1) : -1;
                pos = next == -1 ? text.Length : next + 1;
            }
            else
                pos = text.Length;
            selectPos = StartAfterLineFeedAtOrBefore(m_DblClickInitPos - 2);
        }
        UpdateScrollOffset();
    }

    static bool isLetterLikeChar(char c)
    {
        return char.IsLetterOrDigit(c) || c == '\'';
    }

    CharacterType ClassifyChar(char c)
    {
        if (char.IsWhiteSpace(c))
            return CharacterType.WhiteSpace;
        if (char.IsLetterOrDigit(c) || c == '\'')
            return CharacterType.LetterLike;
        return CharacterType.Symbol;
    }

    int FindNextSeparator(int startPos)
    {
        int length = text.Length;
        while (startPos < length && !isLetterLikeChar(text[startPos]))
            ++startPos;
        while (startPos < length && isLetterLikeChar(text[startPos]))
            ++startPos;
        return startPos;
    }

    int FindPrevSeparator(int startPos)
    {
        --startPos;
        while (startPos > 0 && !isLetterLikeChar(text[startPos]))
            --startPos;
        while (startPos >= 0 && isLetterLikeChar(text[startPos]))
            --startPos;
        return startPos + 1;
    }

    public int FindStartOfNextWord(int p)
    {
        int length = text.Length;
        if (p == length)
            return p;
        char c = text[p];
        CharacterType t = ClassifyChar(c);
        if (t == CharacterType.WhiteSpace)
        {
            if (c == '\t' || c == '\n')
                return p + 1;
        }
        else
        {
            ++p;
            while (p < length && ClassifyChar(text[p]) == t)
                ++p;
        }
        if (p < length && text[p] == ' ')
        {
            while (p < length && ClassifyChar(text[p]) == CharacterType.WhiteSpace)
                ++p;
            return p;
        }
        return p;
    }

    public int FindEndOfPreviousWord(int p)
    {
        if (p == 0)
            return p;
        --p;
        while (p > 0 && text[p] == ' ')
            --p;
        CharacterType t = ClassifyChar(text[p]);
        if (t == CharacterType.WhiteSpace)
            return p;
        while (p > 0 && ClassifyChar(text[p - 1]) == t)
            --p;
        return p;
    }

    int FindEndOfClassification(int p, int dir)
    {
        int length = text.Length;
        if (p >= length || p < 0)
            return p;
        CharacterType t = ClassifyChar(text[p]);
        do
        {
            p += dir;
            if (p < 0)
                return 0;
            if (p >= length)
                return length;
        } while (ClassifyChar(text[p]) == t);
        return dir == 1 ? p : p + 1;
    }

    int GetGraphicalLineStart(int p)
    {
        Vector2 point = style.GetCursorPixelPosition(position, content, p);
        point.x = 0f;
        return style.GetCursorStringIndex(position, content, point);
    }

    int GetGraphicalLineEnd(int p)
    {
        Vector2 point = style.GetCursorPixelPosition(position, content, p);
        point.x += 5000f;
        return style.GetCursorStringIndex(position, content, point);
    }

    // Keeps the cursor inside the visible part of the control.
    public void UpdateScrollOffset()
    {
        int cursor = pos;
        graphicalCursorPos = style.GetCursorPixelPosition(new Rect(0f, 0f, position.width, position.height), content, cursor);
        Rect r = style.padding.Remove(position);
        Vector2 size = new Vector2(style.CalcSize(content).x, style.CalcHeight(content, position.width));
        if (size.x < position.width)
            scrollOffset.x = 0f;
        else
        {
            if (graphicalCursorPos.x + 1f > scrollOffset.x + r.width)
                scrollOffset.x = graphicalCursorPos.x - r.width;
            if (graphicalCursorPos.x < scrollOffset.x + style.padding.left)
                scrollOffset.x = graphicalCursorPos.x - style.padding.left;
        }
        if (size.y < r.height)
            scrollOffset.y = 0f;
        else
        {
            if (graphicalCursorPos.y + style.lineHeight > scrollOffset.y + r.height + style.padding.top)
                scrollOffset.y = graphicalCursorPos.y - r.height - style.padding.top + style.lineHeight;
            if (graphicalCursorPos.y < scrollOffset.y + style.padding.top)
                scrollOffset.y = graphicalCursorPos.y - style.padding.top;
        }
        if (scrollOffset.y > 0f && size.y - scrollOffset.y < r.height)
            scrollOffset.y = size.y - r.height - style.padding.top - style.padding.bottom;
        scrollOffset.y = scrollOffset.y < 0f ? 0f : scrollOffset.y;
    }

    public void DrawCursor(string newText)
    {
        string kept = text;
        int cursor = pos;
        string composition = Input.compositionString;
        if (string.IsNullOrEmpty(composition))
            content.text = newText;
        else
        {
            content.text = newText.Substring(0, pos) + composition + newText.Substring(selectPos);
            cursor += composition.Length;
        }
        graphicalCursorPos = style.GetCursorPixelPosition(new Rect(0f, 0f, position.width, position.height), content, cursor);
        Vector2 contentOffset = style.contentOffset;
        style.contentOffset = contentOffset - scrollOffset;
        style.Internal_clipOffset = scrollOffset;
        Input.compositionCursorPos = graphicalCursorPos + new Vector2(position.x, position.y + style.lineHeight) - scrollOffset;
        if (string.IsNullOrEmpty(composition))
            style.DrawWithTextSelection(position, content, controlID, pos, selectPos);
        else
            style.DrawWithTextSelection(position, content, controlID, pos, pos + composition.Length, true);
        if (m_iAltCursorPos != -1)
            style.DrawCursor(position, content, controlID, m_iAltCursorPos);
        style.contentOffset = contentOffset;
        style.Internal_clipOffset = Vector2.Zero;
        content.text = kept;
    }

    static void MapKey(string key, TextEditOp action)
    {
        s_Keyactions[Event.KeyboardEvent(key)] = action;
    }

    static void InitKeyActions()
    {
        if (s_Keyactions != null)
            return;
        s_Keyactions = new Dictionary<Event, TextEditOp>();
        MapKey("left", TextEditOp.MoveLeft);
        MapKey("right", TextEditOp.MoveRight);
        MapKey("up", TextEditOp.MoveUp);
        MapKey("down", TextEditOp.MoveDown);
        MapKey("#left", TextEditOp.SelectLeft);
        MapKey("#right", TextEditOp.SelectRight);
        MapKey("#up", TextEditOp.SelectUp);
        MapKey("#down", TextEditOp.SelectDown);
        MapKey("delete", TextEditOp.Delete);
        MapKey("backspace", TextEditOp.Backspace);
        MapKey("#backspace", TextEditOp.Backspace);
        int platform = Application.platform;
        if (platform == 1 || platform == 3 || platform == 4 || platform == 0)
        {
            MapKey("&left", TextEditOp.MoveGraphicalLineStart);
            MapKey("&right", TextEditOp.MoveGraphicalLineEnd);
            MapKey("%left", TextEditOp.MoveWordLeft);
            MapKey("%right", TextEditOp.MoveWordRight);
            MapKey("&up", TextEditOp.MoveParagraphBackward);
            MapKey("&down", TextEditOp.MoveParagraphForward);
            MapKey("^left", TextEditOp.MoveGraphicalLineStart);
            MapKey("^right", TextEditOp.MoveGraphicalLineEnd);
            MapKey("^up", TextEditOp.MoveTextStart);
            MapKey("^down", TextEditOp.MoveTextEnd);
            MapKey("#home", TextEditOp.SelectTextStart);
            MapKey("#end", TextEditOp.SelectTextEnd);
            MapKey("#&left", TextEditOp.ExpandSelectGraphicalLineStart);
            MapKey("#&right", TextEditOp.ExpandSelectGraphicalLineEnd);
            MapKey("#&up", TextEditOp.SelectParagraphBackward);
            MapKey("#&down", TextEditOp.SelectParagraphForward);
            MapKey("#%left", TextEditOp.SelectWordLeft);
            MapKey("#%right", TextEditOp.SelectWordRight);
            MapKey("#%up", TextEditOp.SelectParagraphBackward);
            MapKey("#%down", TextEditOp.SelectParagraphForward);
            MapKey("#^left", TextEditOp.ExpandSelectGraphicalLineStart);
            MapKey("#^right", TextEditOp.ExpandSelectGraphicalLineEnd);
            MapKey("#^up", TextEditOp.SelectTextStart);
            MapKey("#^down", TextEditOp.SelectTextEnd);
            MapKey("%a", TextEditOp.SelectAll);
            MapKey("%x", TextEditOp.Cut);
            MapKey("%c", TextEditOp.Copy);
            MapKey("%v", TextEditOp.Paste);
            MapKey("^d", TextEditOp.Delete);
            MapKey("^h", TextEditOp.Backspace);
            MapKey("^b", TextEditOp.MoveLeft);
            MapKey("^f", TextEditOp.MoveRight);
            MapKey("^a", TextEditOp.MoveLineStart);
            MapKey("^e", TextEditOp.MoveLineEnd);
            MapKey("&delete", TextEditOp.DeleteWordForward);
            MapKey("&backspace", TextEditOp.DeleteWordBack);
            MapKey("%backspace", TextEditOp.DeleteLineBack);
        }
        else
        {
            MapKey("home", TextEditOp.MoveGraphicalLineStart);
            MapKey("end", TextEditOp.MoveGraphicalLineEnd);
            MapKey("^left", TextEditOp.MoveWordLeft);
            MapKey("^right", TextEditOp.MoveWordRight);
            MapKey("^up", TextEditOp.MoveParagraphBackward);
            MapKey("^down", TextEditOp.MoveParagraphForward);
            MapKey("&left", TextEditOp.MoveToEndOfPreviousWord);
            MapKey("&right", TextEditOp.MoveToStartOfNextWord);
            MapKey("%up", TextEditOp.MoveParagraphBackward);
            MapKey("%down", TextEditOp.MoveParagraphForward);
            MapKey("#&left", TextEditOp.SelectToEndOfPreviousWord);
            MapKey("#&right", TextEditOp.SelectToStartOfNextWord);
            MapKey("#&up", TextEditOp.SelectParagraphBackward);
            MapKey("#&down", TextEditOp.SelectParagraphForward);
            MapKey("#home", TextEditOp.SelectGraphicalLineStart);
            MapKey("#end", TextEditOp.SelectGraphicalLineEnd);
            MapKey("^delete", TextEditOp.DeleteWordForward);
            MapKey("^backspace", TextEditOp.DeleteWordBack);
            MapKey("%backspace", TextEditOp.DeleteLineBack);
            MapKey("^a", TextEditOp.SelectAll);
            MapKey("^x", TextEditOp.Cut);
            MapKey("^c", TextEditOp.Copy);
            MapKey("^v", TextEditOp.Paste);
            MapKey("#delete", TextEditOp.Cut);
            MapKey("^insert", TextEditOp.Copy);
            MapKey("#insert", TextEditOp.Paste);
        }
    }

    // True when the key table knows the event; caps lock never changes the
    // lookup and the event's modifiers are left as they were.
    public bool HandleKeyEvent(Event e)
    {
        InitKeyActions();
        EventModifiers modifiers = e.modifiers;
        e.modifiers &= ~EventModifiers.CapsLock;
        TextEditOp op;
        if (s_Keyactions.TryGetValue(e, out op))
        {
            PerformOperation(op);
            e.modifiers = modifiers;
            UpdateScrollOffset();
            return true;
        }
        e.modifiers = modifiers;
        return false;
    }

    bool PerformOperation(TextEditOp operation)
    {
        switch (operation)
        {
        case TextEditOp.MoveLeft: MoveLeft(); break;
        case TextEditOp.MoveRight: MoveRight(); break;
        case TextEditOp.MoveUp: MoveUp(); break;
        case TextEditOp.MoveDown: MoveDown(); break;
        case TextEditOp.MoveLineStart: MoveLineStart(); break;
        case TextEditOp.MoveLineEnd: MoveLineEnd(); break;
        case TextEditOp.MoveTextStart: MoveTextStart(); break;
        case TextEditOp.MoveTextEnd: MoveTextEnd(); break;
        case TextEditOp.MoveGraphicalLineStart: MoveGraphicalLineStart(); break;
        case TextEditOp.MoveGraphicalLineEnd: MoveGraphicalLineEnd(); break;
        case TextEditOp.MoveWordLeft: MoveWordLeft(); break;
        case TextEditOp.MoveWordRight: MoveWordRight(); break;
        case TextEditOp.MoveParagraphForward: MoveParagraphForward(); break;
        case TextEditOp.MoveParagraphBackward: MoveParagraphBackward(); break;
        case TextEditOp.MoveToStartOfNextWord: MoveToStartOfNextWord(); break;
        case TextEditOp.MoveToEndOfPreviousWord: MoveToEndOfPreviousWord(); break;
        case TextEditOp.SelectLeft: SelectLeft(); break;
        case TextEditOp.SelectRight: SelectRight(); break;
        case TextEditOp.SelectUp: SelectUp(); break;
        case TextEditOp.SelectDown: SelectDown(); break;
        case TextEditOp.SelectTextStart: SelectTextStart(); break;
        case TextEditOp.SelectTextEnd: SelectTextEnd(); break;
        case TextEditOp.ExpandSelectGraphicalLineStart: ExpandSelectGraphicalLineStart(); break;
        case TextEditOp.ExpandSelectGraphicalLineEnd: ExpandSelectGraphicalLineEnd(); break;
        case TextEditOp.SelectGraphicalLineStart: SelectGraphicalLineStart(); break;
        case TextEditOp.SelectGraphicalLineEnd: SelectGraphicalLineEnd(); break;
        case TextEditOp.SelectWordLeft: SelectWordLeft(); break;
        case TextEditOp.SelectWordRight: SelectWordRight(); break;
        case TextEditOp.SelectToEndOfPreviousWord: SelectToEndOfPreviousWord(); break;
        case TextEditOp.SelectToStartOfNextWord: SelectToStartOfNextWord(); break;
        case TextEditOp.SelectParagraphBackward: SelectParagraphBackward(); break;
        case TextEditOp.SelectParagraphForward: SelectParagraphForward(); break;
        case TextEditOp.Delete: return Delete();
        case TextEditOp.Backspace: return Backspace();
        case TextEditOp.DeleteWordBack: return DeleteWordBack();
        case TextEditOp.DeleteWordForward: return DeleteWordForward();
        case TextEditOp.DeleteLineBack: return DeleteLineBack();
        case TextEditOp.Cut: return Cut();
        case TextEditOp.Copy: Copy(); break;
        case TextEditOp.Paste: return Paste();
        case TextEditOp.SelectAll: SelectAll(); break;
        case TextEditOp.SelectNone: SelectNone(); break;
        default:
            Debug.Log("Unimplemented: " + operation);
            break;
        }
        return false;
    }
}
}
