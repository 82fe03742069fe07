using System;
using System.Collections.Generic;
using ArdynEngine;

// A behaviour beside an engine camera that drives it for 2D work: a native
// resolution, projection settings and resolution overrides decide the
// viewport and the projection the engine camera draws with. This file holds
// the data, the queries and the projection arithmetic; lumoCameraUpdate.cs
// holds what reads and writes the engine camera.
public partial class lumoCamera : MonoBehaviour
{
    public const int CurrentDataVersion = 1;
    const float kDegreesToRadians = 0.0174532924f;

    public lumoCameraSettings cameraSettings = new lumoCameraSettings();
    public lumoCameraResolutionOverride[] resolutionOverrideList = new lumoCameraResolutionOverride[] { lumoCameraResolutionOverride.Default };
    // The camera whose settings, overrides and native resolution apply; null
    // means this camera.
    public lumoCamera settingsSource;
    [NonSerialized] Camera cachedEngineCamera;
    [NonSerialized] lumoCamera cachedSettingsCamera;
    public int dataVersion;
    public int nativeWidth = 960;
    public int nativeHeight = 640;
    public bool clipToRegion;
    // In native pixels of the settings source's screen; used truncated.
    public Rect clipRegion = new Rect(0f, 0f, 100f, 100f);
    public Vector2 targetResolution;
    public float zoom = 1f;
    public Vector2 previewResolution = new Vector2(960f, 640f);
    public Rect screenExtents = new Rect(0f, 0f, 0f, 0f);
    public Rect nativeScreenExtents = new Rect(0f, 0f, 0f, 0f);
    public Rect sourceFullRect = new Rect(0f, 0f, 1f, 1f);

    static List<lumoCamera> allCameras = new List<lumoCamera>();
    static lumoCamera instance;
    static bool platformCodeSet;
    static int platformCode;

    public lumoCameraSettings Settings { get { return cameraSettings; } }
    public float Zoom { get { return zoom; } set { zoom = Mathf.Max(0.01f, value); } }
    public float ZoomScale { get { return 1f / Mathf.Max(0.001f, zoom); } set { Zoom = 1f / Mathf.Max(0.001f, value); } }
    public Rect ScreenExtents { get { return screenExtents; } }
    public Rect NativeScreenExtents { get { return nativeScreenExtents; } }
    public Vector2 TargetResolution { get { return targetResolution; } }
    public Vector2 NativeResolution { get { return new Vector2(nativeWidth, nativeHeight); } }
    public Vector2 ScreenSize { get { return new Vector2(screenExtents.width, screenExtents.height); } }
    public Vector2 ScreenMaximum { get { return new Vector2(screenExtents.x + screenExtents.width, screenExtents.y + screenExtents.height); } }
    public Vector2 ScreenMaximumAlias { get { return ScreenMaximum; } }
    public Vector2 ScreenOffset { get { return new Vector2(screenExtents.x - nativeScreenExtents.x, screenExtents.y - nativeScreenExtents.y); } }

    public lumoCamera SettingsSource
    {
        get { return settingsSource; }
        set
        {
            if (settingsSource != value)
            {
                settingsSource = value;
                cachedSettingsCamera = null;
            }
        }
    }

    // The last camera without a clip region that was enabled or updated.
    public static lumoCamera Instance { get { return instance; } }

    // The engine's platform code, which decides the half-texel shift and the
    // landscape rotation; settable so both can be exercised off their
    // platforms.
    public static int PlatformCode
    {
        get { return platformCodeSet ? platformCode : Application.platform; }
        set { platformCode = value; platformCodeSet = true; }
    }

    public static void ResetPlatformCode() { platformCodeSet = false; }

    // Follows settingsSource to the camera whose settings apply; each camera
    // on the way caches its own answer. A chain that comes back on itself is
    // refused once with an error and the camera keeps its own settings.
    public lumoCamera SettingsCamera
    {
        get
        {
            if (cachedSettingsCamera == null)
            {
                if (settingsSource == null || settingsSource == this)
                    cachedSettingsCamera = this;
                else if (SourcesFormACycle())
                {
                    Debug.LogError("lumoCamera '" + name + "': its settings sources form a cycle; it uses its own settings");
                    cachedSettingsCamera = this;
                }
                else
                    cachedSettingsCamera = settingsSource.SettingsCamera;
            }
            return cachedSettingsCamera;
        }
    }

