using System.Collections;
using ArdynEngine;

// The press scaler's tween as a coroutine object: once a frame it moves the
// scale from the scaler's start towards its target, both read again each
// frame, so a new press or release re-aims it without restarting the time.
public sealed class lumoUIElementRoutine : IEnumerator
{
    int state;
    readonly lumoUIPressScaler scaler;

    public lumoUIElementRoutine(lumoUIPressScaler scaler)
    {
        this.scaler = scaler;
    }

    public object Current { get { return null; } }

    public void Reset() { state = 0; }

    public bool MoveNext()
    {
        if (state == 0)
        {
            scaler.scaleElapsed = 0f;
            state = 1;
        }
        else if (state == 1)
        {
            scaler.scaleElapsed += lumoUITime.deltaTime;
        }
        else
        {
            return false;
        }
        if (scaler.scaleElapsed < scaler.scaleDuration)
        {
            scaler.transform.localScale =
                Vector3.Lerp(scaler.scaleStart, scaler.scaleTarget, scaler.scaleElapsed / scaler.scaleDuration);
            return true;
        }
        scaler.transform.localScale = scaler.scaleTarget;
        scaler.isScaling = false;
        state = 2;
        // Without scaling back on the up transition, a shrink that ends grows
        // back at once; a finished grow starts nothing more.
        if (!scaler.scaleBackOnUp && scaler.scaleTarget != scaler.RestScale)
            scaler.Grow();
        return false;
    }
}
