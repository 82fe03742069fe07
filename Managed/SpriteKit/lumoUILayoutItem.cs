using System;
using ArdynEngine;

// One thing a UI layout resizes or moves: a sprite, a mesh shape, a nested
// layout, or else its game object, following the layout's edges it is
// anchored to.
[Serializable]
public class lumoUILayoutItem
{
    public lumoBaseSprite sprite;
    public lumoUIMeshShape meshShape;
    public lumoUILayout childLayout;
    public GameObject target;
    public bool anchorMinX;
    public bool anchorMaxX;
    public bool anchorMaxY;
    public bool anchorMinY;
    // Box layouts: keep the nested layout's own extent along the stacking axis.
    public bool fixedSize;
    // Box layouts: above 0, this percentage of the space earlier percentage
    // items left unclaimed.
    public float sizePercent = -1f;
    // Box layouts: the share of what is left for the other items.
    public float fillWeight = 1f;
    // Kept with the stored data; no layout reads them.
    public int spareA;
    public int spareB;
    // The target's world position at the start of the latest bounds change.
    public Vector3 cachedPosition;

    public static lumoUILayoutItem CreateFixedSizeItem()
    {
        lumoUILayoutItem item = new lumoUILayoutItem();
        item.fixedSize = true;
        return item;
    }
}
