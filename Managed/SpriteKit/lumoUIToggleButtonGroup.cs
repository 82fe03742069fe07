using System;
using ArdynEngine;

// Makes its toggle buttons radio buttons: the one that turns on turns the
// others off, and the group reports the change of selection.
public class lumoUIToggleButtonGroup : MonoBehaviour
{
    public lumoUIToggleButton[] toggleButtons = new lumoUIToggleButton[0];
    public GameObject groupMessageTarget;
    [NonSerialized] lumoUIToggleButton selectedButton;
    public string changeMessage = "";
    public event Action<lumoUIToggleButtonGroup> SelectedButtonChanged;
    public int selectedIndex;

    public lumoUIToggleButton[] ToggleButtons { get { return toggleButtons; } }

    public void SetToggleButtons(lumoUIToggleButton[] buttons)
    {
        DetachButtons();
        toggleButtons = buttons;
        AttachButtons();
    }

    public int SelectedIndex
    {
        get { return selectedIndex; }
        set
        {
            if (selectedIndex != value)
            {
                selectedIndex = value;
                ApplySelectedIndex();
            }
        }
    }

    // A button that is off is not selected this way; none turns all off.
    public lumoUIToggleButton SelectedButton
    {
        get { return selectedButton; }
        set { ButtonToggled(value); }
    }

    protected virtual void Awake()
    {
        AttachButtons();
    }

    void AttachButtons()
    {
        if (toggleButtons != null)
        {
            foreach (lumoUIToggleButton button in toggleButtons)
            {
                if (button == null)
                    continue;
                button.inToggleGroup = true;
                button.IsOn = false;
                button.Toggled += ButtonToggled;
            }
        }
        ApplySelectedIndex();
    }

    void DetachButtons()
    {
        if (toggleButtons == null || toggleButtons.Length == 0)
            return;
        foreach (lumoUIToggleButton button in toggleButtons)
        {
            if (button == null)
                continue;
            button.inToggleGroup = false;
            button.Toggled -= ButtonToggled;
            button.IsOn = false;
        }
    }

    void ApplySelectedIndex()
    {
        int count = toggleButtons != null ? toggleButtons.Length : 0;
        if (selectedIndex >= 0 && selectedIndex < count && toggleButtons[selectedIndex] != null)
        {
            toggleButtons[selectedIndex].IsOn = true;
        }
        else
        {
            selectedIndex = -1;
            ButtonToggled(null);
        }
    }

    void ButtonToggled(lumoUIToggleButton button)
    {
        if (button != null && !button.isOn)
            return;
        if (toggleButtons != null)
        {
            foreach (lumoUIToggleButton other in toggleButtons)
            {
                if (other != null && other != button)
                    other.IsOn = false;
            }
        }
        if (button == selectedButton)
            return;
        selectedButton = button;
        selectedIndex = IndexOf(button);
        if (SelectedButtonChanged != null)
            SelectedButtonChanged(this);
        if (groupMessageTarget != null && changeMessage != null && changeMessage.Length > 0)
            groupMessageTarget.SendMessage(changeMessage, this, 0);
    }

    int IndexOf(lumoUIToggleButton button)
    {
        if (button == null || toggleButtons == null)
            return -1;
        for (int i = 0; i < toggleButtons.Length; ++i)
        {
            if (toggleButtons[i] == button)
                return i;
        }
        return -1;
    }
}
