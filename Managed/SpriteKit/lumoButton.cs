using System;
using System.Collections;
using ArdynEngine;

// The kit's older self-contained button: it polls touches and the mouse
// itself, hit-tests its own collider with a ray from its camera, and runs
// each press as a routine on real time that scales the button, swaps its
// sprite, plays clips, sends a message and raises four events. It works
// while the game's time scale is 0.
public class lumoButton : MonoBehaviour
{
    public const string defaultDownSpriteName = "button_down";
    public const string defaultUpSpriteName = "button_up";

    public Camera rayCamera;
    public string downSpriteName = defaultDownSpriteName;
    public string upSpriteName = defaultUpSpriteName;
    public string clickSpriteName = defaultUpSpriteName;
    public AudioClip downClip;
    public AudioClip upClip;
    public AudioClip clickClip;
    public GameObject clickTarget;
    public string clickMessage = "";

    [NonSerialized] lumoBaseSprite sprite;

    public delegate void ButtonHandler(lumoButton button);

    ButtonHandler pressedEvent;
    ButtonHandler heldEvent;
    ButtonHandler downEvent;
    ButtonHandler upEvent;

    public event ButtonHandler PressedEvent
    {
        add { lock (this) { pressedEvent += value; } }
        remove { lock (this) { pressedEvent -= value; } }
    }

    public event ButtonHandler HeldEvent
    {
        add { lock (this) { heldEvent += value; } }
        remove { lock (this) { heldEvent -= value; } }
    }

    public event ButtonHandler DownEvent
    {
        add { lock (this) { downEvent += value; } }
        remove { lock (this) { downEvent -= value; } }
    }

    public event ButtonHandler UpEvent
    {
        add { lock (this) { upEvent += value; } }
        remove { lock (this) { upEvent -= value; } }
    }

    [NonSerialized] int downSpriteId = -1;
    [NonSerialized] int upSpriteId = -1;
    [NonSerialized] int clickSpriteId = -1;
    [NonSerialized] bool busy;

    public float pressScale = 1.1f;
    public float scaleDuration = 0.05f;
    public float clickHoldTime = 0.3f;

    // Further than any scene: the button's own collider is hit anywhere on
    // the ray.
    const float kRayLength = 100000000f;
    // A collider must lie this much nearer than the button to cover it.
    const float kCoverMargin = 0.01f;

    public bool IsBusy { get { return busy; } }

    void OnEnable()
    {
        // Disabled mid-press: the routine is gone, presses are welcome again.
        busy = false;
    }

    void Start()
    {
        if (rayCamera == null)
        {
            for (Transform node = transform; node != null && rayCamera == null; node = node.parent)
                rayCamera = node.GetComponent<Camera>();
            if (rayCamera == null && lumoCamera.Instance != null)
                rayCamera = lumoCamera.Instance.ScreenCamera;
            if (rayCamera == null)
                rayCamera = Camera.main;
        }

        sprite = GetComponent<lumoBaseSprite>();
        if (sprite != null)
            UpdateSpriteIds();

        if (GetComponent<Collider>() == null)
        {
            BoxCollider box = gameObject.AddComponent<BoxCollider>();
            Vector3 size = box.size;
            box.size = new Vector3(size.x, size.y, 0.2f);
        }

        if ((downClip != null || upClip != null || clickClip != null) && GetComponent<AudioSource>() == null)
        {
            AudioSource source = gameObject.AddComponent<AudioSource>();
            source.playOnAwake = false;
        }
    }

    public void UpdateSpriteIds()
    {
        downSpriteId = SpriteIdFor(downSpriteName);
        upSpriteId = SpriteIdFor(upSpriteName);
        clickSpriteId = SpriteIdFor(clickSpriteName);
    }

    int SpriteIdFor(string spriteName)
    {
        if (string.IsNullOrEmpty(spriteName) || sprite == null || sprite.Collection == null)
            return -1;
        return sprite.Collection.GetSpriteIdByName(spriteName);
    }

    public void PlayClip(AudioClip clip)
    {
        AudioSource source = GetComponent<AudioSource>();
        if (source != null && clip != null)
            source.PlayOneShot(clip, 1f);
    }

    void Update()
    {
        if (busy || rayCamera == null)
            return;
        if (Input.multiTouchEnabled)
        {
            for (int i = 0; i < Input.touchCount; ++i)
            {
                Touch touch = Input.GetTouch(i);
                if (touch.phase != TouchPhase.Began)
                    continue;
                if (HitsUncovered(touch.position))
                {
                    StartCoroutine(PressRoutineC(touch.fingerId));
                    return;
                }
            }
        }
        if (Input.GetMouseButtonDown(0) && HitsUncovered(Input.mousePosition))
            StartCoroutine(PressRoutineC(-1));
    }

