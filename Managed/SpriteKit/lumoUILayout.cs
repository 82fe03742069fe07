using System;
using System.Collections.Generic;
using ArdynEngine;

// A rectangle in the object's local x-y plane, between two corners, that
// resizes its items when the corners move. After every change the origin
// is the rectangle's top-left corner.
public class lumoUILayout : MonoBehaviour
{
    public List<lumoUILayoutItem> layoutItems = new List<lumoUILayoutItem>();
    public Vector3 boundsMin = new Vector3(0f, -1f, 0f);
    public Vector3 boundsMax = new Vector3(1f, 0f, 0f);
    // Keep the object's box collider matched to the bounds.
    public bool fitsCollider;

    // Raised after each bounds change with the minimum- and maximum-corner
    // deltas.
    public event Action<Vector3, Vector3> BoundsChanged;

    public int ItemCount { get { return layoutItems.Count; } }

    public Vector3 WorldMin { get { return transform.localToWorldMatrix.TransformPoint(boundsMin); } }
    public Vector3 WorldMax { get { return transform.localToWorldMatrix.TransformPoint(boundsMax); } }

    public void SetWorldBounds(Vector3 worldMin, Vector3 worldMax)
    {
        Matrix4x4 toLocal = transform.worldToLocalMatrix;
        ApplyBoundsDelta(toLocal.TransformPoint(worldMin) - boundsMin, toLocal.TransformPoint(worldMax) - boundsMax, true);
    }

    public void Relayout()
    {
        ApplyBoundsDelta(new Vector3(0f, 0f, 0f), new Vector3(0f, 0f, 0f), true);
    }

    protected void RaiseBoundsChanged(Vector3 deltaMin, Vector3 deltaMax)
    {
        if (BoundsChanged != null)
            BoundsChanged(deltaMin, deltaMax);
    }

    // Moves the corners by the deltas; with updateChildren the items follow
    // the edges they are anchored to, without it they only stay where they
    // were in the world.
    public virtual void ApplyBoundsDelta(Vector3 deltaMin, Vector3 deltaMax, bool updateChildren)
    {
        foreach (lumoUILayoutItem item in layoutItems)
            item.cachedPosition = item.target.transform.position;

        boundsMin += deltaMin;
        boundsMax += deltaMax;
        Vector3 corner = new Vector3(boundsMin.x, boundsMax.y, 0f);
        transform.position += transform.localToWorldMatrix.TransformDirection(corner);
        boundsMin -= corner;
        boundsMax -= corner;

        if (fitsCollider)
        {
            BoxCollider box = GetComponent<BoxCollider>();
            if (box != null)
            {
                box.center += (deltaMin + deltaMax) * 0.5f - corner;
                box.size += deltaMax - deltaMin;
            }
        }

        foreach (lumoUILayoutItem item in layoutItems)
            MoveItem(item, deltaMin, deltaMax, updateChildren);

        RaiseBoundsChanged(deltaMin, deltaMax);
    }

    void MoveItem(lumoUILayoutItem item, Vector3 deltaMin, Vector3 deltaMax, bool updateChildren)
    {
        Transform target = item.target.transform;
        Vector3 shift = transform.worldToLocalMatrix.TransformDirection(target.position - item.cachedPosition);
        Vector3 lowDelta = -shift;
        Vector3 highDelta = -shift;
        if (updateChildren)
        {
            lowDelta.x += item.anchorMinX ? deltaMin.x : item.anchorMaxX ? deltaMax.x : 0f;
            lowDelta.y += item.anchorMinY ? deltaMin.y : item.anchorMaxY ? deltaMax.y : 0f;
            highDelta.x += item.anchorMaxX ? deltaMax.x : item.anchorMinX ? deltaMin.x : 0f;
            highDelta.y += item.anchorMaxY ? deltaMax.y : item.anchorMinY ? deltaMin.y : 0f;
        }

        if (item.sprite != null || item.meshShape != null || item.childLayout != null)
        {
            Matrix4x4 toTarget = transform.localToWorldMatrix * target.worldToLocalMatrix;
            lowDelta = toTarget.TransformDirection(lowDelta);
            highDelta = toTarget.TransformDirection(highDelta);
        }

        if (item.sprite != null)
        {
            item.sprite.MoveBoundsEdges(lowDelta, highDelta);
        }
        else if (item.meshShape != null)
        {
            item.meshShape.Reshape(lowDelta, highDelta);
        }
        else if (item.childLayout != null)
        {
            item.childLayout.ApplyBoundsDelta(lowDelta, highDelta, true);
        }
        else
        {
            Vector3 offset = lowDelta;
            if (item.anchorMinX && item.anchorMaxX)
                offset.x = (lowDelta.x + highDelta.x) * 0.5f;
            if (item.anchorMaxY && item.anchorMinY)
                offset.y = (lowDelta.y + highDelta.y) * 0.5f;
            // The local-axis values go onto the world position unchanged.
            target.position += offset;
        }
    }

    // Makes the bounds those of the object's box collider, keeping the
    // direct children and the collider where they are.
    public void FitToCollider()
    {
        BoxCollider box = GetComponent<Collider>() as BoxCollider;
        if (box == null)
            return;
        Bounds world = box.bounds;
        Matrix4x4 toLocal = transform.worldToLocalMatrix;
        Vector3 before = transform.position;
        ApplyBoundsDelta(toLocal.TransformPoint(world.min) - boundsMin, toLocal.TransformPoint(world.max) - boundsMax, true);
        Vector3 move = toLocal.TransformDirection(transform.position - before);
        for (int i = 0; i < transform.childCount; ++i)
        {
            Transform child = transform.GetChild(i);
            child.localPosition -= move;
        }
        box.center -= move;
        fitsCollider = true;
    }
}
