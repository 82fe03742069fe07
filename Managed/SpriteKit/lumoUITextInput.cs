using System;
using System.Collections;
using ArdynEngine;

// A one-line text field drawn with kit text meshes. A tap on its item
// selects it: it shows its selected look and a cursor, takes the typed
// characters of each frame and, on the device, opens the on-screen keyboard
// and mirrors its text until the keyboard closes. A tap elsewhere deselects
// it. The text is limited in length, may be masked, scrolls to keep its end
// in view, and a placeholder stands in for it while it is empty and idle.
public class lumoUITextInput : MonoBehaviour
{
    public const char DeleteCharacter = '\b';
    public const char LineFeed = '\n';
    public const char CarriageReturn = '\r';
    const char kTab = (char)9;
    const char kEscape = (char)27;
    const string kSpace = " ";
    const string kDefaultMask = "*";

    public lumoUIItem selectionItem;
    public lumoTextMesh inputLabel;
    public lumoTextMesh placeholderLabel;
    public GameObject unselectedStateObject;
    public GameObject selectedStateObject;
    public GameObject cursor;
    public string placeholderText = "";
    public string passwordChar = kDefaultMask;
    public lumoUILayout fieldLayout;
    public string textChangedMessage = "";
    [SerializeField] string text = "";
    public float fieldLength = 1f;
    public int maxCharacterLength = 30;
    public bool isPasswordField;
    [NonSerialized] TouchScreenKeyboard keyboard;
    [NonSerialized] bool isSelected;
    [NonSerialized] bool hasWoken;
    [NonSerialized] bool isPressSubscribed;
    [NonSerialized] bool isInputSubscribed;
    [NonSerialized] bool isPlaceholderShown;

    public event Action<lumoUITextInput> TextChanged;

    // Raises nothing and sends nothing.
    public string Text
    {
        get { return text; }
        set
        {
            if (value == null)
                value = "";
            if (value == text)
                return;
            text = value.Length > maxCharacterLength ? value.Substring(0, Math.Max(0, maxCharacterLength)) : value;
            ShowText();
            if (isSelected)
                PlaceCursor();
        }
    }

    public bool IsFocus { get { return isSelected; } }
    public bool IsPlaceholderShown { get { return isPlaceholderShown; } }

    public void SetFocus() { SetFocus(true); }

    public void SetFocus(bool focus)
    {
        if (!isSelected && focus)
            Select();
        else if (isSelected && !focus)
            Deselect();
    }

    public lumoUILayout FieldLayout
    {
        get { return fieldLayout; }
        set
        {
            if (value == fieldLayout)
                return;
            if (fieldLayout != null)
                fieldLayout.BoundsChanged -= FieldLayoutChanged;
            fieldLayout = value;
            if (fieldLayout != null)
                fieldLayout.BoundsChanged += FieldLayoutChanged;
        }
    }

    public GameObject MessageTarget
    {
        get { return selectionItem != null ? selectionItem.messageTarget : null; }
        set
        {
            if (selectionItem != null && selectionItem.messageTarget != value)
                selectionItem.messageTarget = value;
        }
    }

    void Awake()
    {
        hasWoken = true;
        SubscribeOutsidePress();
    }

    void Start()
    {
        ShowState();
        // The stored text, or the placeholder when there is none.
        ShowText();
    }

    void OnEnable()
    {
        if (hasWoken)
            SubscribeOutsidePress();
        if (fieldLayout != null)
            fieldLayout.BoundsChanged += FieldLayoutChanged;
        selectionItem.Clicked += Select;
    }

    void OnDisable()
    {
        lumoUIManager manager = lumoUIManager.ExistingInstance;
        if (manager != null)
        {
            manager.PressStarted -= OutsidePress;
            if (isInputSubscribed)
                manager.InputUpdated -= TypedInput;
        }
        isPressSubscribed = false;
        selectionItem.Clicked -= Select;
        isInputSubscribed = false;
        if (fieldLayout != null)
            fieldLayout.BoundsChanged -= FieldLayoutChanged;
    }

    // Only once a manager exists: a field woken before it subscribes when it
    // is enabled again.
    void SubscribeOutsidePress()
    {
        lumoUIManager manager = lumoUIManager.ExistingInstance;
        if (isPressSubscribed || manager == null)
            return;
        manager.PressStarted += OutsidePress;
        isPressSubscribed = true;
    }

    char MaskCharacter { get { return passwordChar != null && passwordChar.Length > 0 ? passwordChar[0] : kDefaultMask[0]; } }

    float RenderedWidth()
    {
        Renderer shown = inputLabel.GetComponent<Renderer>();
        return shown != null ? 2f * shown.bounds.extents.x : 0f;
    }

