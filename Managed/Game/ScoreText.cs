using ArdynEngine;

// The score line in the kit text mesh of its object: prefix, the first score,
// separator, the second score.
public class ScoreText : MonoBehaviour
{
    public lumoTextMesh textMesh;

    public static string Line(int first, int second)
    {
        return Roles.scorePrefixText + first + Roles.scoreSeparatorText + second;
    }

    void Start()
    {
        textMesh = GetComponent<lumoTextMesh>();
    }

    // Writes the scores and rebuilds the mesh at once. A refresh before this
    // behaviour's start finds the text mesh itself.
    public void Refresh()
    {
        if (textMesh == null)
            textMesh = GetComponent<lumoTextMesh>();
        if (textMesh == null)
            return;
        textMesh.text = Line(GamePrefs.Get(GamePrefs.ScoreFirst), GamePrefs.Get(GamePrefs.ScoreSecond));
        textMesh.Commit();
    }
}