    Collider OwnCollider { get { return GetComponent<Collider>(); } }

    // The button's collider lies on the ray through the screen point and no
    // collider of the scene lies nearer.
    bool HitsUncovered(Vector3 screenPoint)
    {
        Collider own = OwnCollider;
        if (own == null)
            return false;
        Ray ray = rayCamera.ScreenPointToRay(screenPoint);
        RaycastHit hit;
        if (!own.Raycast(ray, out hit, kRayLength))
            return false;
        return !Physics.Raycast(ray, hit.distance - kCoverMargin);
    }

    bool Over(Vector3 screenPoint)
    {
        Collider own = OwnCollider;
        if (own == null)
            return false;
        RaycastHit hit;
        return own.Raycast(rayCamera.ScreenPointToRay(screenPoint), out hit, kRayLength);
    }

    // The pointer of the press while it is held: a touch of the finger that
    // has not ended, or for -1 the mouse with its button down.
    static bool Held(int fingerId, out Vector3 pointer)
    {
        pointer = new Vector3(0f, 0f, 0f);
        if (fingerId == -1)
        {
            if (!Input.GetMouseButton(0))
                return false;
            pointer = Input.mousePosition;
            return true;
        }
        for (int i = 0; i < Input.touchCount; ++i)
        {
            Touch touch = Input.GetTouch(i);
            if (touch.fingerId != fingerId)
                continue;
            if (touch.phase == TouchPhase.Ended || touch.phase == TouchPhase.Canceled)
                return false;
            pointer = new Vector3(touch.position.x, touch.position.y, 0f);
            return true;
        }
        return false;
    }

    void Show(int spriteId)
    {
        if (spriteId != -1 && sprite != null)
            sprite.spriteId = spriteId;
    }

    void Raise(ButtonHandler handlers)
    {
        if (handlers != null)
            handlers(this);
    }

    // The scale tween from one factor of the rest scale to another, on real
    // time.
    IEnumerator PressRoutineA(Vector3 restScale, float from, float to)
    {
        float start = Time.realtimeSinceStartup;
        float elapsed = 0f;
        while (elapsed < scaleDuration)
        {
            transform.localScale = restScale * Mathf.Lerp(from, to, Mathf.ClampToUnitRange(elapsed / scaleDuration));
            yield return null;
            elapsed = Time.realtimeSinceStartup - start;
        }
        transform.localScale = restScale * to;
    }

    // Waits the given seconds of real time.
    IEnumerator PressRoutineB(float seconds)
    {
        float start = Time.realtimeSinceStartup;
        while (Time.realtimeSinceStartup - start < seconds)
            yield return null;
    }

    // One press, from the touch or click that started it to its click or
    // cancel.
    IEnumerator PressRoutineC(int fingerId)
    {
        busy = true;
        bool down = true;
        Vector3 restScale = transform.localScale;
        if (pressScale != 1f)
        {
            IEnumerator tween = PressRoutineA(restScale, 1f, pressScale);
            while (tween.MoveNext())
                yield return tween.Current;
        }
        PlayClip(downClip);
        Show(downSpriteId);
        Raise(downEvent);

        Vector3 pointer;
        while (Held(fingerId, out pointer))
        {
            bool over = Over(pointer);
            if (down && !over)
            {
                if (pressScale != 1f)
                {
                    IEnumerator tween = PressRoutineA(restScale, pressScale, 1f);
                    while (tween.MoveNext())
                        yield return tween.Current;
                }
                PlayClip(upClip);
                Show(upSpriteId);
                Raise(upEvent);
                down = false;
            }
            else if (!down && over)
            {
                if (pressScale != 1f)
                {
                    IEnumerator tween = PressRoutineA(restScale, 1f, pressScale);
                    while (tween.MoveNext())
                        yield return tween.Current;
                }
                PlayClip(downClip);
                Show(downSpriteId);
                Raise(downEvent);
                down = true;
            }
            if (down)
                Raise(heldEvent);
            yield return null;
        }

        if (down)
        {
            if (pressScale != 1f)
            {
                IEnumerator tween = PressRoutineA(restScale, pressScale, 1f);
                while (tween.MoveNext())
                    yield return tween.Current;
            }
            PlayClip(clickClip);
            Show(clickSpriteId);
            if (clickTarget != null)
                clickTarget.SendMessage(clickMessage, null, 0);
            Raise(upEvent);
            Raise(pressedEvent);
            if (gameObject.activeInHierarchy)
            {
                IEnumerator wait = PressRoutineB(clickHoldTime);
                while (wait.MoveNext())
                    yield return wait.Current;
            }
            Show(upSpriteId);
        }
        busy = false;
    }
}
