using System;
using ArdynEngine;

// What the clipped, sliced and tiled sprites share: their own mesh, the
// depth of the box collider they size, sizing that box to the rectangle
// they built, and resizing a rectangle given in pixels by moving its edges.
public abstract partial class lumoBaseSprite
{
    protected Mesh CreateOwnMesh()
    {
        Mesh made = new Mesh();
        made.hideFlags = 4;
        GiveToMeshFilter(made);
        return made;
    }

    protected void GiveToMeshFilter(Mesh shown)
    {
        MeshFilter filter = GetComponent<MeshFilter>();
        if (filter != null)
            filter.mesh = shown;
    }

    // The engine's box of the vertices, pushed back by the sorting order.
    protected void SetSortedBounds(Mesh shown)
    {
        shown.RecalculateBounds();
        shown.bounds = BoundsForSortingOrder(shown.bounds, ClampSortingOrder(sortingOrder));
    }

    protected void ShowCurrentMaterial()
    {
        Material wanted = GetCurrentDefinition().MaterialForTint(_color);
        Renderer renderer = GetOwnRenderer();
        if (renderer.sharedMaterial != wanted)
            renderer.material = wanted;
    }

    // The known box collider's centre z and half depth; 0 and 0.5 without
    // one.
    protected void BoxColliderDepth(out float centreZ, out float halfDepth)
    {
        centreZ = 0f;
        halfDepth = 0.5f;
        if (boxCollider != null)
        {
            centreZ = boxCollider.center.z;
            halfDepth = boxCollider.size.z * 0.5f;
        }
    }

    // Only colliders the sprite already knows are sized; none is made here.
    protected void SizeKnownBoxCollider(Vector3 centre, Vector3 halfSize)
    {
        lumoSpriteDefinition definition = GetCurrentDefinition();
        if (definition == null)
            return;
        if (definition.physicsWorld == 0 && boxCollider != null)
        {
            boxCollider.size = halfSize * 2f;
            boxCollider.center = centre;
        }
        else if (definition.physicsWorld == 1 && boxCollider2D != null)
        {
            boxCollider2D.size = new Vector2(2f * halfSize.x, 2f * halfSize.y);
            boxCollider2D.center = new Vector2(centre.x, centre.y);
        }
    }

    protected void TakeOwnBoxColliders()
    {
        if (boxCollider == null)
            boxCollider = GetComponent<BoxCollider>();
        if (boxCollider2D == null)
            boxCollider2D = GetComponent<BoxCollider2D>();
    }

    // Where the anchor lies on the rectangle, as fractions of its size.
    static Vector3 AnchorFraction(int anchor)
    {
        int column = anchor % 3, row = anchor / 3;
        if (anchor < 0 || anchor > 8)
            column = row = 0;
        return new Vector3(column * 0.5f, row * 0.5f, 0f);
    }

    // Moves the lower-left edges by minimumDelta and the upper-right ones by
    // maximumDelta for a rectangle of sizeInPixels placed by anchor: moves
    // the transform and answers the factors for the new size in pixels. The
    // scale is kept; the rectangle may not shrink below a tenth of a texel.
    protected Vector2 MovePixelRectangleEdges(Vector2 sizeInPixels, int anchor, Vector3 minimumDelta, Vector3 maximumDelta)
    {
        lumoSpriteDefinition definition = GetCurrentDefinition();
        Vector2 texel = definition.unitsPerPixel;
        float width = sizeInPixels.x * texel.x;
        float height = sizeInPixels.y * texel.y;
        Vector3 size = new Vector3(width * _scale.x, height * _scale.y, 0f);
        Vector3 oldMinimum = -Vector3.Scale(AnchorFraction(anchor), size);
        Vector3 newSize = size + maximumDelta - minimumDelta;
        float kx = newSize.x / width;
        float ky = newSize.y / height;
        if (Mathf.Abs(width * kx) < 0.1f * texel.x && Mathf.Abs(kx) < Mathf.Abs(_scale.x))
        {
            minimumDelta.x = 0f;
            kx = _scale.x;
        }
        if (Mathf.Abs(height * ky) < 0.1f * texel.y && Mathf.Abs(ky) < Mathf.Abs(_scale.y))
        {
            minimumDelta.y = 0f;
            ky = _scale.y;
        }
        float rx = Mathf.NearlyEqual(_scale.x, 0f) ? 0f : kx / _scale.x;
        float ry = Mathf.NearlyEqual(_scale.y, 0f) ? 0f : ky / _scale.y;
        Vector3 offset = minimumDelta + oldMinimum - new Vector3(oldMinimum.x * rx, oldMinimum.y * ry, 0f);
        offset.z = 0f;
        transform.position = transform.TransformPoint(offset);
        return new Vector2(rx, ry);
    }

    // Moves the left and lower edges by minimumDelta and the right and upper
    // edges by maximumDelta, through the scale and the transform; a sprite
    // may not shrink below a tenth of a texel.
    protected void MoveFullRectangleEdges(Vector3 minimumDelta, Vector3 maximumDelta)
    {
        lumoSpriteDefinition definition = GetCurrentDefinition();
        Vector3 magnitude = new Vector3(Mathf.Abs(_scale.x), Mathf.Abs(_scale.y), Mathf.Abs(_scale.z));
        Vector3 centre = definition.fullBounds[0];
        Vector3 size = definition.fullBounds[1];
        Vector3 oldMinimum = Vector3.Scale(centre, _scale) - 0.5f * Vector3.Scale(size, magnitude);
        Vector3 newSize = Vector3.Scale(size, magnitude) + maximumDelta - minimumDelta;
        float kx = newSize.x / size.x;
        float ky = newSize.y / size.y;
        if (size.x * kx < 0.1f * definition.unitsPerPixel.x && kx < magnitude.x)
        {
            minimumDelta.x = 0f;
            kx = magnitude.x;
        }
        if (size.y * ky < 0.1f * definition.unitsPerPixel.y && ky < magnitude.y)
        {
            minimumDelta.y = 0f;
            ky = magnitude.y;
        }
        float rx = Mathf.NearlyEqual(magnitude.x, 0f) ? 0f : kx / magnitude.x;
        float ry = Mathf.NearlyEqual(magnitude.y, 0f) ? 0f : ky / magnitude.y;
        Vector3 offset = minimumDelta + oldMinimum - new Vector3(oldMinimum.x * rx, oldMinimum.y * ry, 0f);
        offset.z = 0f;
        transform.position = transform.TransformPoint(offset);
        scale = new Vector3(_scale.x * rx, _scale.y * ry, _scale.z);
    }
}
