using System;
using ArdynEngine;

// Shows one object while its item is hovered and another while it is not.
public class lumoUIHoverItem : lumoUIItemControl
{
    public GameObject outStateObject;
    public GameObject overStateObject;
    public string hoverMessage = "";
    public bool isOver;

    public event Action<lumoUIHoverItem> HoverChanged;

    public bool IsOver { get { return isOver; } }

    public void SetIsOver(bool over)
    {
        if (over == isOver)
            return;
        isOver = over;
        ShowState();
        if (HoverChanged != null)
            HoverChanged(this);
        SendControlMessage(hoverMessage, this);
    }

    void OnEnable()
    {
        if (uiItem == null)
            return;
        uiItem.HoverEntered += HoverOver;
        uiItem.HoverExited += HoverOut;
    }

    void OnDisable()
    {
        if (uiItem == null)
            return;
        uiItem.HoverEntered -= HoverOver;
        uiItem.HoverExited -= HoverOut;
    }

    void Start()
    {
        ShowState();
    }

    void HoverOver() { SetIsOver(true); }
    void HoverOut() { SetIsOver(false); }

    void ShowState()
    {
        SetObjectActiveIfPresent(overStateObject, isOver);
        SetObjectActiveIfPresent(outStateObject, !isOver);
    }
}