    bool SourcesFormACycle()
    {
        List<lumoCamera> seen = new List<lumoCamera>();
        seen.Add(this);
        for (lumoCamera camera = settingsSource; ; camera = camera.settingsSource)
        {
            if (camera.cachedSettingsCamera != null)
                return false;
            if (camera.settingsSource == null || camera.settingsSource == camera)
                return false;
            foreach (lumoCamera earlier in seen)
            {
                if (ReferenceEquals(earlier, camera))
                    return true;
            }
            seen.Add(camera);
        }
    }

    // World size of one native pixel at the given distance from the camera.
    public float WorldSizePerPixel(float distance)
    {
        lumoCamera source = SettingsCamera;
        lumoCameraSettings settings = source.cameraSettings;
        switch (settings.projection)
        {
        case 0:
            if (settings.orthographicType == 0)
                return 1f / settings.pixelsPerUnit;
            return 2f * settings.orthographicSize / source.nativeHeight;
        case 1:
            return 2f * Mathf.Tan(settings.fieldOfView * 0.5f * kDegreesToRadians) * distance / source.nativeHeight;
        default:
            return 1f;
        }
    }

    public static Vector2 GetOverrideScale(lumoCamera source, lumoCameraResolutionOverride rule, float screenWidth, float screenHeight)
    {
        if (rule == null)
            return new Vector2(1f, 1f);
        float widthRatio = screenWidth / source.nativeWidth;
        float heightRatio = screenHeight / source.nativeHeight;
        float scale;
        switch (rule.autoScale)
        {
        case 0:
            scale = rule.scale;
            break;
        case 1:
            scale = widthRatio;
            break;
        case 2:
            scale = heightRatio;
            break;
        case 3:
            scale = FitInside(source, screenWidth, screenHeight);
            break;
        case 4:
            return new Vector2(widthRatio, heightRatio);
        case 5:
            scale = FitInside(source, screenWidth, screenHeight);
            scale = scale > 1f ? Mathf.Floor(scale) : Mathf.Pow(2f, Mathf.Floor(Mathf.Log(scale, 2f)));
            break;
        case 6:
            scale = 1f;
            break;
        case 7:
            scale = Mathf.Max(widthRatio, heightRatio);
            break;
        default:
            scale = rule.scale;
            break;
        }
        return new Vector2(scale, scale);
    }

    // The ratio that keeps the whole native resolution on the screen.
    static float FitInside(lumoCamera source, float screenWidth, float screenHeight)
    {
        float nativeAspect = (float)source.nativeWidth / source.nativeHeight;
        if (screenWidth / screenHeight < nativeAspect)
            return screenWidth / source.nativeWidth;
        return screenHeight / source.nativeHeight;
    }

    // Where the lower-left corner of the screen lies, in screen pixels.
    public static Vector2 GetOverrideOffset(lumoCamera source, lumoCameraResolutionOverride rule, Vector2 scale, float screenWidth, float screenHeight)
    {
        if (rule == null)
            return new Vector2(0f, 0f);
        if (rule.fitMode == 1)
        {
            if (source.cameraSettings.origin != 0)
                return new Vector2(0f, 0f);
            return new Vector2(Mathf.Round((source.nativeWidth * scale.x - screenWidth) / 2f),
                               Mathf.Round((source.nativeHeight * scale.y - screenHeight) / 2f));
        }
        return -rule.offsetPixels;
    }

