using System;
using System.Collections.Generic;
using ArdynEngine;
using Object = ArdynEngine.Object;

// The kit UI's one input hub, kept across scene loads. Once a frame it turns
// the engine's touches, or the mouse when there are none, into lumoUITouch
// records, finds the item under each through the enabled UI cameras (highest
// depth first, the first collider hit decides) and drives the items: one held
// press and mouse hover in the single-touch mode, one press per finger for up
// to five records in the multi-touch mode.
public class lumoUIManager : MonoBehaviour
{
    public const string ObjectName = "lumoUIManager";
    public const int MaxTouchRecords = 5;
    // The finger identifier of every record made from the mouse.
    public const int MouseFingerId = 9999;
    public const string ScrollWheelAxis = "Mouse ScrollWheel";

    // A camera the manager equips with a lumoUICamera at wake or start.
    public Camera setupCamera;
    [NonSerialized] List<lumoUICamera> depthOrderedCameras = new List<lumoUICamera>();
    [NonSerialized] lumoUIItem singlePressItem;
    [NonSerialized] lumoUIItem hoveredItem;
    [NonSerialized] lumoUITouch[] frameTouches = new lumoUITouch[MaxTouchRecords];
    [NonSerialized] List<lumoUIItem> multiPressItems = new List<lumoUIItem>();
    [NonSerialized] lumoUIItem[] frameTouchHits = new lumoUIItem[MaxTouchRecords];
    [NonSerialized] lumoUIItem hitItem;
    [NonSerialized] RaycastHit lastRaycastHit;
    [NonSerialized] lumoUIItem scratchHit;
    [NonSerialized] lumoUIItem scratchItem;
    public event Action PressStarted;
    public event Action InputUpdated;
    public event Action<float> ScrollWheelMoved;
    public LayerMask setupCameraLayers = -1;
    public bool inputEnabled = true;
    public bool hoverTracking = true;
    [NonSerialized] lumoUITouch singlePressTouch;
    // Cleared for good once any touch is seen: a touch device tracks no hover.
    [NonSerialized] bool hoverChecks = true;
    public bool multiTouch;
    [NonSerialized] int frameTouchCount;
    [NonSerialized] Vector2 mouseDownPosition;
    [NonSerialized] lumoUITouch beganTouch;
    [NonSerialized] lumoUITouch heldTouch;
    [NonSerialized] lumoUITouch chosenTouch;
    [NonSerialized] Ray lastRay;
    [NonSerialized] lumoUITouch scratchTouch;

    static lumoUIManager instance;
    static List<lumoUICamera> registeredCameras;
    static IComparer<lumoUICamera> depthComparison;

    static lumoUIManager()
    {
        registeredCameras = new List<lumoUICamera>();
    }

    // The scene's manager, found or made on first use.
    public static lumoUIManager Instance
    {
        get
        {
            if (instance == null)
            {
                instance = Object.FindObjectOfType(typeof(lumoUIManager)) as lumoUIManager;
                if (instance == null)
                {
                    GameObject holder = new GameObject(ObjectName);
                    instance = holder.AddComponent<lumoUIManager>();
                }
            }
            return instance;
        }
    }

    public static lumoUIManager ExistingInstance { get { return instance; } }

    public static void RegisterCamera(lumoUICamera camera)
    {
        registeredCameras.Add(camera);
    }

    // The entry that is this very camera. A list's Remove would choose the
    // type's default equality comparer by reflection and compile it at the
    // first camera's leave, which may be the player's shutdown.
    public static void UnregisterCamera(lumoUICamera camera)
    {
        for (int i = 0; i < registeredCameras.Count; ++i)
        {
            if (ReferenceEquals(registeredCameras[i], camera))
            {
                registeredCameras.RemoveAt(i);
                return;
            }
        }
    }

    // The engine camera of the first registered UI camera, in registration
    // order, whose effective layers hold the object's layer.
    public Camera FindCameraForObject(GameObject target)
    {
        int bit = 1 << (target.layer % 32);
        for (int i = 0; i < registeredCameras.Count; ++i)
        {
            lumoUICamera camera = registeredCameras[i];
            if (camera != null && (camera.EffectiveLayers & bit) != 0)
                return camera.HostCamera;
        }
        Debug.LogError("lumoUIManager: no UI camera draws the layer of " + target.name);
        return null;
    }

    // A screen point on the plane z = worldZ, through the camera that draws
    // forObject; without such a camera, fallback.
    public Vector3 ScreenPointOnPlane(GameObject forObject, Vector2 screen, float worldZ, Vector3 fallback)
    {
        Camera camera = FindCameraForObject(forObject);
        if (camera == null)
            return fallback;
        Vector3 world = camera.ScreenToWorldPoint(new Vector3(screen.x, screen.y, worldZ - camera.transform.position.z));
        return new Vector3(world.x, world.y, worldZ);
    }

