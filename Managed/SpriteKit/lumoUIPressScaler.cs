using System;
using ArdynEngine;

// Shrinks its object while its item is pressed and grows it back, each with
// a short tween in UI time (so it runs while the game is paused).
public class lumoUIPressScaler : lumoUIItemControl
{
    [NonSerialized] Vector3 restScale;
    public Vector3 pressedScale = new Vector3(0.9f, 0.9f, 0.9f);
    public float scaleDuration = 0.1f;
    public bool scaleBackOnUp = true;
    public bool upOnRelease;
    [NonSerialized] internal bool isScaling;
    [NonSerialized] internal Vector3 scaleTarget = new Vector3(1f, 1f, 1f);
    [NonSerialized] internal Vector3 scaleStart = new Vector3(1f, 1f, 1f);
    [NonSerialized] internal float scaleElapsed;

    public bool UpOnRelease { get { return upOnRelease; } set { upOnRelease = value; } }
    public Vector3 RestScale { get { return restScale; } }

    void Awake()
    {
        restScale = transform.localScale;
    }

    void OnEnable()
    {
        if (uiItem != null)
        {
            uiItem.Pressed += Shrink;
            if (scaleBackOnUp)
            {
                if (upOnRelease)
                    uiItem.Released += Grow;
                else
                    uiItem.Unpressed += Grow;
            }
        }
        isScaling = false;
        scaleElapsed = 0f;
        transform.localScale = restScale;
    }

    void OnDisable()
    {
        if (uiItem == null)
            return;
        uiItem.Pressed -= Shrink;
        uiItem.Released -= Grow;
        uiItem.Unpressed -= Grow;
    }

    // A duration that is not a number tweens, as any positive one does.
    void Shrink()
    {
        if (scaleDuration <= 0f)
        {
            transform.localScale = pressedScale;
            return;
        }
        transform.localScale = restScale;
        scaleTarget = pressedScale;
        scaleStart = transform.localScale;
        StartTween();
    }

    internal void Grow()
    {
        if (scaleDuration <= 0f)
        {
            transform.localScale = restScale;
            return;
        }
        scaleTarget = restScale;
        scaleStart = transform.localScale;
        StartTween();
    }

    void StartTween()
    {
        if (isScaling)
            return;
        isScaling = true;
        StartCoroutine(new lumoUIElementRoutine(this));
    }
}
