using ArdynEngine;

// An on/off setting of the menu, kept in one integer preference and shown by
// one of four child visuals (on, on pressed, off, off pressed). The UI item
// on its object sends the press and click messages; a press that ends
// without a click keeps the pressed visual until the next click.
public abstract class SettingToggle : MonoBehaviour
{
    public GameObject onVisual;
    public GameObject onPressedVisual;
    public GameObject offVisual;
    public GameObject offPressedVisual;

    // The preference, and whether the setting is on when it holds 1 (else
    // when it does not).
    protected abstract string Key { get; }
    protected abstract bool OnWhenOne { get; }

    protected bool IsOn
    {
        get { return (GamePrefs.Get(Key) == 1) == OnWhenOne; }
    }

    protected virtual void Start()
    {
        onVisual = Roles.Child(transform, Roles.onVisualName);
        onPressedVisual = Roles.Child(transform, Roles.onPressedVisualName);
        offVisual = Roles.Child(transform, Roles.offVisualName);
        offPressedVisual = Roles.Child(transform, Roles.offPressedVisualName);
        Roles.SetActive(onVisual, false);
        Roles.SetActive(onPressedVisual, false);
        Roles.SetActive(offVisual, false);
        Roles.SetActive(offPressedVisual, false);
        ShowResting();
    }

    public virtual void Press()
    {
        ShowPressed();
        SoundManager.Play(SoundManager.ButtonPressSlot);
    }

    public virtual void Click()
    {
        Flip();
        ShowResting();
        SoundManager.Play(SoundManager.ButtonReleaseSlot);
    }

    // 1 becomes 0, anything else 1.
    protected void Flip()
    {
        GamePrefs.Set(Key, GamePrefs.Get(Key) == 1 ? 0 : 1);
    }

    protected void ShowPressed()
    {
        Roles.SetActive(onVisual, false);
        Roles.SetActive(offVisual, false);
        Roles.SetActive(IsOn ? onPressedVisual : offPressedVisual, true);
    }

    protected void ShowResting()
    {
        Roles.SetActive(onPressedVisual, false);
        Roles.SetActive(offPressedVisual, false);
        Roles.SetActive(IsOn ? onVisual : offVisual, true);
    }
}
