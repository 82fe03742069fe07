using ArdynEngine;

// The score line: prefix, the first score, separator, the second score.
public class ScoreText : MonoBehaviour
{
    // The line last written.
    public string text = "";

    public static string Line(int first, int second)
    {
        return GameNames.scorePrefixText + first + GameNames.scoreSeparatorText + second;
    }

    public void Refresh()
    {
        text = Line(GamePrefs.Get(GamePrefs.ScoreFirst), GamePrefs.Get(GamePrefs.ScoreSecond));
    }
}
