using System;
using ArdynEngine;

// A two-state button: an item's click (or press) switches it between on and
// off, showing one of two objects. A button that is on and in a group
// ignores the user, so a group's selected button cannot switch itself off.
public class lumoUIToggleButton : lumoUIItemControl
{
    public GameObject offStateObject;
    public GameObject onStateObject;
    public string toggleMessage = "";
    public bool toggleOnPress;
    public bool isOn = true;
    public bool inToggleGroup;

    public event Action<lumoUIToggleButton> Toggled;

    // A silent set: announces the change, sends no message.
    public bool IsOn
    {
        get { return isOn; }
        set
        {
            if (isOn != value)
            {
                isOn = value;
                ShowState();
                if (Toggled != null)
                    Toggled(this);
            }
        }
    }

    public bool InToggleGroup { get { return inToggleGroup; } set { inToggleGroup = value; } }

    void OnEnable()
    {
        if (uiItem == null)
            return;
        if (toggleOnPress)
            uiItem.Pressed += UserToggle;
        else
            uiItem.Clicked += UserToggle;
    }

    void OnDisable()
    {
        if (uiItem == null)
            return;
        uiItem.Pressed -= UserToggle;
        uiItem.Clicked -= UserToggle;
    }

    void Start()
    {
        ShowState();
    }

    void ShowState()
    {
        SetObjectActiveIfPresent(offStateObject, !isOn);
        SetObjectActiveIfPresent(onStateObject, isOn);
    }

    void UserToggle()
    {
        if (isOn && inToggleGroup)
            return;
        isOn = !isOn;
        ShowState();
        if (Toggled != null)
            Toggled(this);
        SendControlMessage(toggleMessage, this);
    }
}