    // The item under a screen point: the first UI camera, highest depth
    // first, whose test hits any collider decides, so a collider without an
    // item shields everything behind it.
    public lumoUIItem FindItemAt(Vector2 screenPosition)
    {
        int count = depthOrderedCameras.Count;
        for (int i = 0; i < count; ++i)
        {
            lumoUICamera uiCamera = depthOrderedCameras[i];
            Camera host = uiCamera != null ? uiCamera.HostCamera : null;
            if (host == null)
                continue;
            Vector3 point = new Vector3(screenPosition.x, screenPosition.y, 0f);
            // The camera's effective layers, from the host already at hand.
            int layers = uiCamera.raycastLayers & host.cullingMask;
            switch (uiCamera.RaycastType)
            {
            case lumoUIRaycastType.Ray3D:
                lastRay = host.ScreenPointToRay(point);
                float length = host.farClipPlane - host.nearClipPlane;
                if (Physics.Raycast(lastRay, out lastRaycastHit, length, layers))
                {
                    Collider collider = lastRaycastHit.collider;
                    return collider != null ? collider.GetComponent<lumoUIItem>() : null;
                }
                break;
            case lumoUIRaycastType.Point2D:
                Vector3 world = host.ScreenToWorldPoint(point);
                Collider2D hit = Physics2D.OverlapPoint(new Vector2(world.x, world.y), layers);
                if (hit != null)
                    return hit.GetComponent<lumoUIItem>();
                break;
            }
        }
        return null;
    }

    // Presses held on descendants of item end unclicked; item stays pressed.
    public void CancelChildPresses(lumoUIItem item)
    {
        if (multiTouch)
        {
            for (int i = 0; i < MaxTouchRecords; ++i)
            {
                lumoUIItem slot = frameTouchHits[i];
                if (slot != null && item.IsAncestorOf(slot))
                    slot.NotifyOver(item);
            }
        }
        else if (singlePressItem != null && item.IsAncestorOf(singlePressItem))
        {
            singlePressItem.NotifyOver(item);
        }
    }

    // In the multi-touch mode this answers the last hit slot, whatever this
    // frame's record count: callers built on it expect slot 4, which often
    // holds an earlier frame's hit or none.
    public lumoUIItem CurrentPressItem
    {
        get
        {
            if (!multiTouch)
                return singlePressItem;
            return frameTouchHits.Length > 0 ? frameTouchHits[frameTouchHits.Length - 1] : null;
        }
    }

    public lumoUIItem[] TouchHitSlots { get { return frameTouchHits; } }

    // Switching input off runs one pass without records, which releases
    // every held item and ends the hover.
    public bool InputActive
    {
        get { return inputEnabled; }
        set
        {
            if (inputEnabled && !value)
            {
                OrderCameras();
                inputEnabled = false;
                RunInputPass();
            }
            else
            {
                inputEnabled = value;
            }
        }
    }

    public bool MultiTouchMode
    {
        get { return multiTouch; }
        set
        {
            if (multiTouch != value && inputEnabled)
            {
                InputActive = false;
                multiTouch = value;
                InputActive = true;
            }
            else
            {
                multiTouch = value;
            }
        }
    }

    public Camera SetupCamera { get { return setupCamera; } set { setupCamera = value; } }

    void Awake()
    {
        if (instance == null)
        {
            instance = this;
            if (transform.childCount != 0)
                Debug.LogError("lumoUIManager: the manager's object must have no children, since it survives scene loads");
            if (Application.isPlaying)
                Object.DontDestroyOnLoad(gameObject);
        }
        else if (instance != this)
        {
            Debug.Log("lumoUIManager: a second manager was found and removes itself");
            if (setupCamera != null)
            {
                AttachUICamera(setupCamera);
                setupCamera = null;
            }
            Object.Destroy(this);
            return;
        }
        lumoUITime.Reset();
        ApplyHoverTracking();
    }

    void Start()
    {
        if (setupCamera != null)
        {
            Debug.Log("lumoUIManager: equipping " + setupCamera.name + " as a UI camera");
            AttachUICamera(setupCamera);
            setupCamera = null;
        }
        if (registeredCameras.Count == 0)
            Debug.LogError("lumoUIManager: no UI camera is registered, so nothing can be pressed");
    }

    void Update()
    {
        lumoUITime.Update();
        if (!inputEnabled)
            return;
        OrderCameras();
        RunInputPass();
        if (InputUpdated != null)
            InputUpdated();
        if (ScrollWheelMoved != null)
        {
            float wheel = Input.GetAxis(ScrollWheelAxis);
            if (wheel != 0f)
                ScrollWheelMoved(wheel);
        }
    }

