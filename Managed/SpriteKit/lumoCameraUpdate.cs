using System;
using ArdynEngine;

// What a kit camera reads and writes of its engine camera: the engine
// messages, the data upgrade and the matrix update before every cull.
public partial class lumoCamera
{
    // The engine camera of this game object, cached once found.
    public Camera EngineCamera
    {
        get
        {
            if (cachedEngineCamera == null)
            {
                cachedEngineCamera = GetComponent<Camera>();
                if (cachedEngineCamera == null)
                    Debug.LogError("lumoCamera '" + name + "' needs an engine Camera on its game object");
            }
            return cachedEngineCamera;
        }
    }

    // The engine camera whose pixel size drives this camera: the settings
    // source's, for a clipped camera whose source covers its full viewport.
    public Camera ScreenCamera
    {
        get
        {
            if (clipToRegion && settingsSource != null)
            {
                Camera sourceCamera = settingsSource.EngineCamera;
                if (sourceCamera != null && sourceCamera.rect == sourceFullRect)
                    return sourceCamera;
            }
            return EngineCamera;
        }
    }

    public Vector2 GetScreenPixelSize()
    {
        Camera camera = ScreenCamera;
        if (camera == null)
            return new Vector2(0f, 0f);
        return new Vector2((float)camera.pixelWidth, (float)camera.pixelHeight);
    }

    // The first override of the settings camera that matches the screen.
    public lumoCameraResolutionOverride CurrentResolutionOverride
    {
        get
        {
            Vector2 pixels = GetScreenPixelSize();
            int width = (int)pixels.x;
            int height = (int)pixels.y;
            lumoCameraResolutionOverride[] rules = SettingsCamera.resolutionOverrideList;
            if (rules == null)
                return null;
            foreach (lumoCameraResolutionOverride rule in rules)
            {
                if (rule != null && rule.Match(width, height))
                    return rule;
            }
            return null;
        }
    }

    // The first registered camera whose engine camera renders the layer.
    public static lumoCamera CameraForLayer(int layer)
    {
        int bit = 1 << (layer & 31);
        foreach (lumoCamera camera in allCameras)
        {
            Camera engineCamera = camera.EngineCamera;
            if (engineCamera != null && (engineCamera.cullingMask & bit) != 0)
                return camera;
        }
        return null;
    }

    // Adds the camera to the list of all once. The list is searched as its
    // Contains would (an entry that equals the camera by the engine's object
    // equality), but without the list's default equality comparer, which
    // the runtime picks by reflection at its first use: a start had that as
    // the first use of any, and compiled the reflection for it.
    static void Register(lumoCamera camera)
    {
        for (int i = 0; i < allCameras.Count; ++i)
        {
            lumoCamera each = allCameras[i];
            if ((object)each != null && each.Equals(camera))
                return;
        }
        allCameras.Add(camera);
    }

    void Awake()
    {
        MigrateStoredData();
        Register(this);
        lumoCamera source = SettingsCamera;
        if (source.cameraSettings.projection == 1)
        {
            Camera camera = EngineCamera;
            if (camera != null)
                camera.transparencySortMode = (TransparencySortMode)source.cameraSettings.transparencySortMode;
        }
    }

    void OnEnable()
    {
        if (EngineCamera != null)
            UpdateCameraMatrices();
        if (!clipToRegion)
            instance = this;
        Register(this);
    }

    void OnDestroy()
    {
        allCameras.Remove(this);
    }

    // Text changes of this frame are drawn by this cull.
    void OnPreCull()
    {
        lumoUpdateManager.CommitNow();
        UpdateCameraMatrices();
    }

    // Brings data stored by the first layout to the current one: that
    // layout was orthographic at one pixel per unit from the lower-left
    // corner, and took viewport and perspective from the engine camera.
    public void MigrateStoredData()
    {
        // Current data is the rule: the migration compiles only for data
        // that needs it.
        if (dataVersion != CurrentDataVersion)
            MigrateFromOlderLayout();
    }

    void MigrateFromOlderLayout()
    {
        if (dataVersion == 0)
        {
            cameraSettings.projection = 0;
            cameraSettings.pixelsPerUnit = 1f;
            cameraSettings.orthographicType = 0;
            cameraSettings.origin = 0;
            if (resolutionOverrideList != null)
            {
                foreach (lumoCameraResolutionOverride rule in resolutionOverrideList)
                {
                    if (rule != null)
                        rule.Upgrade();
                }
            }
            Camera camera = GetComponent<Camera>();
            if (camera != null)
            {
                cameraSettings.rect = camera.rect;
                if (!camera.orthographic)
                {
                    cameraSettings.projection = 1;
                    cameraSettings.fieldOfView = camera.fieldOfView * zoom;
                }
                camera.hideFlags = 3;
            }
        }
        Debug.Log("lumoCamera '" + name + "' upgraded from data version " + dataVersion);
        dataVersion = CurrentDataVersion;
    }

    // Writes viewport, projection mode, field of view and projection matrix
    // of the engine camera, and the extents of this camera.
    public void UpdateCameraMatrices()
    {
        MigrateStoredData();
        if (!clipToRegion)
            instance = this;
        Camera camera = EngineCamera;
        if (camera == null)
            return;
        lumoCamera source = SettingsCamera;
        lumoCameraSettings settings = source.cameraSettings;
        if (camera.rect != cameraSettings.rect)
            camera.rect = cameraSettings.rect;
        targetResolution = GetScreenPixelSize();

        if (settings.projection == 1)
        {
            if (camera.orthographic)
                camera.orthographic = false;
            float fieldOfView = Mathf.Min(179.9f, settings.fieldOfView / Mathf.Max(0.001f, zoom));
            if (camera.fieldOfView != fieldOfView)
                camera.fieldOfView = fieldOfView;
            float aspect = camera.aspect;
            screenExtents = new Rect(-aspect, -1f, 2f * aspect, 2f);
            nativeScreenExtents = screenExtents;
            camera.ResetProjectionMatrix();
            return;
        }

        if (!camera.orthographic)
            camera.orthographic = true;
        Matrix4x4 projection = UpdateCameraProjection(source, source.CurrentResolutionOverride, targetResolution, true,
                                                      ref screenExtents, ref nativeScreenExtents);
        int orientation = Screen.orientation;
        if (PlatformCode == 21 && (orientation == 3 || orientation == 4))
        {
            Quaternion turn = Quaternion.Euler(0f, 0f, orientation == 4 ? 90f : -90f);
            projection = Matrix4x4.TRS(Vector3.Zero, turn, Vector3.One) * projection;
        }
        if (camera.projectionMatrix != projection)
            camera.projectionMatrix = projection;
    }

    // The orthographic matrix for the screen; writes the engine camera's
    // viewport and this camera's extents.
    public Matrix4x4 UpdateCameraProjection(lumoCamera source, lumoCameraResolutionOverride rule, Vector2 screen, bool halfTexel,
                                            ref Rect screenArea, ref Rect nativeArea)
    {
        Camera camera = EngineCamera;
        Rect viewport;
        Matrix4x4 projection = ComputeProjection(source, rule, screen, halfTexel, camera.nearClipPlane, camera.farClipPlane,
                                                 out viewport, out screenArea, out nativeArea);
        if (camera.rect != viewport)
            camera.rect = viewport;
        return projection;
    }
}