    // The end of the text stays in view: leading characters go while the
    // label is wider than the field.
    void ShowText()
    {
        string display = isPasswordField ? new string(MaskCharacter, text.Length) : text;
        inputLabel.text = display;
        inputLabel.Commit();
        while (display.Length > 0 && RenderedWidth() > fieldLength)
        {
            display = display.Substring(1);
            inputLabel.text = display;
            inputLabel.Commit();
        }
        if (display.Length == 0 && !isInputSubscribed)
            ShowPlaceholder();
        else
            HidePlaceholder();
    }

    void ShowPlaceholder()
    {
        if (isPlaceholderShown)
            return;
        isPlaceholderShown = true;
        if (placeholderLabel != null)
        {
            placeholderLabel.text = placeholderText;
            placeholderLabel.Commit();
            placeholderLabel.gameObject.SetActive(true);
        }
        inputLabel.gameObject.SetActive(false);
    }

    void HidePlaceholder()
    {
        if (!isPlaceholderShown)
            return;
        isPlaceholderShown = false;
        if (placeholderLabel != null)
            placeholderLabel.gameObject.SetActive(false);
        inputLabel.gameObject.SetActive(true);
    }

    void ShowState()
    {
        if (unselectedStateObject != null)
            unselectedStateObject.SetActive(!isSelected);
        if (selectedStateObject != null)
            selectedStateObject.SetActive(isSelected);
        cursor.SetActive(isSelected);
    }

    void Select()
    {
        if (text.Length == 0)
            HidePlaceholder();
        isSelected = true;
        if (!isInputSubscribed)
        {
            lumoUIManager.Instance.InputUpdated += TypedInput;
            isInputSubscribed = true;
        }
        ShowState();
        PlaceCursor();
        // The editors type through the input string alone.
        int platform = Application.platform;
        if (platform != 0 && platform != 7)
        {
            TouchScreenKeyboard.hideInput = true;
            keyboard = TouchScreenKeyboard.Open(text, TouchScreenKeyboardType.Default, false, false, false, false);
            StartCoroutine(KeyboardRoutine());
        }
    }

    void Deselect()
    {
        if (text.Length == 0)
            ShowPlaceholder();
        isSelected = false;
        if (isInputSubscribed)
        {
            lumoUIManager.Instance.InputUpdated -= TypedInput;
            isInputSubscribed = false;
        }
        ShowState();
        if (keyboard != null && !keyboard.done)
            keyboard.active = false;
        keyboard = null;
    }

    void OutsidePress()
    {
        if (isSelected && lumoUIManager.Instance.CurrentPressItem != selectionItem)
            Deselect();
    }

    void TypedInput()
    {
        string typed = Input.inputString;
        if (typed == null || typed.Length == 0)
            return;
        string built = text;
        bool changed = false;
        foreach (char c in typed)
        {
            if (c == DeleteCharacter)
            {
                if (built.Length > 0)
                {
                    built = built.Substring(0, built.Length - 1);
                    changed = true;
                }
            }
            else if (c == LineFeed || c == CarriageReturn || c == kTab || c == kEscape)
            {
            }
            else
            {
                built += c;
                changed = true;
            }
        }
        if (!changed)
            return;
        Text = built;
        if (TextChanged != null)
            TextChanged(this);
        GameObject target = MessageTarget;
        if (target != null && textChangedMessage != null && textChangedMessage.Length > 0)
            target.SendMessage(textChangedMessage, this, 0);
    }

    // Mirrors the keyboard's text until it closes; that text raises nothing.
    IEnumerator KeyboardRoutine()
    {
        while (keyboard != null && !keyboard.done && keyboard.active)
        {
            Text = keyboard.text;
            yield return null;
        }
        if (keyboard != null)
            Text = keyboard.text;
        if (isSelected)
            Deselect();
    }

    void PlaceCursor()
    {
        float factor, offset;
        switch (inputLabel.anchor % 3)
        {
        case 0:
            factor = 2f;
            offset = 0.002f;
            break;
        case 2:
            factor = -2f;
            offset = 0.012f;
            break;
        default:
            factor = 1f;
            offset = 0.002f;
            break;
        }
        Renderer shown = inputLabel.GetComponent<Renderer>();
        float extent = shown != null ? shown.bounds.extents.x : 0f;
        string display = inputLabel.text;
        lumoFontData font = inputLabel.font;
        if (display != null && display.EndsWith(kSpace) && font != null)
        {
            int resolved;
            extent += font.GetChar(32, out resolved).advance * 0.5f * inputLabel.scale.x;
        }
        Vector3 position = cursor.transform.localPosition;
        position.x = inputLabel.transform.localPosition.x + (extent + offset) * factor;
        cursor.transform.localPosition = position;
    }

    // The display is rebuilt for the new width.
    void FieldLayoutChanged(Vector3 minimumChange, Vector3 maximumChange)
    {
        fieldLength += maximumChange.x - minimumChange.x;
        string kept = text;
        text = "";
        Text = kept;
    }
}
