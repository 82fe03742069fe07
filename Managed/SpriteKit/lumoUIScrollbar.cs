using System;
using ArdynEngine;

public enum lumoUIScrollbarAxis
{
    Horizontal = 0,
    Vertical = 1,
}

// A value from 0 to 1 along one axis: a track that jumps under the finger, a
// thumb that follows it, two optional step buttons that repeat while held,
// the mouse wheel while the track is hovered and an optional progress meter.
// The repeat runs on real time, so it keeps its pace while the game is
// paused.
public class lumoUIScrollbar : MonoBehaviour
{
    public const float StepSize = 0.1f;
    const float kFirstRepeatDelay = 0.55f;
    const float kRepeatDelay = 0.45f;

    public lumoUIItem trackItem;
    public lumoUIItem thumbItem;
    public Transform thumbTransform;
    public lumoUIItem backButton;
    public lumoUIItem forwardButton;
    public lumoUIProgressMeter progressMeter;
    public lumoUILayout trackLayout;
    public string scrollMessage = "";
    public float trackLength = 1f;
    public float thumbLength = 0.1f;
    public float stepScale = 1f;
    public bool allowScrollWheel = true;
    public lumoUIScrollbarAxis scrollAxis = lumoUIScrollbarAxis.Vertical;
    [SerializeField] float value;
    [NonSerialized] lumoUIHoverItem backButtonHover;
    [NonSerialized] lumoUIHoverItem forwardButtonHover;
    [NonSerialized] bool isThumbHeld;
    [NonSerialized] bool isWheelSubscribed;
    [NonSerialized] Vector3 thumbGrabOffset;
    [NonSerialized] int repeatDirection;
    [NonSerialized] float repeatStartTime;
    [NonSerialized] float repeatCount;

    public event Action<lumoUIScrollbar> Scrolled;

    float Travel { get { return trackLength - thumbLength; } }

    // Raises and sends on every set, also when the value stays.
    public float Value
    {
        get { return value; }
        set
        {
            this.value = Mathf.Clamp(value, 0f, 1f);
            if (Scrolled != null)
                Scrolled(this);
            MoveThumb();
            GameObject target = MessageTarget;
            if (target != null && scrollMessage != null && scrollMessage.Length > 0)
                target.SendMessage(scrollMessage, this, 0);
        }
    }

    public void SetValueSilently(float newValue)
    {
        value = Mathf.Clamp(newValue, 0f, 1f);
        MoveThumb();
    }

    public void StepBack() { FixedStep(-1); }
    public void StepForward() { FixedStep(1); }
    public float StepFraction { get { return StepSize; } }
    public bool IsThumbHeld { get { return isThumbHeld; } }

    public lumoUILayout TrackLayout
    {
        get { return trackLayout; }
        set
        {
            if (value == trackLayout)
                return;
            if (trackLayout != null)
                trackLayout.BoundsChanged -= TrackBoundsChanged;
            trackLayout = value;
            if (trackLayout != null)
                trackLayout.BoundsChanged += TrackBoundsChanged;
        }
    }

    public GameObject MessageTarget
    {
        get { return trackItem != null ? trackItem.messageTarget : null; }
        set
        {
            if (trackItem != null && trackItem.messageTarget != value)
                trackItem.messageTarget = value;
        }
    }

    void Awake()
    {
        if (backButton != null)
            backButtonHover = backButton.GetComponent<lumoUIHoverItem>();
        if (forwardButton != null)
            forwardButtonHover = forwardButton.GetComponent<lumoUIHoverItem>();
    }

    void Start()
    {
        MoveThumb();
    }

    void OnEnable()
    {
        if (trackItem != null)
        {
            trackItem.Pressed += JumpToTouch;
            trackItem.HoverEntered += SubscribeWheel;
            trackItem.HoverExited += UnsubscribeWheel;
        }
        if (thumbItem != null)
        {
            thumbItem.Pressed += ThumbPressed;
            thumbItem.Released += ThumbReleased;
        }
        if (backButton != null)
        {
            backButton.Pressed += RepeatBack;
            backButton.Unpressed += StopRepeat;
        }
        if (forwardButton != null)
        {
            forwardButton.Pressed += RepeatForward;
            forwardButton.Unpressed += StopRepeat;
        }
        if (trackLayout != null)
            trackLayout.BoundsChanged += TrackBoundsChanged;
    }

