using System;
using ArdynEngine;

public enum lumoUIScrollAxis
{
    Horizontal = 0,
    Vertical = 1,
}

// Scrolls a content object inside a visible window along one axis. The
// position is a value from 0 to 1; the content's offset is the value times
// the scroll range. Swipes on the background item drag the content with
// rubber-band edges, keep it moving after the release and spring it back
// into range; the wheel steps it while the background is hovered; a linked
// scrollbar follows it and drives it. The motion runs on the UI clock, so it
// works while the game is paused.
public class lumoUIScrollableArea : MonoBehaviour
{
    const float kSwipeStartDistance = 0.02f;
    const float kWheelStep = 0.1f;
    const float kSpringTime = 0.05f;
    const float kInertiaScale = 20f;
    const float kInertiaDamping = 2.5f;

    // The eight corners of a box, x changing fastest, then y, then z.
    static readonly Vector3[] boxCorners = {
        new Vector3(-1f, -1f, -1f), new Vector3(1f, -1f, -1f), new Vector3(-1f, 1f, -1f), new Vector3(1f, 1f, -1f),
        new Vector3(-1f, -1f, 1f),  new Vector3(1f, -1f, 1f),  new Vector3(-1f, 1f, 1f),  new Vector3(1f, 1f, 1f),
    };

    public GameObject content;
    public lumoUIScrollbar scrollbar;
    public lumoUIItem backgroundItem;
    public lumoUILayout backgroundLayout;
    public lumoUILayoutContainer contentContainer;
    public string scrollMessage = "";
    public float contentLength = 1f;
    public float visibleAreaLength = 1f;
    public lumoUIScrollAxis scrollAxis = lumoUIScrollAxis.Vertical;
    public bool allowSwipe = true;
    public bool allowScrollWheel = true;
    [SerializeField] float value;
    [NonSerialized] bool isSwipeHeld;
    [NonSerialized] bool isWheelSubscribed;
    [NonSerialized] Vector3 swipeStartTouch;
    [NonSerialized] Vector3 swipeStartContent;
    [NonSerialized] Vector3 swipeContent;
    [NonSerialized] bool isSwiping;
    [NonSerialized] Vector3 swipePrevTouch;
    [NonSerialized] float swipeVelocity;
    [NonSerialized] float springVelocity;

    public event Action<lumoUIScrollableArea> Scrolled;

    bool Horizontal { get { return scrollAxis == lumoUIScrollAxis.Horizontal; } }

    public bool IsSwiping { get { return isSwiping; } }

    public float Value
    {
        get { return Mathf.Clamp(value, 0f, 1f); }
        set
        {
            float clamped = Mathf.Clamp(value, 0f, 1f);
            if (clamped != this.value)
            {
                this.value = clamped;
                if (Scrolled != null)
                    Scrolled(this);
                StopSwipe();
                SendScrollMessage();
            }
            if (scrollbar != null)
                scrollbar.SetValueSilently(clamped);
            ApplyContentOffset();
        }
    }

    public void SetValueSilently(float newValue)
    {
        value = Mathf.Clamp(newValue, 0f, 1f);
        if (scrollbar != null)
            scrollbar.SetValueSilently(value);
        ApplyContentOffset();
    }

    public float ContentLength
    {
        get { return contentLength; }
        set { ChangeLengths(value, visibleAreaLength); }
    }

    public float VisibleAreaLength
    {
        get { return visibleAreaLength; }
        set { ChangeLengths(contentLength, value); }
    }

    // The content's local position with x negated: a growing offset moves
    // horizontal content left and vertical content up.
    public Vector3 ContentOffset
    {
        get
        {
            Vector3 position = content.transform.localPosition;
            return new Vector3(-position.x, position.y, position.z);
        }
        set { content.transform.localPosition = new Vector3(-value.x, value.y, value.z); }
    }

    public lumoUILayout BackgroundLayout
    {
        get { return backgroundLayout; }
        set
        {
            if (value == backgroundLayout)
                return;
            if (backgroundLayout != null)
                backgroundLayout.BoundsChanged -= LayoutBoundsChanged;
            backgroundLayout = value;
            if (backgroundLayout != null)
                backgroundLayout.BoundsChanged += LayoutBoundsChanged;
        }
    }

    public lumoUILayoutContainer ContentContainer
    {
        get { return contentContainer; }
        set
        {
            if (value == contentContainer)
                return;
            if (contentContainer != null)
                contentContainer.ContentChanged -= ContentChanged;
            contentContainer = value;
            if (contentContainer != null)
                contentContainer.ContentChanged += ContentChanged;
        }
    }

    public GameObject MessageTarget
    {
        get { return backgroundItem != null ? backgroundItem.messageTarget : null; }
        set
        {
            if (backgroundItem != null && backgroundItem.messageTarget != value)
                backgroundItem.messageTarget = value;
        }
    }