    void ApplyHoverTracking()
    {
        if (!hoverTracking)
            hoverChecks = false;
    }

    void AttachUICamera(Camera target)
    {
        GameObject holder = target.gameObject;
        if (holder.GetComponent<lumoUICamera>() == null)
        {
            lumoUICamera added = holder.AddComponent<lumoUICamera>();
            added.raycastLayers = setupCameraLayers;
        }
    }

    void RunInputPass()
    {
        if (multiTouch)
            ProcessMultiTouchInput();
        else
            ProcessSingleInput();
    }

    void OrderCameras()
    {
        depthOrderedCameras.Clear();
        int count = registeredCameras.Count;
        for (int i = 0; i < count; ++i)
        {
            lumoUICamera camera = registeredCameras[i];
            if (camera != null)
                depthOrderedCameras.Add(camera);
        }
        if (depthComparison == null)
            depthComparison = new DepthComparer();
        depthOrderedCameras.Sort(depthComparison);
    }

    // Highest depth first; a camera whose engine camera is gone sorts last.
    static int CompareCameraDepth(lumoUICamera a, lumoUICamera b)
    {
        return Depth(b).CompareTo(Depth(a));
    }

    static float Depth(lumoUICamera camera)
    {
        Camera host = camera.HostCamera;
        return host != null ? host.depth : float.NegativeInfinity;
    }

    sealed class DepthComparer : IComparer<lumoUICamera>
    {
        public int Compare(lumoUICamera a, lumoUICamera b) { return CompareCameraDepth(a, b); }
    }

    // The mouse as a record, when there are no touches: a button-down
    // begins, a held or released button continues from the press origin.
    bool MouseRecord(out lumoUITouch record)
    {
        Vector3 mouse = Input.mousePosition;
        Vector2 position = new Vector2(mouse.x, mouse.y);
        if (Input.GetMouseButtonDown(0))
        {
            record = new lumoUITouch(TouchPhase.Began, MouseFingerId, position, new Vector2(0f, 0f), 0f);
            return true;
        }
        bool up = Input.GetMouseButtonUp(0);
        if (Input.GetMouseButton(0) || up)
        {
            Vector2 delta = new Vector2(0f, 0f);
            if (multiTouch)
                delta = mouseDownPosition - position;
            else if (singlePressItem != null)
                delta = singlePressTouch.position - position;
            TouchPhase phase = up ? TouchPhase.Ended
                               : delta == new Vector2(0f, 0f) ? TouchPhase.Stationary : TouchPhase.Moved;
            record = new lumoUITouch(phase, MouseFingerId, position, delta, lumoUITime.deltaTime);
            return true;
        }
        record = new lumoUITouch();
        return false;
    }

    void ProcessSingleInput()
    {
        beganTouch = new lumoUITouch();
        heldTouch = new lumoUITouch();
        chosenTouch = new lumoUITouch();
        hitItem = null;
        bool beganFound = false;
        bool heldFound = false;
        bool newPress = false;
        if (inputEnabled)
        {
            int touchCount = Input.touchCount;
            if (touchCount > 0)
            {
                // A later touch of the same kind wins.
                for (int i = 0; i < touchCount; ++i)
                {
                    Touch touch = Input.GetTouch(i);
                    if (touch.phase == TouchPhase.Began)
                    {
                        beganTouch = new lumoUITouch(touch);
                        beganFound = true;
                        newPress = true;
                    }
                    else if (singlePressItem != null && touch.fingerId == singlePressTouch.fingerId)
                    {
                        heldTouch = new lumoUITouch(touch);
                        heldFound = true;
                    }
                }
                hoverChecks = false;
            }
            else
            {
                lumoUITouch mouse;
                if (MouseRecord(out mouse))
                {
                    if (mouse.phase == TouchPhase.Began)
                    {
                        beganTouch = mouse;
                        beganFound = true;
                        newPress = true;
                    }
                    else
                    {
                        heldTouch = mouse;
                        heldFound = true;
                    }
                }
            }
        }
        bool found = beganFound || heldFound;
        if (beganFound)
            chosenTouch = beganTouch;
        else if (heldFound)
            chosenTouch = heldTouch;

        if (found)
        {
            hitItem = FindItemAt(chosenTouch.position);
            switch (chosenTouch.phase)
            {
            case TouchPhase.Began:
                if (singlePressItem != null)
                {
                    singlePressItem.NotifyOver(hitItem);
                    if (singlePressItem != hitItem)
                    {
                        singlePressItem.Release();
                        singlePressItem = null;
                    }
                    else
                    {
                        singlePressTouch = chosenTouch;
                    }
                }
                if (hitItem != null)
                    hitItem.Press(chosenTouch);
                singlePressItem = hitItem;
                singlePressTouch = chosenTouch;
                break;
            case TouchPhase.Ended:
                if (singlePressItem != null)
                {
                    singlePressItem.NotifyOver(hitItem);
                    singlePressItem.UpdateTouch(chosenTouch);
                    singlePressItem.Release();
                    singlePressItem = null;
                }
                break;
            default:
                // Moved, Stationary, and Canceled too: a cancelled finger
                // ends its press once it is gone.
                if (singlePressItem != null)
                {
                    singlePressItem.NotifyOver(hitItem);
                    singlePressItem.UpdateTouch(chosenTouch);
                }
                break;
            }
        }
        else if (singlePressItem != null)
        {
            singlePressItem.NotifyOver(null);
            singlePressItem.Release();
            singlePressItem = null;
        }

        if (hoverChecks)
            UpdateHover(found);

        if (newPress && PressStarted != null)
            PressStarted();
    }

