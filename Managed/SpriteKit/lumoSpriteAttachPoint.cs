using System;
using System.Collections.Generic;
using ArdynEngine;

// Keeps one child transform per named attach point of the sprite shown on
// its object: on every sprite change the children move, scale and turn to
// the new definition's points, missing ones are made, and, when asked, those
// whose point the new sprite lacks are deactivated. Objects parented to the
// children follow the sprite's animation.
public class lumoSpriteAttachPoint : MonoBehaviour
{
    // One mark per list entry, shared by every component and cleared after
    // each update.
    static bool[] marks = new bool[32];

    [NonSerialized] public lumoBaseSprite sprite;
    public List<Transform> attachPoints = new List<Transform>();
    public bool hideMissingPoints;

    void Awake()
    {
        if (sprite == null)
            sprite = GetComponent<lumoBaseSprite>();
        if (sprite != null)
            FollowSpriteChange(sprite);
    }

    void OnEnable()
    {
        if (sprite != null)
            sprite.Changed += FollowSpriteChange;
    }

    void OnDisable()
    {
        if (sprite != null)
            sprite.Changed -= FollowSpriteChange;
    }

    public void FollowSpriteChange(lumoBaseSprite changed)
    {
        lumoSpriteAttachPointData[] points = changed.GetCurrentDefinition().attachPoints;
        int needed = Math.Max(points.Length, attachPoints.Count);
        if (needed > marks.Length)
            marks = new bool[Math.Max(needed, 2 * marks.Length)];
        foreach (lumoSpriteAttachPointData point in points)
        {
            bool found = false;
            for (int i = 0; i < attachPoints.Count; ++i)
            {
                Transform child = attachPoints[i];
                if (child != null && string.Equals(child.gameObject.name, point.name, StringComparison.Ordinal))
                {
                    PlacePointTransform(changed, point, child);
                    marks[i] = true;
                    found = true;
                }
            }
            if (found)
                continue;
            Transform made = new GameObject(point.name).transform;
            made.parent = transform;
            PlacePointTransform(changed, point, made);
            if (attachPoints.Count >= marks.Length)
                Array.Resize(ref marks, 2 * marks.Length);
            marks[attachPoints.Count] = true;
            attachPoints.Add(made);
        }
        if (hideMissingPoints)
        {
            for (int i = 0; i < attachPoints.Count; ++i)
            {
                Transform child = attachPoints[i];
                if (child == null)
                    continue;
                GameObject holder = child.gameObject;
                if (marks[i] && !holder.activeSelf)
                    holder.SetActive(true);
                else if (!marks[i] && holder.activeSelf)
                    holder.SetActive(false);
            }
        }
        Array.Clear(marks, 0, Math.Min(attachPoints.Count, marks.Length));
    }

    // A flipped sprite mirrors its points and turns their angles the other
    // way.
    void PlacePointTransform(lumoBaseSprite shown, lumoSpriteAttachPointData point, Transform child)
    {
        Vector3 scale = shown.scale;
        child.localPosition = Vector3.Scale(point.position, scale);
        child.localScale = scale;
        child.localEulerAngles = new Vector3(0f, 0f, point.angle * Mathf.Sign(scale.x) * Mathf.Sign(scale.y));
    }
}
