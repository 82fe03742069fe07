using System;
using ArdynEngine;

// How a kit camera projects: orthographic sized by pixels per unit or by an
// orthographic size, or perspective with a field of view.
[Serializable]
public class lumoCameraSettings
{
    // 0 orthographic, 1 perspective.
    public int projection;
    public float orthographicSize = 10f;
    public float pixelsPerUnit = 100f;
    // 0 world (0, 0) at the lower-left corner of the screen, 1 at its centre.
    public int origin = 1;
    // 0 the size follows pixelsPerUnit, 1 it follows orthographicSize.
    public int orthographicType;
    // Handed to the engine camera unchanged.
    public int transparencySortMode;
    public float fieldOfView = 60f;
    public Rect rect = new Rect(0f, 0f, 1f, 1f);
}
