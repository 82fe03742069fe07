using System.Collections;
using ArdynEngine;

// The match ball: one of three variants, held still until the kickoff, kept
// from coming to rest while no player touches it, its picture spun with its
// speed; a ball leaving the field reloads the round, and a ball that no
// player has touched for a while (stuck behind the players or rolling to and
// fro) or that makes no way for a while (held between players, or shuffled
// against players who no longer play) is dropped again ahead of the side
// that plays; a round that goes on for long without a goal (the ball kicked
// to and fro between players who stand by each goal, or stopped again and
// again by keepers in their goals' mouths) starts again from a kickoff, as
// after an out, with every player back in its place.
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
    // Game seconds without a new player contact after which the ball is
    // dropped again, and when the last contact (or the release) was.
    public static float untouchedSeconds = 6.0f;
    public float lastTouchAt;
    // Game seconds the ball may stay within heldDistance of one place, that
    // place and since when the ball has been near it. The distance spans a
    // ball shuffled to and fro against a lying player's legs.
    public static float heldSeconds = 8.0f;
    public static float heldDistance = 1.5f;
    // How far ahead of a player's body a dropped ball comes down: within
    // its reach.
    public static float dropAhead = 0.8f;
    public Vector2 heldAt;
    public float heldSince;
    public bool dropping;
    // Game seconds of play a round may last without a goal, and when its
    // ball was released at the kickoff.
    public static float roundSeconds = 45.0f;
    public float releasedAt;
    // What the out marker says when a round starts again.
    public const string restartText = "Again!";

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

    // A player's part began to touch the ball.
    public void Touched() { lastTouchAt = Time.time; }

    void InPlayFrom(Vector2 place)
    {
        lastTouchAt = heldSince = Time.time;
        heldAt = place;
    }

    // Not while a goal's slow motion, an out or a restart (both set
    // BallOut) or the match's end decides the round.
    bool RoundUndecided()
    {
        return Time.timeScale != 0.1f && GamePrefs.Get(GamePrefs.BallOut) != 1 &&
               GamePrefs.Get(GamePrefs.MatchOver) != 1 && !Goal.MatchDecided;
    }

    bool StalledTooLong()
    {
        if (dropping)
            return false;
        Vector3 p = variantTransform.position;
        Vector2 place = new Vector2(p.x, p.y);
        if ((place - heldAt).SquaredLength() > heldDistance * heldDistance)
        {
            heldAt = place;
            heldSince = Time.time;
        }
        if (Time.time - lastTouchAt < untouchedSeconds && Time.time - heldSince < heldSeconds)
            return false;
        return RoundUndecided();
    }

    // Whether the round has been played for roundSeconds without a goal:
    // its play goes nowhere (a ball kicked to and fro between players who
    // stand by each goal, or stopped again and again by keepers in their
    // goals' mouths, keeps making way and being touched, so the stalled
    // ball's rules never see it).
    bool GoesNowhere()
    {
        return Time.time - releasedAt >= roundSeconds && RoundUndecided();
    }

    // The round ends as after an out (the side that did not touch the ball
    // last kicks off), the out marker saying so.
    public void Restart()
    {
        lumoTextMesh text = outMarker != null ? outMarker.GetComponent<lumoTextMesh>() : null;
        if (text != null)
        {
            text.text = restartText;
            text.Commit();
        }
        Roles.SetActive(outMarker, true);
        CallOut();
    }

    // A ball out of the field or going nowhere: the marker is shown and the
    // round loads again a little later.
    public void CallOut()
    {
        GamePrefs.Set(GamePrefs.BallOut, 1);
        if (GamePrefs.Get(GamePrefs.PlatformFlag) == 0)
            StartCoroutine(ReloadMatch(0.55f));
        else
            StartCoroutine(ReloadMatchAsync(0.55f));
        SoundManager.Play(5, transform.position);
    }

    void FixedUpdate()
    {
        if (!ballRigidbody.isKinematic)
        {
            if (GoesNowhere())
            {
                Restart();
                return;
            }
            if (StalledTooLong())
            {
                StartCoroutine(DropRoutine());
                return;
            }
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

    static RagdollBody FindPlayer(string name)
    {
        GameObject player = GameObject.Find(name);
        RagdollBody body = player != null ? player.GetComponent<PlayerBody>() : null;
        return body != null && body.bodyTransform != null ? body : null;
    }

    // The x of a player's body, or the fallback when it is missing.
    static float PlayerX(RagdollBody player, float fallback)
    {
        return player != null ? player.bodyTransform.position.x : fallback;
    }

    static float SideLastPressAt(RagdollBody first, RagdollBody second)
    {
        float a = first != null ? first.LastPressAt : -1.0f;
        float b = second != null ? second.LastPressAt : -1.0f;
        return Mathf.Max(a, b);
    }

    // Where a stalled ball comes down, at the kickoff spots' height: in reach
    // ahead of the rearmost player of the side that pressed last, so that the
    // side that plays meets it with the field before it, and not back into
    // the crowd where it stalled (a side that put its phone down would hold
    // it there for good). Before any press, midway between the rearmost
    // player of each side (side A faces right, side B left), ahead of a
    // player of either side.
    Vector3 DropPlace()
    {
        Vector3 a = kickoffSpotA != null ? kickoffSpotA.position : ownTransform.position;
        Vector3 b = kickoffSpotB != null ? kickoffSpotB.position : ownTransform.position;
        RagdollBody a1 = FindPlayer(Roles.sideAFirstPlayerName), a2 = FindPlayer(Roles.sideASecondPlayerName);
        RagdollBody b1 = FindPlayer(Roles.sideBFirstPlayerName), b2 = FindPlayer(Roles.sideBSecondPlayerName);
        float rearA = Mathf.Min(PlayerX(a1, a.x), PlayerX(a2, a.x));
        float rearB = Mathf.Max(PlayerX(b1, b.x), PlayerX(b2, b.x));
        float pressedA = SideLastPressAt(a1, a2), pressedB = SideLastPressAt(b1, b2);
        float x = (rearA + rearB) / 2.0f;
        if (pressedA > pressedB)
            x = rearA + dropAhead;
        else if (pressedB > pressedA)
            x = rearB - dropAhead;
        return new Vector3(x, (a.y + b.y) / 2.0f, a.z);
    }

    // The ball is hung at its drop place, blinks as at a kickoff and falls
    // again.
    IEnumerator DropRoutine()
    {
        dropping = true;
        ballRigidbody.isKinematic = true;
        ballRigidbody.velocity = new Vector2(0.0f, 0.0f);
        variantTransform.position = DropPlace();
        for (int i = 0; i < 3; ++i)
        {
            Roles.SetActive(visualObject, false);
            yield return new WaitForSeconds(0.1f);
            Roles.SetActive(visualObject, true);
            if (i == 0)
                SoundManager.Play(14);
            yield return new WaitForSeconds(0.1f);
        }
        ballRigidbody.isKinematic = false;
        InPlayFrom(new Vector2(variantTransform.position.x, variantTransform.position.y));
        dropping = false;
    }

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
        InPlayFrom(new Vector2(variantTransform.position.x, variantTransform.position.y));
        releasedAt = Time.time;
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