    void UpdateHover(bool recordFound)
    {
        if (inputEnabled)
        {
            bool held = Input.GetMouseButton(0);
            if (!recordFound && hitItem == null && !held)
            {
                Vector3 mouse = Input.mousePosition;
                hitItem = FindItemAt(new Vector2(mouse.x, mouse.y));
            }
            else if (held)
            {
                hitItem = null;
            }
        }
        if (hitItem != null && hitItem.hoverEnabled)
        {
            bool keep = hitItem.BeginHover(hoveredItem);
            if (!keep && hoveredItem != null)
                hoveredItem.EndHover(hitItem);
            hoveredItem = hitItem;
        }
        else if (hoveredItem != null)
        {
            // The item stays recorded; it is no longer hovered, so further
            // calls announce nothing.
            hoveredItem.EndHover(null);
        }
    }

    void ProcessMultiTouchInput()
    {
        frameTouchCount = 0;
        bool anyPress = false;
        if (inputEnabled)
        {
            int touchCount = Input.touchCount;
            if (touchCount > 0)
            {
                for (int i = 0; i < touchCount && frameTouchCount < MaxTouchRecords; ++i)
                    frameTouches[frameTouchCount++] = new lumoUITouch(Input.GetTouch(i));
            }
            else
            {
                lumoUITouch mouse;
                if (MouseRecord(out mouse))
                {
                    if (mouse.phase == TouchPhase.Began)
                        mouseDownPosition = mouse.position;
                    frameTouches[frameTouchCount++] = mouse;
                }
            }
        }
        for (int i = 0; i < frameTouchCount; ++i)
            frameTouchHits[i] = FindItemAt(frameTouches[i].position);

        // Held items follow their finger's record; a finger that is gone
        // releases its item. Destroyed entries are skipped and kept.
        for (int j = 0; j < multiPressItems.Count;)
        {
            scratchItem = multiPressItems[j];
            if (scratchItem == null)
            {
                ++j;
                continue;
            }
            int record = FindRecord(scratchItem.Touch.fingerId);
            if (record < 0)
            {
                scratchItem.NotifyOver(null);
                scratchItem.Release();
                multiPressItems.RemoveAt(j);
                continue;
            }
            scratchTouch = frameTouches[record];
            scratchHit = frameTouchHits[record];
            if (scratchTouch.phase == TouchPhase.Began)
            {
                scratchItem.NotifyOver(scratchHit);
                if (scratchItem != scratchHit)
                {
                    scratchItem.Release();
                    multiPressItems.RemoveAt(j);
                    continue;
                }
            }
            else if (scratchTouch.phase == TouchPhase.Ended)
            {
                scratchItem.NotifyOver(scratchHit);
                scratchItem.UpdateTouch(scratchTouch);
                scratchItem.Release();
                multiPressItems.RemoveAt(j);
                continue;
            }
            else
            {
                scratchItem.NotifyOver(scratchHit);
                scratchItem.UpdateTouch(scratchTouch);
            }
            ++j;
        }

        // A finger that slides onto an idle item presses it; one that is
        // lifting presses nothing, or the item it just released would be
        // pressed again for a frame.
        for (int i = 0; i < frameTouchCount; ++i)
        {
            scratchHit = frameTouchHits[i];
            scratchTouch = frameTouches[i];
            if (scratchTouch.phase == TouchPhase.Began)
                anyPress = true;
            if (scratchTouch.phase == TouchPhase.Ended || scratchTouch.phase == TouchPhase.Canceled)
                continue;
            if (scratchHit != null && scratchHit.Press(scratchTouch))
                multiPressItems.Add(scratchHit);
        }

        if (anyPress && PressStarted != null)
            PressStarted();
    }

    int FindRecord(int fingerId)
    {
        for (int k = 0; k < frameTouchCount; ++k)
        {
            if (frameTouches[k].fingerId == fingerId)
                return k;
        }
        return -1;
    }
}
