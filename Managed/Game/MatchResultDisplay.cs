using ArdynEngine;

// The result of a match that ended: the winner's banner with its sound, the
// shut-out when the loser has no goal, and the panel moving into view.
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
        winnerBannerSecond = GameNames.Child(ownTransform, GameNames.winnerBannerSecondName);
        winnerBannerFirst = GameNames.Child(ownTransform, GameNames.winnerBannerFirstName);
        resultPanel = GameNames.Child(ownTransform, GameNames.resultPanelName);
        shutOut = GameNames.Child(ownTransform, GameNames.shutOutName);
        shown = false;
        GameNames.SetActive(winnerBannerSecond, false);
        GameNames.SetActive(winnerBannerFirst, false);
        GameNames.SetActive(resultPanel, false);
        GameNames.SetActive(shutOut, false);
    }

    void Update()
    {
        if (GamePrefs.Get(GamePrefs.EndlessMatch) == 1 || GamePrefs.Get(GamePrefs.MatchOver) != 1 ||
            GamePrefs.Get(GamePrefs.Rematch) == 1)
            return;
        if (!shown)
        {
            int first = GamePrefs.Get(GamePrefs.ScoreFirst), second = GamePrefs.Get(GamePrefs.ScoreSecond);
            if (second < first)
            {
                GameNames.SetActive(winnerBannerFirst, true);
                SoundManager.Play(18);
            }
            else
            {
                GameNames.SetActive(winnerBannerSecond, true);
                SoundManager.Play(17);
            }
            if (second == 0 || first == 0)
            {
                SoundManager.PlayDelayed(21, 1.2f);
                GameNames.SetActive(shutOut, true);
            }
        }
        GameNames.SetActive(resultPanel, true);
        shown = true;
        ownTransform.position = Vector3.Lerp(ownTransform.position, new Vector3(0.0f, 3.0f, -9.0f), 200.0f * Time.deltaTime);
    }
}
