using System;
using ArdynEngine;

// A named extra shape of a sprite: a point (kind 0) or a circle (kind 1,
// radius the first value).
[Serializable]
public class lumoSpriteCustomShape
{
    public string name = "";
    public Vector3[] points = new Vector3[0];
    public float[] values = new float[0];
    public int shapeKind;
    public Vector3 origin;
    public float weight;

    public lumoSpriteCustomShape()
    {
    }

    public lumoSpriteCustomShape(int shapeKind, Vector3 origin, float weight)
    {
        this.shapeKind = shapeKind;
        this.origin = origin;
        this.weight = weight;
    }

    public float GetRadius() { return shapeKind == 1 ? values[0] : 0f; }

    public Vector3 GetPoint() { return shapeKind == 0 ? points[0] : new Vector3(0f, 0f, 0f); }
}
