using ArdynEngine;

// The end-of-match panel: slides up into view once the match is over, and
// takes the players back to the menu when clicked.
public class MatchOverPanel : TwoVisualButton
{
    public Transform panelTransform;
    public Vector3 slideTarget;
    // Its pictures' collection is read when the match is over, before the
    // panel slides into view.
    bool picturesGiven;

    protected override void BeforeVisualsFound() { panelTransform = transform; }

    protected override void AfterVisualsFound()
    {
        PlaceForDevice();
        slideTarget = panelTransform.position + new Vector3(0.0f, 3.0f, 0.0f);
    }

    void Update()
    {
        if (GamePrefs.Get(GamePrefs.MatchOver) != 1)
            return;
        if (!picturesGiven)
        {
            OnDemandSprites.GiveWaiting(gameObject, OnDemandSprites.endOfMatchPath);
            picturesGiven = true;
        }
        // The factor is clamped to 1: the panel arrives within a few frames.
        panelTransform.position = Vector3.Lerp(panelTransform.position, slideTarget, 50.0f * Time.deltaTime);
    }

    protected override void OnClick()
    {
        StopAllCoroutines();
        Application.LoadLevel(Roles.menuSceneName);
    }
}
