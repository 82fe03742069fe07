using ArdynEngine;

// Marks the engine camera on its game object as one the UI manager hit-tests
// touches and the mouse through. Registered with the manager while enabled.
public class lumoUICamera : MonoBehaviour
{
    public LayerMask raycastLayers = -1;
    public lumoUIRaycastType raycastType = lumoUIRaycastType.Ray3D;

    public Camera HostCamera { get { return camera; } }

    // A UI camera never hits layers its engine camera does not draw.
    // Read at each call; no layer when the engine camera is gone.
    public LayerMask EffectiveLayers
    {
        get
        {
            Camera host = HostCamera;
            return host != null ? raycastLayers & host.cullingMask : 0;
        }
    }

    public lumoUIRaycastType RaycastType { get { return raycastType; } }

    public void AssignRaycastLayers(LayerMask layers)
    {
        raycastLayers = layers;
    }

    // Both checks run again at every enable; a camera that fails one stays
    // off and unregistered.
    void OnEnable()
    {
        Camera host = HostCamera;
        if (host == null)
        {
            Debug.LogError("lumoUICamera on \"" + name + "\" has no Camera to hit-test through");
            enabled = false;
            return;
        }
        if (!host.orthographic && raycastType == lumoUIRaycastType.Point2D)
        {
            Debug.LogError("lumoUICamera on \"" + name + "\" tests 2D points, which needs an orthographic camera");
            enabled = false;
            return;
        }
        lumoUIManager.RegisterCamera(this);
    }

    void OnDisable()
    {
        lumoUIManager.UnregisterCamera(this);
    }
}
