using ArdynEngine;

// Sets up one round of the match scene: the game speed and physics step, the
// gravities, a recording left over from the last round, the score text, the
// control layout, the teams' outfits and the round modifiers.
//
// The other behaviours of the scene read the modifiers in their Start, so the
// set-up runs in Awake: every Awake of a loaded scene runs before any Start
// of it, whatever the order of the objects.
public class RoundSetup : MonoBehaviour
{
    public ScoreText scoreText;
    public GameObject singleLayout;
    public GameObject twoPerSideLayout;

    public const float playTimeScale = 0.85f;

    void Awake()
    {
        StopAllCoroutines();

        Time.timeScale = playTimeScale;
        // Read back, so the physics steps 50 times per real second at the
        // scale the engine actually took.
        Time.fixedDeltaTime = 0.02f * Time.timeScale;

        Physics.gravity = new Vector3(Random.Range(-1, 1), -9.81f, 0.0f);
        Physics2D.gravity = new Vector2(0.0f, -20.0f);

        if (GamePrefs.RecordingGate() && RecordingService.IsRecording())
            RecordingService.StopRecording();

        GameObject score = Roles.Child(transform, Roles.scoreTextName);
        scoreText = score != null ? score.GetComponent<ScoreText>() : null;
        if (scoreText != null)
            scoreText.Refresh();

        singleLayout = Roles.Find(Roles.singleLayoutName);
        twoPerSideLayout = Roles.Find(Roles.twoPerSideLayoutName);
        bool pairs = GamePrefs.Get(GamePrefs.TwoPerSide) == 1;
        Roles.SetActive(twoPerSideLayout, pairs);
        Roles.SetActive(singleLayout, !pairs);

        DrawOutfits();
        DrawModifiers();
    }

    public static void DrawOutfits()
    {
        GamePrefs.Set(GamePrefs.OutfitA, Random.Range(1, 6));
        GamePrefs.Set(GamePrefs.OutfitB, Random.Range(1, 6));
        GamePrefs.Set(GamePrefs.OutfitStyleA, Random.Range(1, 3));
        GamePrefs.Set(GamePrefs.OutfitStyleB, Random.Range(1, 3));
    }

    // Modifiers start only after the first goal of a match; each has its own
    // fresh draw, in a fixed order, so a seed gives the same round.
    public static void DrawModifiers()
    {
        if (GamePrefs.Get(GamePrefs.ScoreSecond) == 0 && GamePrefs.Get(GamePrefs.ScoreFirst) == 0)
        {
            GamePrefs.Set(GamePrefs.GroundVariant, 1);
            GamePrefs.Set(GamePrefs.BallVariant, 0);
            GamePrefs.Set(GamePrefs.BodyModifier, 0);
            GamePrefs.Set(GamePrefs.VisualModifierA, 0);
            GamePrefs.Set(GamePrefs.VisualModifierB, 0);
            GamePrefs.Set(GamePrefs.LongLegs, 0);
            return;
        }
        GamePrefs.Set(GamePrefs.LongLegs, Random.value >= 0.87f ? 1 : 0);
        GamePrefs.Set(GamePrefs.GroundVariant, Random.value < 0.8f ? 1 : 2);
        bool standingA = GamePrefs.Get(GamePrefs.StandingModifierA) == 1;
        GamePrefs.Set(GamePrefs.VisualModifierA, Random.value > 0.9f && !standingA ? 1 : 0);
        bool visualA = GamePrefs.Get(GamePrefs.VisualModifierA) == 1;
        GamePrefs.Set(GamePrefs.VisualModifierB, Random.value > 0.82f && !standingA && !visualA ? 1 : 0);
        float v = Random.value;
        GamePrefs.Set(GamePrefs.BallVariant, v > 0.88f ? 2 : (v < 0.15f ? 1 : 0));
        GamePrefs.Set(GamePrefs.BodyModifier, Random.value > 0.92f ? 1 : 0);
    }
}
