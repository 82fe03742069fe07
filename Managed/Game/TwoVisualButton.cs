using ArdynEngine;

// A menu button with two child visuals, normal and pressed, driven by the
// press, end-of-press and click messages of the UI item on its object. A
// kind of button may hide itself before the visuals are set up, move itself
// after, and does its own action on click.
public abstract class TwoVisualButton : MonoBehaviour
{
    public GameObject normalVisual;
    public GameObject pressedVisual;

    void Start()
    {
        BeforeVisualsFound();
        normalVisual = Roles.Child(transform, Roles.normalVisualName);
        pressedVisual = Roles.Child(transform, Roles.pressedVisualName);
        ShowPressed(false);
        AfterVisualsFound();
    }

    public void Press()
    {
        ShowPressed(true);
        SoundManager.Play(SoundManager.ButtonPressSlot);
    }

    public void Release()
    {
        ShowPressed(false);
        if (PlaysReleaseSound)
            SoundManager.Play(SoundManager.ButtonReleaseSlot);
    }

    public void Click()
    {
        ShowPressed(false);
        OnClick();
    }

    protected virtual void BeforeVisualsFound() {}
    protected virtual void AfterVisualsFound() {}
    protected virtual bool PlaysReleaseSound { get { return true; } }
    protected abstract void OnClick();

    void ShowPressed(bool pressed)
    {
        Roles.SetActive(normalVisual, !pressed);
        Roles.SetActive(pressedVisual, pressed);
    }

    protected void DeactivateUnless(bool shown)
    {
        if (!shown)
            gameObject.SetActive(false);
    }

    // The end-of-match buttons sit by device class: closer to the middle on
    // a tablet, further out on a 1136-pixel screen.
    protected void PlaceForDevice()
    {
        if (GamePrefs.Get(GamePrefs.PlatformFlag) != 1)
            return;
        float factor;
        if (GamePrefs.Get(GamePrefs.TabletScreen) == 1)
            factor = 0.87f;
        else if (GamePrefs.Get(GamePrefs.Screen1136) == 1)
            factor = 1.15f;
        else
            return;
        Vector3 position = transform.position;
        position.x *= factor;
        transform.position = position;
    }

    // What both start buttons clear before a new match, and who kicks off.
    protected static void ResetMatchState()
    {
        GamePrefs.Set(GamePrefs.MatchOver, 0);
        GamePrefs.Set(GamePrefs.Rematch, 0);
        GamePrefs.Set(GamePrefs.ScoreSecond, 0);
        GamePrefs.Set(GamePrefs.ScoreFirst, 0);
        GamePrefs.Set(GamePrefs.KickoffSide, Random.Range(0, 2));
    }
}