    void OnEnable()
    {
        if (scrollbar != null)
            scrollbar.Scrolled += ScrollbarMoved;
        if (backgroundItem != null)
        {
            backgroundItem.Pressed += SwipePressed;
            backgroundItem.Released += SwipeReleased;
            backgroundItem.HoverEntered += SubscribeWheel;
            backgroundItem.HoverExited += UnsubscribeWheel;
        }
        if (backgroundLayout != null)
            backgroundLayout.BoundsChanged += LayoutBoundsChanged;
        if (contentContainer != null)
            contentContainer.ContentChanged += ContentChanged;
    }

    void OnDisable()
    {
        if (scrollbar != null)
            scrollbar.Scrolled -= ScrollbarMoved;
        if (backgroundItem != null)
        {
            backgroundItem.Pressed -= SwipePressed;
            backgroundItem.Released -= SwipeReleased;
            backgroundItem.HoverEntered -= SubscribeWheel;
            backgroundItem.HoverExited -= UnsubscribeWheel;
        }
        if (backgroundLayout != null)
            backgroundLayout.BoundsChanged -= LayoutBoundsChanged;
        if (contentContainer != null)
            contentContainer.ContentChanged -= ContentChanged;

        lumoUIManager manager = lumoUIManager.ExistingInstance;
        if (isWheelSubscribed)
        {
            if (manager != null)
                manager.ScrollWheelMoved -= Wheel;
            isWheelSubscribed = false;
        }
        StopSwipe();
        swipeVelocity = 0f;
    }

    void Start()
    {
        UpdateScrollbarVisibility();
    }

    void StopSwipe()
    {
        if (!isSwipeHeld && !isSwiping)
            return;
        lumoUIManager manager = lumoUIManager.ExistingInstance;
        if (manager != null)
            manager.InputUpdated -= SwipeUpdate;
        isSwipeHeld = false;
        isSwiping = false;
    }

    void SendScrollMessage()
    {
        GameObject target = MessageTarget;
        if (target != null && scrollMessage != null && scrollMessage.Length > 0)
            target.SendMessage(scrollMessage, this, 0);
    }

    float Along(Vector3 v) { return Horizontal ? v.x : v.y; }

    Vector3 WithAlong(Vector3 v, float along)
    {
        if (Horizontal)
            v.x = along;
        else
            v.y = along;
        return v;
    }

    void ApplyContentOffset()
    {
        if (content == null)
            return;
        float offset = (contentLength - visibleAreaLength) * Value;
        if (offset < 0f)
            offset = 0f;
        ContentOffset = WithAlong(ContentOffset, offset);
    }

    void UpdateScrollbarVisibility()
    {
        if (scrollbar == null)
            return;
        bool shown = visibleAreaLength < contentLength;
        if (scrollbar.gameObject.activeSelf != shown)
            scrollbar.gameObject.SetActive(shown);
    }

    // The content keeps its absolute offset.
    void ChangeLengths(float newContent, float newVisible)
    {
        float range = newContent - newVisible;
        float newValue = range == 0f ? 0f : (contentLength - visibleAreaLength) * Value / range;
        contentLength = newContent;
        visibleAreaLength = newVisible;
        UpdateScrollbarVisibility();
        Value = newValue;
    }

    void LayoutBoundsChanged(Vector3 minimumChange, Vector3 maximumChange)
    {
        VisibleAreaLength = visibleAreaLength + Along(maximumChange) - Along(minimumChange);
    }

    void ContentChanged()
    {
        if (contentContainer == null)
            return;
        Vector2 size = contentContainer.ContentSize;
        ContentLength = Horizontal ? size.x : size.y;
    }

    void Wheel(float amount)
    {
        if (amount == 0f)
            return;
        bool back = amount > 0f;
        if (scrollbar != null)
        {
            if (back)
                scrollbar.StepBack();
            else
                scrollbar.StepForward();
        }
        else
        {
            Value = Value + (back ? -kWheelStep : kWheelStep);
        }
    }

    void SubscribeWheel()
    {
        if (!allowScrollWheel || isWheelSubscribed)
            return;
        lumoUIManager.Instance.ScrollWheelMoved += Wheel;
        isWheelSubscribed = true;
    }

    void UnsubscribeWheel()
    {
        if (!isWheelSubscribed)
            return;
        lumoUIManager.Instance.ScrollWheelMoved -= Wheel;
        isWheelSubscribed = false;
    }

    void ScrollbarMoved(lumoUIScrollbar moved)
    {
        Value = moved.Value;
        isSwiping = false;
        if (isSwipeHeld)
            SwipeReleased();
    }

    // The background's touch on the background's plane, in this area's
    // local space.
    Vector3 LocalTouchPoint()
    {
        Vector3 own = backgroundItem.transform.position;
        Vector3 world = lumoUIManager.Instance.ScreenPointOnPlane(gameObject, backgroundItem.Touch.position, own.z, own);
        return transform.InverseTransformPoint(world);
    }

    void SwipePressed()
    {
        if (!allowSwipe || !(visibleAreaLength < contentLength))
            return;
        if (!isSwipeHeld && !isSwiping)
            lumoUIManager.Instance.InputUpdated += SwipeUpdate;
        swipeStartTouch = swipePrevTouch = LocalTouchPoint();
        swipeStartContent = swipeContent = ContentOffset;
        isSwipeHeld = true;
        swipeVelocity = 0f;
    }

