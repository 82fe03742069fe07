using System;
using ArdynEngine;

// A named point of a sprite, in local units before the sprite's scale, with
// an angle in degrees about z.
[Serializable]
public class lumoSpriteAttachPointData
{
    public string name = "";
    public Vector3 position;
    public float angle;

    public lumoSpriteAttachPointData()
    {
    }

    public void CopyFrom(lumoSpriteAttachPointData other)
    {
        name = other.name;
        position = other.position;
        angle = other.angle;
    }

    public bool CompareTo(lumoSpriteAttachPointData other)
    {
        return name == other.name && position == other.position && angle == other.angle;
    }
}
