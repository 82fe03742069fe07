using System;
using ArdynEngine;

// The outline of one 2D collider path, in local units.
[Serializable]
public class lumoColliderPath
{
    public Vector2[] points = new Vector2[0];
}
