using ArdynEngine;

// The result of a match that ended: the winner's banner with its sound, the
// shut-out when the loser has no goal, and the panel moving into view. Its
// pictures get their collection when it first shows; what the last goal
// showed (its celebration, the replay hint) goes then, the result takes
// its place.
public class MatchResultDisplay : MonoBehaviour
{
    public Transform ownTransform;
    public GameObject winnerBannerSecond;
    public GameObject winnerBannerFirst;
    public GameObject resultPanel;
    public GameObject shutOut;
    public bool shown;

    void Start()
    {
        ownTransform = transform;
        winnerBannerSecond = Roles.Child(ownTransform, Roles.winnerBannerSecondName);
        winnerBannerFirst = Roles.Child(ownTransform, Roles.winnerBannerFirstName);
        resultPanel = Roles.Child(ownTransform, Roles.resultPanelName);
        shutOut = Roles.Child(ownTransform, Roles.shutOutName);
        shown = false;
        Roles.SetActive(winnerBannerSecond, false);
        Roles.SetActive(winnerBannerFirst, false);
        Roles.SetActive(resultPanel, false);
        Roles.SetActive(shutOut, false);
    }

    void Update()
    {
        if (GamePrefs.Get(GamePrefs.EndlessMatch) == 1 || GamePrefs.Get(GamePrefs.MatchOver) != 1 ||
            GamePrefs.Get(GamePrefs.Rematch) == 1)
            return;
        if (!shown)
        {
            // Its pictures' collection is read only now, before they show.
            OnDemandSprites.GiveWaiting(gameObject, OnDemandSprites.endOfMatchPath);
            Roles.SetActive(Roles.Find(Roles.firstScoreCelebrationName), false);
            Roles.SetActive(Roles.Find(Roles.secondScoreCelebrationName), false);
            Roles.SetActive(Roles.Find(Roles.replayHintName), false);
            int first = GamePrefs.Get(GamePrefs.ScoreFirst), second = GamePrefs.Get(GamePrefs.ScoreSecond);
            if (second < first)
            {
                Roles.SetActive(winnerBannerFirst, true);
                SoundManager.Play(18);
            }
            else
            {
                Roles.SetActive(winnerBannerSecond, true);
                SoundManager.Play(17);
            }
            if (second == 0 || first == 0)
            {
                SoundManager.PlayDelayed(21, 1.2f);
                Roles.SetActive(shutOut, true);
            }
        }
        Roles.SetActive(resultPanel, true);
        shown = true;
        ownTransform.position = Vector3.Lerp(ownTransform.position, new Vector3(0.0f, 3.0f, -9.0f), 200.0f * Time.deltaTime);
    }
}
