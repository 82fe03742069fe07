using System;
using ArdynEngine;

// One row of a drop-down list: a clone of the list's template row. A click
// on its item reports the row to the list.
public class lumoUIDropDownItem : lumoUIItemControl
{
    public lumoTextMesh label;
    public float rowHeight = 1f;
    [NonSerialized] lumoUIUpDownHoverButton hoverButton;
    [NonSerialized] int rowIndex;

    public event Action<lumoUIDropDownItem> RowSelected;

    public int RowIndex { get { return rowIndex; } set { rowIndex = value; } }
    public lumoUIUpDownHoverButton HoverButton { get { return hoverButton; } set { hoverButton = value; } }

    // Committed at once, so that the row's mesh shows the text this frame.
    public string LabelText
    {
        get { return label.text; }
        set
        {
            label.text = value;
            label.Commit();
        }
    }

    void OnEnable()
    {
        if (uiItem != null)
            uiItem.Clicked += Click;
    }

    void OnDisable()
    {
        if (uiItem != null)
            uiItem.Clicked -= Click;
    }

    void Click()
    {
        if (RowSelected != null)
            RowSelected(this);
    }
}
