using ArdynEngine;

// The kit UI's record of one touch or of the mouse pointer in one frame, as
// the UI manager hands it to the items.
public struct lumoUITouch
{
    public const string touchTextSeparator = ", ";

    public TouchPhase phase;
    public int fingerId;
    // Screen pixels from the lower left.
    public Vector2 position;
    public Vector2 deltaPosition;
    public float deltaTime;

    public lumoUITouch(TouchPhase phase, int fingerId, Vector2 position, Vector2 deltaPosition, float deltaTime)
    {
        this.phase = phase;
        this.fingerId = fingerId;
        this.position = position;
        this.deltaPosition = deltaPosition;
        this.deltaTime = deltaTime;
    }

    public lumoUITouch(Touch touch)
    {
        phase = touch.phase;
        fingerId = touch.fingerId;
        position = touch.position;
        deltaPosition = touch.deltaPosition;
        deltaTime = touch.deltaTime;
    }

    public TouchPhase Phase { get { return phase; } set { phase = value; } }
    public int FingerId { get { return fingerId; } set { fingerId = value; } }
    public Vector2 Position { get { return position; } set { position = value; } }
    public Vector2 DeltaPosition { get { return deltaPosition; } set { deltaPosition = value; } }
    public float DeltaTime { get { return deltaTime; } set { deltaTime = value; } }

    public override string ToString()
    {
        return phase.ToString() + touchTextSeparator + fingerId + touchTextSeparator + position + touchTextSeparator +
               deltaPosition + touchTextSeparator + deltaTime;
    }
}
