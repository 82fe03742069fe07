using System.Collections;
using ArdynEngine;

// An on-screen player button: its touch area and place by device class and
// mode, the start hint of a new match and the ready mark that replaces it.
public class PlayerButtonArea : MonoBehaviour
{
    public Transform ownTransform;
    public GameObject hint;
    public GameObject readyMark;
    public bool isSideAButton = true;
    public bool isSecondButton;

    void Start()
    {
        ownTransform = transform;
        isSideAButton = true;
        hint = Roles.Child(ownTransform, Roles.hintName);
        readyMark = Roles.Child(ownTransform, Roles.readyMarkName);
        string name = gameObject.name;
        bool versus = GamePrefs.Get(GamePrefs.VersusComputer) == 1;
        bool pairs = GamePrefs.Get(GamePrefs.TwoPerSide) == 1;
        if (name == Roles.singleButtonNameB || name == Roles.buttonNameB1 || name == Roles.buttonNameB2)
        {
            if (versus)
            {
                // The computer's side needs no button: off the screen.
                ownTransform.position = ownTransform.position + new Vector3(0.0f, -20.0f, 0.0f);
                Roles.SetActive(hint, false);
            }
            isSideAButton = false;
        }
        isSecondButton = name == Roles.buttonNameA2 || name == Roles.buttonNameB2;
        Roles.SetActive(readyMark, false);
        if (GamePrefs.Get(GamePrefs.NewMatch) == 0)
            Roles.SetActive(hint, false);

        if (GamePrefs.Get(GamePrefs.PlatformFlag) == 1)
        {
            BoxCollider2D area = GetComponent<BoxCollider2D>();
            if (area != null)
            {
                if (GamePrefs.Get(GamePrefs.TabletScreen) == 1)
                {
                    ScaleX(0.87f);
                    Resize(area, 3.0f);
                }
                else if (GamePrefs.Get(GamePrefs.Screen1136) == 1)
                {
                    ScaleX(1.15f);
                    Resize(area, 3.5f);
                }
                if (!pairs)
                {
                    Resize(area, 6.0f);
                    if (versus)
                        Resize(area, 40.0f);
                }
                else if (versus)
                {
                    Resize(area, 7.0f);
                }
            }
        }

        // The human side's two buttons sit mirrored about x = 0.
        if (versus && pairs && name == Roles.buttonNameA1)
        {
            GameObject other = Roles.Find(Roles.buttonNameA2);
            if (other != null)
            {
                Vector3 p = ownTransform.position;
                ownTransform.position = new Vector3(-other.transform.position.x, p.y, p.z);
            }
        }
    }

    void ScaleX(float factor)
    {
        Vector3 p = ownTransform.position;
        ownTransform.position = new Vector3(p.x * factor, p.y, p.z);
    }

    // Each resize that applies sets its width and doubles the height.
    static void Resize(BoxCollider2D area, float width)
    {
        area.size = new Vector2(width, area.size.y * 2.0f);
    }

    bool Ready()
    {
        if (GamePrefs.Get(GamePrefs.TwoPerSide) == 1)
        {
            string key = isSideAButton ? (isSecondButton ? GamePrefs.ReadyA2 : GamePrefs.ReadyA1)
                                       : (isSecondButton ? GamePrefs.ReadyB2 : GamePrefs.ReadyB1);
            return GamePrefs.Get(key) == 1;
        }
        return GamePrefs.Get(isSideAButton ? GamePrefs.ReadyA : GamePrefs.ReadyB) == 1;
    }

    void Update()
    {
        if (hint != null && hint.activeSelf && Ready())
        {
            hint.SetActive(false);
            Roles.SetActive(readyMark, true);
        }
        if (readyMark != null && readyMark.activeSelf
            && GamePrefs.Get(GamePrefs.ReadyA) == 1 && GamePrefs.Get(GamePrefs.ReadyB) == 1)
            StartCoroutine(WaitAndHide());
    }

    public IEnumerator WaitAndHide() { return HideReadyRoutine(); }

    IEnumerator HideReadyRoutine()
    {
        yield return new WaitForSeconds(1.0f);
        Roles.SetActive(readyMark, false);
    }
}