    void OnDisable()
    {
        if (trackItem != null)
        {
            trackItem.Pressed -= JumpToTouch;
            trackItem.HoverEntered -= SubscribeWheel;
            trackItem.HoverExited -= UnsubscribeWheel;
        }
        if (thumbItem != null)
        {
            thumbItem.Pressed -= ThumbPressed;
            thumbItem.Released -= ThumbReleased;
        }
        if (backButton != null)
        {
            backButton.Pressed -= RepeatBack;
            backButton.Unpressed -= StopRepeat;
        }
        if (forwardButton != null)
        {
            forwardButton.Pressed -= RepeatForward;
            forwardButton.Unpressed -= StopRepeat;
        }
        if (trackLayout != null)
            trackLayout.BoundsChanged -= TrackBoundsChanged;

        lumoUIManager manager = lumoUIManager.ExistingInstance;
        if (isThumbHeld)
        {
            if (manager != null)
                manager.InputUpdated -= DragThumb;
            isThumbHeld = false;
        }
        if (isWheelSubscribed)
        {
            if (manager != null)
                manager.ScrollWheelMoved -= Wheel;
            isWheelSubscribed = false;
        }
        if (repeatDirection != 0)
        {
            if (manager != null)
                manager.InputUpdated -= Repeat;
            repeatDirection = 0;
        }
    }

    void MoveThumb()
    {
        if (thumbTransform != null)
        {
            Vector3 position = thumbTransform.localPosition;
            if (scrollAxis == lumoUIScrollbarAxis.Horizontal)
                position.x = Travel * value;
            else
                position.y = -Travel * value;
            thumbTransform.localPosition = position;
        }
        if (progressMeter != null)
            progressMeter.Value = value;
    }

    // The item's touch on the plane of the item, in world space.
    Vector3 TouchPoint(lumoUIItem item)
    {
        Vector3 own = item.transform.position;
        return lumoUIManager.Instance.ScreenPointOnPlane(gameObject, item.Touch.position, own.z, own);
    }

    void PositionToValue(Vector3 world)
    {
        if (thumbTransform == null)
            return;
        Transform space = thumbTransform.parent;
        Vector3 local = space != null ? space.InverseTransformPoint(world) : world;
        float along = scrollAxis == lumoUIScrollbarAxis.Horizontal ? local.x : -local.y;
        Value = along / Travel;
    }

    void JumpToTouch()
    {
        PositionToValue(TouchPoint(trackItem));
    }

    void ThumbPressed()
    {
        if (!isThumbHeld)
        {
            lumoUIManager.Instance.InputUpdated += DragThumb;
            isThumbHeld = true;
        }
        thumbGrabOffset = thumbItem.transform.position - TouchPoint(thumbItem);
        thumbGrabOffset.z = 0f;
        if (backButtonHover != null)
            backButtonHover.SetIsOver(true);
        if (forwardButtonHover != null)
            forwardButtonHover.SetIsOver(true);
    }

    void DragThumb()
    {
        PositionToValue(TouchPoint(thumbItem) + thumbGrabOffset);
    }

    void ThumbReleased()
    {
        if (isThumbHeld)
        {
            lumoUIManager.Instance.InputUpdated -= DragThumb;
            isThumbHeld = false;
        }
        if (backButtonHover != null)
            backButtonHover.SetIsOver(false);
        if (forwardButtonHover != null)
            forwardButtonHover.SetIsOver(false);
    }

    void FixedStep(int direction)
    {
        if (scrollAxis == lumoUIScrollbarAxis.Horizontal)
            Value = value - StepSize * direction * stepScale;
        else
            Value = value + StepSize * direction * stepScale;
    }

    void RepeatBack() { StartRepeat(-1); }
    void RepeatForward() { StartRepeat(1); }

    void StartRepeat(int direction)
    {
        repeatStartTime = Time.realtimeSinceStartup;
        repeatCount = 0f;
        if (repeatDirection == 0)
            lumoUIManager.Instance.InputUpdated += Repeat;
        repeatDirection = direction;
        FixedStep(direction);
    }

    void StopRepeat()
    {
        if (repeatDirection == 0)
            return;
        lumoUIManager.Instance.InputUpdated -= Repeat;
        repeatDirection = 0;
    }

    // One step 0.55 s after the press, then one every 0.45 s.
    void Repeat()
    {
        if (repeatDirection == 0)
            return;
        float elapsed = Time.realtimeSinceStartup - repeatStartTime;
        float delay = repeatCount == 0f ? kFirstRepeatDelay : kRepeatDelay;
        if (elapsed > delay)
        {
            repeatCount += 1f;
            repeatStartTime += delay;
            FixedStep(repeatDirection);
        }
    }

    void Wheel(float amount)
    {
        if (amount > 0f)
            FixedStep(-1);
        else if (amount < 0f)
            FixedStep(1);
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

    // The thumb moves with the next value change.
    void TrackBoundsChanged(Vector3 minimumChange, Vector3 maximumChange)
    {
        if (scrollAxis == lumoUIScrollbarAxis.Horizontal)
            trackLength += maximumChange.x - minimumChange.x;
        else
            trackLength += maximumChange.y - minimumChange.y;
    }
}
