using System;
using ArdynEngine;

// Shows an up, a down or a hover object for its item; down and hover may
// share one object, which then shows while either holds.
public class lumoUIUpDownHoverButton : lumoUIItemControl
{
    public GameObject upStateObject;
    public GameObject downStateObject;
    public GameObject hoverStateObject;
    public string highlightMessage = "";
    public event Action<lumoUIUpDownHoverButton> HighlightChanged;
    public bool upOnRelease;
    [NonSerialized] bool isDown;
    [NonSerialized] bool isHovered;

    public bool UpOnRelease { get { return upOnRelease; } set { upOnRelease = value; } }
    public bool IsHighlighted { get { return isDown || isHovered; } }

    void OnEnable()
    {
        if (uiItem == null)
            return;
        uiItem.Pressed += Down;
        if (upOnRelease)
            uiItem.Released += Up;
        else
            uiItem.Unpressed += Up;
        uiItem.HoverEntered += HoverOver;
        uiItem.HoverExited += HoverOut;
    }

    void OnDisable()
    {
        if (uiItem == null)
            return;
        uiItem.Pressed -= Down;
        uiItem.Released -= Up;
        uiItem.Unpressed -= Up;
        uiItem.HoverEntered -= HoverOver;
        uiItem.HoverExited -= HoverOut;
    }

    void Start()
    {
        ShowState();
    }

    public void ShowState()
    {
        SetObjectActiveIfPresent(upStateObject, !isDown && !isHovered);
        if (downStateObject == hoverStateObject)
        {
            SetObjectActiveIfPresent(downStateObject, isDown || isHovered);
        }
        else
        {
            SetObjectActiveIfPresent(downStateObject, isDown);
            SetObjectActiveIfPresent(hoverStateObject, isHovered);
        }
    }

    // False clears the press look too.
    public void SetForcedHover(bool value)
    {
        if (value == isDown && !isHovered)
            return;
        if (value)
        {
            isHovered = true;
        }
        else
        {
            isDown = false;
            isHovered = false;
        }
        ShowState();
        Raise();
        SendControlMessage(highlightMessage, this);
    }

    void Down()
    {
        if (isDown)
            return;
        isDown = true;
        ShowState();
        if (!isHovered)
            Raise();
    }

    void Up()
    {
        if (!isDown)
            return;
        isDown = false;
        ShowState();
        if (!isHovered)
            Raise();
    }

    void HoverOver()
    {
        if (isHovered)
            return;
        isHovered = true;
        ShowState();
        if (!isDown)
            Raise();
    }

    void HoverOut()
    {
        if (!isHovered)
            return;
        isHovered = false;
        ShowState();
        if (!isDown)
            Raise();
    }

    void Raise()
    {
        if (HighlightChanged != null)
            HighlightChanged(this);
    }
}
