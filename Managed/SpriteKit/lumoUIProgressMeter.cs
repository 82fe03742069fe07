using System;
using ArdynEngine;

// Shows a value from 0 to 1 with the first display that is set: a clipped
// sprite revealed to the right, a transform stretched along x, or a sliced
// sprite whose width grows from its two borders to its full width. Reaching
// 1 announces completion once, until the value drops below 1 again.
public class lumoUIProgressMeter : MonoBehaviour
{
    public Transform barTransform;
    public lumoClippedSprite clippedBar;
    public lumoSlicedSprite slicedBar;
    public GameObject messageTarget;
    public string completeMessage = "";
    [SerializeField] float value;
    [NonSerialized] bool slicedMeasured;
    [NonSerialized] Vector2 slicedMinSize;
    [NonSerialized] Vector2 slicedMaxSize;
    [NonSerialized] Vector2 slicedSize;
    [NonSerialized] bool isComplete;

    public event Action Completed;

    public float Value
    {
        get { return value; }
        set { Apply(value); }
    }

    // The stored value is shown (and, at 1, announced) on the first frame.
    void Start()
    {
        MeasureSliced();
        Value = value;
    }

    // Sizes in texels: the full size is the one set in the scene, the least
    // the width at which the two borders meet.
    void MeasureSliced()
    {
        if (slicedMeasured || slicedBar == null)
        {
            slicedMeasured = true;
            return;
        }
        slicedMeasured = true;
        lumoSpriteDefinition definition = slicedBar.CurrentDefinition;
        slicedMaxSize = slicedBar.SizeInPixels;
        float boundsWidth = definition.trimmedBounds[1].x;
        float texelWidth = definition.unitsPerPixel.x;
        slicedMinSize = new Vector2((slicedBar.BorderLeft + slicedBar.BorderRight) * boundsWidth / texelWidth, slicedMaxSize.y);
    }

    void Apply(float newValue)
    {
        value = Mathf.Clamp(newValue, 0f, 1f);
        if (!Application.isPlaying)
            return;
        if (clippedBar != null)
        {
            clippedBar.ClipUpperRight = new Vector2(value, 1f);
        }
        else if (barTransform != null)
        {
            Vector3 scale = barTransform.localScale;
            barTransform.localScale = new Vector3(value, scale.y, scale.z);
        }
        else if (slicedBar != null)
        {
            MeasureSliced();
            slicedSize = new Vector2(Mathf.Lerp(slicedMinSize.x, slicedMaxSize.x, value), slicedMaxSize.y);
            slicedBar.SizeInPixels = slicedSize;
        }

        if (!isComplete && value == 1f)
        {
            isComplete = true;
            if (Completed != null)
                Completed();
            if (messageTarget != null && completeMessage != null && completeMessage.Length > 0)
                messageTarget.SendMessage(completeMessage, this, 0);
        }
        else if (isComplete && value < 1f)
        {
            isComplete = false;
        }
    }
}
