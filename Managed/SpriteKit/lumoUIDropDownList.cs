using System;
using System.Collections.Generic;
using ArdynEngine;
using Object = ArdynEngine.Object;

// A button that shows the selected entry of a list of strings and unfolds
// one row per entry below itself; clicking a row selects its entry and folds
// the list. Rows are clones of a template row, made as the entries need
// them and kept (hidden) when the entries shrink.
public class lumoUIDropDownList : MonoBehaviour
{
    public const string RowObjectName = "lumoUIDropDownRow";

    public lumoUIItem expandButton;
    public lumoTextMesh selectionText;
    public lumoUIDropDownItem rowTemplate;
    public string[] initialEntries = new string[0];
    public string selectionMessage = "";
    public lumoUILayout listLayout;
    public lumoUILayout rowLayout;
    public float firstRowOffset = 1f;
    public int initialIndex;
    [NonSerialized] List<string> entries = new List<string>();
    [NonSerialized] List<lumoUIDropDownItem> rows = new List<lumoUIDropDownItem>();
    [NonSerialized] int selectedIndex;
    [NonSerialized] bool isExpanded;

    public event Action SelectionChanged;

    // The list itself: a changed list shows after RefreshRows.
    public List<string> Entries { get { return entries; } set { entries = value; } }
    public List<lumoUIDropDownItem> Rows { get { return rows; } }
    public bool IsExpanded { get { return isExpanded; } }

    public int SelectedIndex
    {
        get { return selectedIndex; }
        set
        {
            selectedIndex = Mathf.Clamp(value, 0, entries.Count - 1);
            ApplySelection();
        }
    }

    public string SelectedText
    {
        get { return selectedIndex >= 0 && selectedIndex < entries.Count ? entries[selectedIndex] : ""; }
    }

    public GameObject MessageTarget
    {
        get { return expandButton != null ? expandButton.messageTarget : null; }
        set
        {
            if (expandButton != null && expandButton.messageTarget != value)
                expandButton.messageTarget = value;
        }
    }

    public lumoUILayout ListLayout { get { return listLayout; } set { listLayout = value; } }
    public lumoUILayout RowLayout { get { return rowLayout; } set { rowLayout = value; } }

    void Awake()
    {
        entries.AddRange(initialEntries);
        selectedIndex = initialIndex;
        rowTemplate.gameObject.SetActive(false);
        RefreshRows();
    }

    void OnEnable()
    {
        expandButton.Pressed += ToggleExpanded;
    }

    void OnDisable()
    {
        expandButton.Pressed -= ToggleExpanded;
    }

    void OnDestroy()
    {
        foreach (lumoUIDropDownItem row in rows)
        {
            if (row == null)
                continue;
            row.RowSelected -= RowSelected;
            if (row.HoverButton != null)
                row.HoverButton.HighlightChanged -= RowHoverChanged;
        }
    }

    // Clones start inactive, like the template after wake.
    lumoUIDropDownItem MakeRow()
    {
        GameObject clone = (GameObject)Object.Instantiate(rowTemplate.gameObject);
        clone.name = RowObjectName;
        Transform template = rowTemplate.transform;
        clone.transform.parent = transform;
        clone.transform.localPosition = template.localPosition;
        clone.transform.localRotation = template.localRotation;
        clone.transform.localScale = template.localScale;
        lumoUIDropDownItem row = clone.GetComponent<lumoUIDropDownItem>();
        row.RowSelected += RowSelected;
        lumoUIUpDownHoverButton hover = clone.GetComponent<lumoUIUpDownHoverButton>();
        row.HoverButton = hover;
        hover.HighlightChanged += RowHoverChanged;
        return row;
    }

    public void RefreshRows()
    {
        for (int i = entries.Count; i < rows.Count; ++i)
            rows[i].gameObject.SetActive(false);
        while (rows.Count < entries.Count)
            rows.Add(MakeRow());
        for (int i = 0; i < entries.Count; ++i)
        {
            lumoUIDropDownItem row = rows[i];
            Vector3 position = row.transform.localPosition;
            if (listLayout != null && rowLayout != null)
                position.y = listLayout.boundsMin.y - i * (rowLayout.boundsMax.y - rowLayout.boundsMin.y);
            else
                position.y = -firstRowOffset - i * row.rowHeight;
            row.transform.localPosition = position;
            if (row.label != null)
                row.LabelText = entries[i];
            row.RowIndex = i;
        }
        ApplySelection();
    }

    // Raises and sends on every application, also when nothing changed.
    void ApplySelection()
    {
        if (selectedIndex < 0 || selectedIndex >= entries.Count)
            selectedIndex = 0;
        selectionText.text = selectedIndex < entries.Count ? entries[selectedIndex] : "";
        selectionText.Commit();
        if (SelectionChanged != null)
            SelectionChanged();
        GameObject target = MessageTarget;
        if (target != null && selectionMessage != null && selectionMessage.Length > 0)
            target.SendMessage(selectionMessage, this, 0);
    }

    void ToggleExpanded()
    {
        if (isExpanded)
            Fold();
        else
            Unfold();
    }

    void Unfold()
    {
        isExpanded = true;
        int shown = Math.Min(entries.Count, rows.Count);
        for (int i = 0; i < shown; ++i)
            rows[i].gameObject.SetActive(true);
        if (selectedIndex < rows.Count && rows[selectedIndex].HoverButton != null)
            rows[selectedIndex].HoverButton.SetForcedHover(true);
    }

    void Fold()
    {
        isExpanded = false;
        foreach (lumoUIDropDownItem row in rows)
            row.gameObject.SetActive(false);
    }

    void RowSelected(lumoUIDropDownItem row)
    {
        if (isExpanded)
            Fold();
        SelectedIndex = row.RowIndex;
    }

    // At most one row looks hovered.
    void RowHoverChanged(lumoUIUpDownHoverButton button)
    {
        if (!button.IsHighlighted)
            return;
        foreach (lumoUIDropDownItem row in rows)
        {
            if (row.HoverButton != null && row.HoverButton != button)
                row.HoverButton.SetForcedHover(false);
        }
    }
}
