using ArdynEngine;

// An object shown only with the first standing modifier.
public class PreferenceGate : MonoBehaviour
{
    void Start()
    {
        if (GamePrefs.Get(GamePrefs.StandingModifierA) != 1)
            gameObject.SetActive(false);
    }
}
