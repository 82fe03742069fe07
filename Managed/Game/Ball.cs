using System.Collections;
using ArdynEngine;

// The match ball: one of three variants, held still until the kickoff, kept
// from coming to rest while no player touches it, its picture spun with its
// speed; a ball leaving the field reloads the round.
public class Ball : MonoBehaviour
{
    public Transform ownTransform;
    public Transform variantTransform;
    public Rigidbody2D ballRigidbody;
    public PhysicsMaterial2D ownMaterial;
    // Set in the scene: the ball's material once a player has touched it.
    public PhysicsMaterial2D playerContactMaterial;
    public Transform visualTransform;
    public GameObject visualObject;
    public string sideATag;
    public string sideBTag;
    public string outZoneTag;
    public Transform kickoffSpotA;
    public Transform kickoffSpotB;
    public GameObject waitPrompt;
    public GameObject nextRoundBanner;
    public GameObject newMatchBanner;
    public GameObject endlessMatchBanner;
    public GameObject outMarker;
    public bool touchingSideA;
    public bool touchingSideB;
    public bool noSpin;
    public float minSquaredSpeed = 0.5f;
    public float pushSpeed = 0.1f;

    public Ball()
    {
        sideATag = Roles.sideATag;
        sideBTag = Roles.sideBTag;
        outZoneTag = Roles.outZoneTag;
    }

    static Transform FindTransform(string name)
    {
        GameObject found = GameObject.Find(name);
        return found != null ? found.transform : null;
    }

    void Start()
    {
        ownTransform = transform;
        kickoffSpotA = FindTransform(Roles.kickoffSpotNameA);
        kickoffSpotB = FindTransform(Roles.kickoffSpotNameB);

        int variant = GamePrefs.Get(GamePrefs.BallVariant);
        string[] names = { Roles.ballVariantName0, Roles.ballVariantName1, Roles.ballVariantName2 };
        int active = variant == 2 ? 2 : (variant == 1 ? 1 : 0);
        noSpin = active == 1;
        for (int i = 0; i < names.Length; ++i)
        {
            GameObject child = Roles.Child(ownTransform, names[i]);
            if (i == active)
                variantTransform = child != null ? child.transform : null;
            else
                Roles.SetActive(child, false);
        }

        ballRigidbody = variantTransform.GetComponent<Rigidbody2D>();
        ownMaterial = variantTransform.GetComponent<Collider2D>().sharedMaterial;
        ballRigidbody.isKinematic = true;

        visualObject = Roles.Child(variantTransform, Roles.ballVisualName);
        visualTransform = visualObject != null ? visualObject.transform : null;
        Roles.SetActive(visualObject, false);

        waitPrompt = Roles.Find(Roles.waitPromptName);
        nextRoundBanner = Roles.Find(Roles.nextRoundBannerName);
        newMatchBanner = Roles.Find(Roles.newMatchBannerName);
        endlessMatchBanner = Roles.Find(Roles.endlessMatchBannerName);
        Roles.SetActive(nextRoundBanner, false);
        Roles.SetActive(newMatchBanner, false);
        Roles.SetActive(endlessMatchBanner, false);
        outMarker = Roles.Find(Roles.outMarkerName);
        Roles.SetActive(outMarker, false);

        if (GamePrefs.Get(GamePrefs.NewMatch) == 0)
        {
            StartCoroutine(KickoffRoutine());
            Roles.SetActive(waitPrompt, false);
        }

        if (GamePrefs.Get(GamePrefs.StandingModifierA) == 1 && GamePrefs.Get(GamePrefs.StandingModifierB) != 1)
        {
            minSquaredSpeed = 0.8f;
            pushSpeed = 0.17f;
        }
        else
        {
            minSquaredSpeed = 0.5f;
            pushSpeed = 0.1f;
        }
    }

    void FixedUpdate()
    {
        if (!ballRigidbody.isKinematic)
        {
            Vector2 velocity = ballRigidbody.velocity;
            // A ball at rest stays at rest: its direction is zero.
            if (velocity.SquaredLength() < minSquaredSpeed && !touchingSideA && !touchingSideB)
                ballRigidbody.velocity = velocity + velocity.Normalized() * pushSpeed;
            if (!noSpin && visualTransform != null)
                visualTransform.Rotate(0.0f, 0.0f, -2.0f * velocity.x * Time.timeScale);
            return;
        }
        if (GamePrefs.Get(GamePrefs.NewMatch) == 1 && GamePrefs.Get(GamePrefs.ReadyA) == 1 &&
            GamePrefs.Get(GamePrefs.ReadyB) == 1)
        {
            // The routine's first step still sees the new match.
            StartCoroutine(KickoffRoutine());
            GamePrefs.Set(GamePrefs.NewMatch, 0);
            Roles.SetActive(waitPrompt, false);
        }
    }

    // The spot of this round's kickoff: after an out the side that did not
    // touch the ball last kicks off, after a goal the side conceding.
    public static bool KickoffAtSpotA()
    {
        if (GamePrefs.Get(GamePrefs.BallOut) == 1)
            return GamePrefs.Get(GamePrefs.LastTouchSide) == 0;
        return GamePrefs.Get(GamePrefs.KickoffSide) == 1;
    }

    public IEnumerator Kickoff() { return KickoffRoutine(); }

    IEnumerator KickoffRoutine()
    {
        Transform spot = KickoffAtSpotA() ? kickoffSpotA : kickoffSpotB;
        if (spot != null)
            ownTransform.position = spot.position;
        GamePrefs.Set(GamePrefs.BallOut, 0);

        if (GamePrefs.Get(GamePrefs.NewMatch) == 1)
        {
            if (GamePrefs.Get(GamePrefs.EndlessMatch) == 1)
            {
                Roles.SetActive(endlessMatchBanner, true);
                SoundManager.Play(20);
                yield return new WaitForSeconds(0.4f);
            }
            else
            {
                Roles.SetActive(newMatchBanner, true);
                SoundManager.Play(19);
                yield return new WaitForSeconds(0.9f);
            }
        }
        else
            Roles.SetActive(nextRoundBanner, true);
        yield return new WaitForSeconds(0.1f);

        Roles.SetActive(visualObject, false);
        yield return new WaitForSeconds(0.1f);
        Roles.SetActive(visualObject, true);
        if (GamePrefs.RecordingGate() && !RecordingService.IsRecording())
            RecordingService.StartRecording();
        SoundManager.Play(14);
        yield return new WaitForSeconds(0.1f);
        for (int i = 0; i < 2; ++i)
        {
            Roles.SetActive(visualObject, false);
            yield return new WaitForSeconds(0.1f);
            Roles.SetActive(visualObject, true);
            yield return new WaitForSeconds(0.1f);
        }
        ballRigidbody.isKinematic = false;
    }

    public IEnumerator ReloadMatch(float delay) { return ReloadMatchRoutine(delay); }
    public IEnumerator ReloadMatchAsync(float delay) { return ReloadMatchAsyncRoutine(delay); }

    IEnumerator ReloadMatchRoutine(float delay)
    {
        yield return new WaitForSeconds(delay);
        // A match decided meanwhile stays on the result.
        if (!Goal.MatchDecided)
            Application.LoadLevel(Roles.matchSceneName);
    }

    IEnumerator ReloadMatchAsyncRoutine(float delay)
    {
        yield return new WaitForSeconds(delay);
        if (!Goal.MatchDecided)
            yield return Application.LoadLevelAsync(Roles.matchSceneName);
    }
}
