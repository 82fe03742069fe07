using System;
using ArdynEngine;
using Object = ArdynEngine.Object;

// A scale that relates a design screen height to world units for a camera:
// from the orthographic size, or from the field of view and the camera's
// distance from the plane z = 0.
public class lumoPixelScale : MonoBehaviour
{
    const float kDegreesToRadians = 0.0174533f;

    // The camera measured: the object's own, else the main camera.
    public new Camera camera = null;
    public int targetHeight = 640;
    public float divisor = 1f;
    public float referenceHeight = 640f;
    // Per unit of distance; 0 for orthographic cameras.
    public float perspectiveFactor;
    // At the plane z = 0.
    public float pixelScale;

    static lumoPixelScale instance;

    public static lumoPixelScale Instance
    {
        get
        {
            if (instance == null)
            {
                instance = Object.FindObjectOfType(typeof(lumoPixelScale)) as lumoPixelScale;
                if (instance != null)
                    instance.UpdateScale();
            }
            return instance;
        }
    }

    public static float HalfHeightAtDistance(float fieldOfView, float distance)
    {
        return Mathf.Tan(fieldOfView * kDegreesToRadians * 0.5f) * Mathf.Abs(distance);
    }

    // The half height an engine camera sees at depth z: its orthographic
    // size, or the half height of its perspective view at that distance.
    public static float HalfHeightSeenBy(Camera seeing, float z)
    {
        if (seeing.orthographic)
            return seeing.orthographicSize;
        return HalfHeightAtDistance(seeing.fieldOfView, z - seeing.transform.position.z);
    }

    public bool IsOrthographic { get { return camera.orthographic; } }

    void Awake()
    {
        UpdateScale();
        instance = this;
    }

    public virtual void UpdateScale()
    {
        float factor = targetHeight / referenceHeight;
        Camera own = GetComponent<Camera>();
        if (own != null)
            camera = own;
        if (camera == null)
            camera = Camera.main;
        if (camera == null)
            return;
        if (camera.orthographic)
        {
            pixelScale = factor * camera.orthographicSize / divisor;
            perspectiveFactor = 0f;
        }
        else
        {
            perspectiveFactor = factor * Mathf.Tan(camera.fieldOfView * kDegreesToRadians * 0.5f) / divisor;
            pixelScale = perspectiveFactor * -camera.transform.position.z;
        }
    }
}