    // A swipe that had started moving keeps its subscription for inertia.
    void SwipeReleased()
    {
        if (!allowSwipe)
            return;
        if (isSwipeHeld && !isSwiping)
            lumoUIManager.Instance.InputUpdated -= SwipeUpdate;
        isSwipeHeld = false;
    }

    void SwipeDrag()
    {
        Vector3 touch = LocalTouchPoint();
        Vector3 delta = touch - swipeStartTouch;
        delta.x = -delta.x;
        float move = Along(delta);
        swipeVelocity = Horizontal ? -(touch.x - swipePrevTouch.x) : touch.y - swipePrevTouch.y;
        if (!isSwiping && Mathf.Abs(move) > kSwipeStartDistance)
        {
            isSwiping = true;
            // A button under the finger is not clicked by a swipe.
            lumoUIManager.Instance.CancelChildPresses(backgroundItem);
        }
        if (isSwiping)
        {
            swipeContent = WithAlong(ContentOffset, Along(swipeStartContent) + move);
            swipePrevTouch = touch;
        }
    }

    void SwipeUpdate()
    {
        if (isSwipeHeld)
            SwipeDrag();
        if (!isSwiping)
            return;
        float position = Along(swipeContent);
        float max = contentLength - visibleAreaLength;
        float dt = lumoUITime.deltaTime;
        if (isSwipeHeld)
        {
            // Rubber band: past an edge the content follows the finger less.
            if (position < 0f)
                position = Mathf.Min(position + (-position / visibleAreaLength) / 2f, 0f);
            else if (position > max)
                position = Mathf.Max(position - ((position - max) / visibleAreaLength) / 2f, max);
        }
        else
        {
            float threshold = visibleAreaLength * 0.001f;
            if (position < 0f || position > max)
            {
                float target = position < 0f ? 0f : max;
                position = Mathf.SmoothDamp(position, target, ref springVelocity, kSpringTime, float.PositiveInfinity, dt);
                if (Mathf.Abs(springVelocity) < threshold)
                {
                    position = target;
                    springVelocity = 0f;
                }
                swipeVelocity = 0f;
            }
            else if (swipeVelocity != 0f)
            {
                position += swipeVelocity * dt * kInertiaScale;
                if (swipeVelocity > threshold || swipeVelocity < -threshold)
                    swipeVelocity = Mathf.Lerp(swipeVelocity, 0f, dt * kInertiaDamping);
                else
                    swipeVelocity = 0f;
            }
            else
            {
                // At rest.
                isSwiping = false;
                lumoUIManager.Instance.InputUpdated -= SwipeUpdate;
            }
        }
        swipeContent = WithAlong(swipeContent, position);
        // Outside 0 .. 1 while the content is pulled past an edge.
        float newValue = position / max;
        if (newValue != value)
        {
            value = newValue;
            ContentOffset = swipeContent;
            if (Scrolled != null)
                Scrolled(this);
            SendScrollMessage();
        }
        if (scrollbar != null)
            scrollbar.SetValueSilently(Along(ContentOffset) / max);
    }

    // The extent along the axis of the meshes under the content, the
    // content's origin included.
    public float MeasureContentLength()
    {
        Vector3 minimum = new Vector3(float.MaxValue, float.MaxValue, float.MaxValue);
        Vector3 maximum = new Vector3(-float.MaxValue, -float.MaxValue, -float.MaxValue);
        Transform root = content.transform;
        Matrix4x4 toContent = root.worldToLocalMatrix;
        Widen(root, toContent, ref minimum, ref maximum);
        bool found = minimum.x != float.MaxValue && maximum.x != -float.MaxValue;
        if (!found)
        {
            Debug.LogError("lumoUIScrollableArea: the content of " + name + " holds no mesh to measure");
            return visibleAreaLength * 0.9f;
        }
        minimum = Vector3.Min(minimum, new Vector3(0f, 0f, 0f));
        maximum = Vector3.Max(maximum, new Vector3(0f, 0f, 0f));
        return scrollAxis == lumoUIScrollAxis.Vertical ? maximum.y - minimum.y : maximum.x - minimum.x;
    }

    static void Widen(Transform visited, Matrix4x4 toContent, ref Vector3 minimum, ref Vector3 maximum)
    {
        MeshFilter filter = visited.GetComponent<MeshFilter>();
        Mesh mesh = filter != null ? filter.sharedMesh : null;
        if (mesh != null)
        {
            Bounds bounds = mesh.bounds;
            Matrix4x4 m = toContent * visited.localToWorldMatrix;
            for (int i = 0; i < boxCorners.Length; ++i)
            {
                Vector3 corner = m.TransformPoint(bounds.center + Vector3.Scale(bounds.extents, boxCorners[i]));
                minimum = Vector3.Min(minimum, corner);
                maximum = Vector3.Max(maximum, corner);
            }
        }
        int count = visited.childCount;
        for (int i = 0; i < count; ++i)
        {
            Transform child = visited.GetChild(i);
            if (child.gameObject.activeSelf)
                Widen(child, toContent, ref minimum, ref maximum);
        }
    }
}
