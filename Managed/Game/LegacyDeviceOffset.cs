using ArdynEngine;

// Shifts its object down, except on a current device of the platform.
public class LegacyDeviceOffset : MonoBehaviour
{
    void Start()
    {
        if (GamePrefs.Get(GamePrefs.PlatformFlag) == 1 && GamePrefs.Get(GamePrefs.LegacyDevice) != 1)
            return;
        transform.position = transform.position + new Vector3(0.0f, -0.7f, 0.0f);
    }
}
