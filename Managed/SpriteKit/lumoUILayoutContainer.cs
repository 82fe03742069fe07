using System;
using ArdynEngine;

// A layout whose items are nested layouts placed by a rule of the derived
// class each time the bounds change.
public abstract class lumoUILayoutContainer : lumoUILayout
{
    // The extent of the arranged content.
    public Vector2 contentSize;

    public event Action ContentChanged;

    public Vector2 ContentSize { get { return contentSize; } }

    public void AddLayout(lumoUILayout layout, lumoUILayoutItem item)
    {
        Attach(layout, item);
        layoutItems.Add(item);
        layout.transform.parent = transform;
        Relayout();
    }

    public void InsertLayout(lumoUILayout layout, lumoUILayoutItem item, int index)
    {
        Attach(layout, item);
        layoutItems.Insert(index, item);
        layout.transform.parent = transform;
        Relayout();
    }

    static void Attach(lumoUILayout layout, lumoUILayoutItem item)
    {
        item.target = layout.gameObject;
        item.childLayout = layout;
    }

    // Refreshes the container also when the layout is none of its items.
    public void RemoveLayout(lumoUILayout layout)
    {
        for (int i = 0; i < layoutItems.Count; ++i)
        {
            if (layoutItems[i].childLayout == layout)
            {
                layoutItems.RemoveAt(i);
                layout.transform.parent = null;
                break;
            }
        }
        Relayout();
    }

    // The items are only arranged: no anchors, no collider, no
    // BoundsChanged.
    public override void ApplyBoundsDelta(Vector3 deltaMin, Vector3 deltaMax, bool updateChildren)
    {
        boundsMin += deltaMin;
        boundsMax += deltaMax;
        Vector3 corner = new Vector3(boundsMin.x, boundsMax.y, 0f);
        // Straight onto the world position, unlike the base layout.
        transform.position += corner;
        boundsMin -= corner;
        boundsMax -= corner;
        ArrangeItems();
        if (ContentChanged != null)
            ContentChanged();
    }

    public abstract void ArrangeItems();
}
