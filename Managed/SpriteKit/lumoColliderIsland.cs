using System;
using ArdynEngine;

// A hand-drawn collider outline of a source sprite: a closed loop when
// connected, else an open chain.
[Serializable]
public class lumoColliderIsland
{
    public Vector2[] points = new Vector2[0];
    public bool connected = true;

    // A loop needs three points, a chain two.
    public bool IsValid()
    {
        int count = points != null ? points.Length : 0;
        return connected ? count >= 3 : count >= 2;
    }

    public void CopyFrom(lumoColliderIsland other)
    {
        connected = other.connected;
        points = other.points != null ? (Vector2[])other.points.Clone() : null;
    }

    public bool CompareTo(lumoColliderIsland other)
    {
        return connected == other.connected && lumoSpriteSourceRecords.SameArrays(points, other.points, (a, b) => a == b);
    }
}
