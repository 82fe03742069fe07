using ArdynEngine;

// Stacks nested layouts in one column from the top down, or in one row from
// the left, with fixed, percentage and weighted sizes.
public class lumoUIBoxLayout : lumoUILayoutContainer
{
    public bool horizontal;
    // Each item spans the full extent across the stacking axis, less the
    // margin.
    public bool stretchAcross = true;
    // On each side: x left and right, y top and bottom.
    public Vector2 margin;
    public float spacing;

    public override void ArrangeItems()
    {
        int n = layoutItems.Count;
        if (n == 0)
            return;
        float availX = (boundsMax.x - boundsMin.x) - 2f * margin.x;
        float availY = (boundsMax.y - boundsMin.y) - 2f * margin.y;
        float free = (horizontal ? availX : availY) - spacing * (n - 1);

        float[] size = new float[n];
        float unclaimed = 1f;
        float leftover = free;
        float weightSum = 0f;
        for (int i = 0; i < n; ++i)
        {
            lumoUILayoutItem item = layoutItems[i];
            if (item.fixedSize)
            {
                Vector3 extent = item.childLayout.boundsMax - item.childLayout.boundsMin;
                size[i] = horizontal ? extent.x : extent.y;
                leftover -= size[i];
            }
            else if (item.sizePercent > 0f)
            {
                float fraction = unclaimed * item.sizePercent / 100f;
                size[i] = free * fraction;
                leftover -= size[i];
                unclaimed -= fraction;
            }
            else
            {
                weightSum += item.fillWeight;
            }
        }
        for (int i = 0; i < n; ++i)
        {
            lumoUILayoutItem item = layoutItems[i];
            if (!item.fixedSize && !(item.sizePercent > 0f))
                size[i] = leftover * item.fillWeight / weightSum;
        }

        contentSize = horizontal
            ? new Vector2(2f * margin.x + spacing * (n - 1), boundsMax.y - boundsMin.y)
            : new Vector2(boundsMax.x - boundsMin.x, 2f * margin.y + spacing * (n - 1));
        float offset = 0f;
        Matrix4x4 toWorld = transform.localToWorldMatrix;
        for (int j = 0; j < n; ++j)
        {
            lumoUILayoutItem item = layoutItems[j];
            Matrix4x4 toLayout = item.target.transform.localToWorldMatrix * transform.worldToLocalMatrix;
            Vector3 low;
            Vector3 high;
            if (horizontal)
            {
                float lowY, highY;
                if (stretchAcross)
                {
                    lowY = boundsMin.y + margin.y;
                    highY = boundsMax.y - margin.y;
                }
                else
                {
                    lowY = toLayout.TransformPoint(item.childLayout.boundsMin).y;
                    highY = toLayout.TransformPoint(item.childLayout.boundsMax).y;
                }
                float left = boundsMin.x + margin.x + offset;
                low = new Vector3(left, lowY, 0f);
                high = new Vector3(left + size[j], highY, 0f);
            }
            else
            {
                float lowX, highX;
                if (stretchAcross)
                {
                    lowX = boundsMin.x + margin.x;
                    highX = boundsMax.x - margin.x;
                }
                else
                {
                    lowX = toLayout.TransformPoint(item.childLayout.boundsMin).x;
                    highX = toLayout.TransformPoint(item.childLayout.boundsMax).x;
                }
                float top = boundsMax.y - margin.y - offset;
                low = new Vector3(lowX, top - size[j], 0f);
                high = new Vector3(highX, top, 0f);
            }
            item.childLayout.SetWorldBounds(toWorld.TransformPoint(low), toWorld.TransformPoint(high));
            offset += size[j] + spacing;
            if (horizontal)
                contentSize.x += size[j];
            else
                contentSize.y += size[j];
        }
    }
}
