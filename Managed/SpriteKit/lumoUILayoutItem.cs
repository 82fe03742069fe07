using System;
using ArdynEngine;

// One thing a UI layout resizes or moves: a sprite, a mesh shape, a nested
// layout, or else its game object, following the layout's edges it is
// anchored to.
[Serializable]
public class lumoUILayoutItem
{
    public lumoBaseSprite sprite = null;
    public lumoUIMeshShape meshShape = null;
    public lumoUILayout childLayout = null;
    public GameObject target = null;
    public bool anchorMinX = false;
    public bool anchorMaxX = false;
    public bool anchorMaxY = false;
    public bool anchorMinY = false;
    // Box layouts: keep the nested layout's own extent along the stacking axis.
    public bool fixedSize = false;
    // Box layouts: above 0, this percentage of the space earlier percentage
    // items left unclaimed.
    public float sizePercent = -1f;
    // Box layouts: the share of what is left for the other items.
    public float fillWeight = 1f;
    // Kept with the stored data; no layout reads them.
    public int spareA = 0;
    public int spareB = 0;
    // The target's world position at the start of the latest bounds change.
    public Vector3 cachedPosition = new Vector3(0f, 0f, 0f);

    public static lumoUILayoutItem CreateFixedSizeItem()
    {
        lumoUILayoutItem item = new lumoUILayoutItem();
        item.fixedSize = true;
        return item;
    }
}
