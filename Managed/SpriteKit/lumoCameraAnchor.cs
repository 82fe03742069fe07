using System;
using ArdynEngine;

// Keeps its game object at a corner, an edge centre or the centre of a
// camera's screen, plus an offset in native pixels.
public class lumoCameraAnchor : MonoBehaviour
{
    // The first layout's camera reference; moved to anchorCamera on first read.
    public Component legacyAnchorCamera;
    public Camera anchorCamera;
    [NonSerialized] Camera cachedForCamera;
    [NonSerialized] lumoCamera cachedKitCamera;
    [NonSerialized] Transform cachedTransform;
    // The first layout numbered the rows from the top; -1 once converted.
    public int legacyAnchor = -1;
    // 0-2 lower left, centre, right; 3-5 middle; 6-8 upper.
    public int anchorPoint = 6;
    public bool anchorToNativeBounds;
    public Vector2 anchorOffsetPixels;

    public int AnchorPoint
    {
        get
        {
            if (legacyAnchor != -1)
            {
                anchorPoint = ConvertLegacyAnchor(legacyAnchor);
                legacyAnchor = -1;
            }
            return anchorPoint;
        }
        set { anchorPoint = value; }
    }

    public Vector2 AnchorOffsetPixels { get { return anchorOffsetPixels; } set { anchorOffsetPixels = value; } }
    public bool AnchorToNativeBounds { get { return anchorToNativeBounds; } set { anchorToNativeBounds = value; } }

    public Camera AnchorCamera
    {
        get
        {
            if (legacyAnchorCamera != null)
            {
                anchorCamera = legacyAnchorCamera.GetComponent<Camera>();
                legacyAnchorCamera = null;
            }
            return anchorCamera;
        }
        set
        {
            anchorCamera = value;
            cachedForCamera = null;
        }
    }

    public lumoCamera AnchorKitCamera
    {
        get
        {
            if (cachedForCamera != anchorCamera)
            {
                cachedKitCamera = anchorCamera != null ? anchorCamera.GetComponent<lumoCamera>() : null;
                cachedForCamera = anchorCamera;
            }
            return cachedKitCamera;
        }
    }

    Transform OwnTransform
    {
        get
        {
            if (cachedTransform == null)
                cachedTransform = transform;
            return cachedTransform;
        }
    }

    // Rows 0-2 and 6-8 trade places; anything else is kept.
    public static int ConvertLegacyAnchor(int legacy)
    {
        if (legacy >= 0 && legacy <= 2)
            return legacy + 6;
        if (legacy >= 6 && legacy <= 8)
            return legacy - 6;
        return legacy;
    }

    // The anchor point of a rectangle, with the given z; an unknown anchor
    // gives the origin.
    public static Vector3 AnchorPosition(int anchor, Rect area, float z)
    {
        float lower = area.y, upper = area.y + area.height, middle = (lower + upper) * 0.5f;
        float left = area.x, right = area.x + area.width, centre = (left + right) * 0.5f;
        switch (anchor)
        {
        case 0: return new Vector3(left, lower, z);
        case 1: return new Vector3(centre, lower, z);
        case 2: return new Vector3(right, lower, z);
        case 3: return new Vector3(left, middle, z);
        case 4: return new Vector3(centre, middle, z);
        case 5: return new Vector3(right, middle, z);
        case 6: return new Vector3(left, upper, z);
        case 7: return new Vector3(centre, upper, z);
        case 8: return new Vector3(right, upper, z);
        default: return new Vector3(0f, 0f, 0f);
        }
    }

    void Start() { UpdateAnchoring(); }

    void Update() { UpdateAnchoring(); }

    public void ForceUpdateAnchoring() { UpdateAnchoring(); }

    // With an orthographic kit camera the point comes from its extents in
    // world units and is written as the local position; otherwise it comes
    // from the engine camera's pixel rectangle and is written as the world
    // position. Unchanged positions are not written.
    void UpdateAnchoring()
    {
        Camera camera = AnchorCamera;
        if (camera == null)
            return;
        Transform own = OwnTransform;
        Vector3 position = own.localPosition;
        float pixelSize = 1f;
        lumoCamera kitCamera = AnchorKitCamera;
        if (kitCamera != null && kitCamera.Settings.projection == 1)
            kitCamera = null;
        Rect area;
        if (kitCamera == null)
            area = new Rect(0f, 0f, (float)camera.pixelWidth, (float)camera.pixelHeight);
        else
        {
            area = anchorToNativeBounds ? kitCamera.NativeScreenExtents : kitCamera.ScreenExtents;
            pixelSize = kitCamera.WorldSizePerPixel(1f);
        }
        Vector3 target = AnchorPosition(AnchorPoint, area, position.z) +
                         new Vector3(pixelSize * anchorOffsetPixels.x, pixelSize * anchorOffsetPixels.y, 0f);
        if (kitCamera != null)
        {
            if (position != target)
                own.localPosition = target;
        }
        else
        {
            Vector3 world = camera.ScreenToWorldPoint(target);
            if (own.position != world)
                own.position = world;
        }
    }
}
