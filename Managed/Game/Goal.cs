using System.Collections;
using ArdynEngine;

// A goal: a cheer, one more goal for the side it credits, who kicks off
// next, the celebration, the replay hint and the score, then slow motion
// until the next round loads or the match ends.
public class Goal : MonoBehaviour
{
    public ScoreText scoreText;
    public GameObject celebration;
    public ReplayHint replayHint;
    public bool creditsScoreFirst;
    public bool scored;

    // The goal that brought a side to five decided the match in this scene
    // load: no later goal counts and no pending reload runs, so the match
    // ends on the score of that goal.
    public static bool MatchDecided;

    void Start()
    {
        MatchDecided = false;
        string name = gameObject.name;
        creditsScoreFirst = name == Roles.firstScoreGoalNameA || name == Roles.firstScoreGoalNameB;
        celebration = Roles.Find(creditsScoreFirst ? Roles.firstScoreCelebrationName
                                                       : Roles.secondScoreCelebrationName);
        GameObject text = Roles.Find(Roles.scoreTextName);
        scoreText = text != null ? text.GetComponentInParent<ScoreText>() : null;
        // The display, not its hint, which the display may have hidden already.
        GameObject hint = Roles.Find(Roles.replayHintDisplayName);
        replayHint = hint != null ? hint.GetComponent<ReplayHint>() : null;
        Roles.SetActive(celebration, false);
    }

    static int AddOne(string key)
    {
        int value = GamePrefs.Get(key) + 1;
        GamePrefs.Set(key, value);
        return value;
    }

    public void Score()
    {
        if (Random.value < 0.15f && (GamePrefs.Get(GamePrefs.ScoreFirst) > 0 || GamePrefs.Get(GamePrefs.ScoreSecond) > 0))
            SoundManager.Play(Random.Range(22, 26), transform.position);
        else
            SoundManager.Play(7, transform.position);

        if (creditsScoreFirst)
        {
            AddOne(GamePrefs.ScoreFirst);
            GamePrefs.Set(GamePrefs.KickoffSide, 1);
        }
        else
        {
            AddOne(GamePrefs.ScoreSecond);
            GamePrefs.Set(GamePrefs.KickoffSide, 0);
        }

        if (replayHint != null)
            replayHint.Show();
        Roles.SetActive(celebration, true);
        if (scoreText != null)
            scoreText.Refresh();

        Time.timeScale = 0.1f;
        Time.fixedDeltaTime = 0.1f * 0.02f;
        scored = true;

        if (GamePrefs.Get(GamePrefs.EndlessMatch) != 1 && GamePrefs.Get(GamePrefs.MatchOver) != 1 &&
            (GamePrefs.Get(GamePrefs.ScoreSecond) >= 5 || GamePrefs.Get(GamePrefs.ScoreFirst) >= 5))
        {
            MatchDecided = true;
            StartCoroutine(MatchOver(0.13f));
        }
        else if (GamePrefs.Get(GamePrefs.PlatformFlag) == 0)
            StartCoroutine(NextRound(0.16f));
        else
            StartCoroutine(NextRoundAsync(0.16f));
    }

    public IEnumerator NextRound(float delay) { return NextRoundRoutine(delay); }
    public IEnumerator NextRoundAsync(float delay) { return NextRoundAsyncRoutine(delay); }
    public IEnumerator MatchOver(float delay) { return MatchOverRoutine(delay); }

    IEnumerator NextRoundRoutine(float delay)
    {
        yield return new WaitForSeconds(delay);
        if (!MatchDecided)
            Application.LoadLevel(Roles.matchSceneName);
    }

    IEnumerator NextRoundAsyncRoutine(float delay)
    {
        yield return new WaitForSeconds(delay);
        if (!MatchDecided)
            yield return Application.LoadLevelAsync(Roles.matchSceneName);
    }

    IEnumerator MatchOverRoutine(float delay)
    {
        yield return new WaitForSeconds(delay);
        GamePrefs.Set(GamePrefs.MatchOver, 1);
    }
}