    // The orthographic projection of this camera for a screen of the given
    // pixel size, with the engine camera's clip planes: also the viewport the
    // engine camera takes and the extents of the screen and of the native
    // resolution in world units. The arithmetic is single precision.
    public Matrix4x4 ComputeProjection(lumoCamera source, lumoCameraResolutionOverride rule, Vector2 screen, bool halfTexel,
                                       float near, float far, out Rect viewport, out Rect screenArea, out Rect nativeArea)
    {
        float W = screen.x;
        float H = screen.y;
        Vector2 scale = GetOverrideScale(source, rule, W, H);
        float sx = scale.x;
        float sy = scale.y;
        Vector2 offset = GetOverrideOffset(source, rule, scale, W, H);
        float ox = offset.x;
        float oy = offset.y;
        float left = ox, lower = oy, right = W + ox, upper = H + oy;
        float nx = 0f, ny = 0f;
        bool clipped = false;
        viewport = cameraSettings.rect;
        if (!clipToRegion || settingsSource == null)
        {
            if (source.cameraSettings.origin == 1)
            {
                float halfWidth = (right - left) / 2f;
                float halfHeight = (upper - lower) / 2f;
                left -= halfWidth;
                right -= halfWidth;
                lower -= halfHeight;
                upper -= halfHeight;
                nx = -nativeWidth / 2f;
                ny = -nativeHeight / 2f;
            }
        }
        else
        {
            float x = (int)clipRegion.x, y = (int)clipRegion.y, w = (int)clipRegion.width, h = (int)clipRegion.height;
            float pw = (right - left) / sx;
            float ph = (upper - lower) / sy;
            float rx = -ox / W + x / pw;
            float ry = -oy / H + y / ph;
            float rw = w / pw;
            float rh = h / ph;
            if (source.cameraSettings.origin == 1)
            {
                rx += ((W - source.nativeWidth * sx) / W) / 2f;
                ry += ((H - source.nativeHeight * sy) / H) / 2f;
            }
            viewport = new Rect(rx, ry, rw, rh);
            clipped = true;
            float fw = Mathf.Min(1f - rx, rw);
            float fh = Mathf.Min(1f - ry, rh);
            float dx = x * sx - ox;
            float dy = y * sy - oy;
            if (source.cameraSettings.origin == 1)
            {
                dx -= source.nativeWidth * 0.5f * sx;
                dy -= source.nativeHeight * 0.5f * sy;
            }
            if (rx < 0f)
            {
                dx += -rx * W;
                fw = rx + rw;
            }
            if (ry < 0f)
            {
                dy += -ry * H;
                fh = ry + rh;
            }
            left += dx;
            lower += dy;
            right = W * fw + ox + dx;
            upper = H * fh + oy + dy;
        }

        float inverseZoom = 1f / zoom;
        int platform = PlatformCode;
        float halfTexelShift = halfTexel && (platform == 2 || platform == 5 || platform == 7) ? 0.5f : 0f;
        lumoCameraSettings settings = source.cameraSettings;
        float unitsPerPixel = settings.orthographicSize;
        if (settings.orthographicType == 0)
            unitsPerPixel = 1f / settings.pixelsPerUnit;
        else if (settings.orthographicType == 1)
            unitsPerPixel = settings.orthographicSize * 2f / source.nativeHeight;

        if (!clipped)
        {
            float fw = Mathf.Min(viewport.width, 1f - viewport.x);
            float fh = Mathf.Min(viewport.height, 1f - viewport.y);
            if (fw > 0f && fh > 0f)
            {
                sx /= fw;
                sy /= fh;
            }
        }

        float k = unitsPerPixel * inverseZoom;
        screenArea = new Rect(left * k / sx, lower * k / sy, (right - left) * k / sx, (upper - lower) * k / sy);
        nativeArea = new Rect(nx * k, ny * k, nativeWidth * k, nativeHeight * k);

        float leftEdge = unitsPerPixel * (left + halfTexelShift) * inverseZoom;
        float rightEdge = unitsPerPixel * (right + halfTexelShift) * inverseZoom;
        float lowerEdge = unitsPerPixel * (lower - halfTexelShift) * inverseZoom;
        float upperEdge = unitsPerPixel * (upper - halfTexelShift) * inverseZoom;
        return OrthoOffCenter(new Vector2(sx, sy), leftEdge, rightEdge, lowerEdge, upperEdge, near, far);
    }

    public static Matrix4x4 OrthoOffCenter(Vector2 scale, float left, float right, float lower, float upper, float near, float far)
    {
        Matrix4x4 m = new Matrix4x4();
        m[0, 0] = 2f / (right - left) * scale.x;
        m[0, 3] = -(right + left) / (right - left);
        m[1, 1] = 2f / (upper - lower) * scale.y;
        m[1, 3] = -(upper + lower) / (upper - lower);
        m[2, 2] = -2f / (far - near);
        m[2, 3] = -(far + near) / (far - near);
        m[3, 3] = 1f;
        return m;
    }
}
