using ArdynEngine;

// An object hidden on legacy devices.
public class LegacyDeviceHider : MonoBehaviour
{
    void Start()
    {
        if (GamePrefs.Get(GamePrefs.LegacyDevice) == 1)
            gameObject.SetActive(false);
    }
}
