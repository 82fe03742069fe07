using ArdynEngine;

// Shows the control layout of the current mode: the platform's or the other
// group, and in it the layout for one or two players a side against the
// computer or another player.
public class ControlLayout : MonoBehaviour
{
    public Transform ownTransform;

    void Start()
    {
        ownTransform = transform;
        bool platform = GamePrefs.Get(GamePrefs.PlatformFlag) == 1;
        GameObject used = GameNames.Child(ownTransform, platform ? GameNames.platformControlsName : GameNames.otherControlsName);
        GameNames.SetActive(GameNames.Child(ownTransform, platform ? GameNames.otherControlsName : GameNames.platformControlsName), false);
        if (used == null)
            return;
        string[] layouts = { GameNames.singleVersusComputerName, GameNames.singleTwoHumansName,
                             GameNames.pairsVersusComputerName, GameNames.pairsTwoHumansName };
        foreach (string layout in layouts)
            GameNames.SetActive(GameNames.Child(used.transform, layout), false);
        bool versus = GamePrefs.Get(GamePrefs.VersusComputer) == 1;
        string shown;
        if (GamePrefs.Get(GamePrefs.TwoPerSide) == 1)
            shown = versus ? GameNames.pairsVersusComputerName : GameNames.pairsTwoHumansName;
        else
            shown = versus ? GameNames.singleVersusComputerName : GameNames.singleTwoHumansName;
        GameNames.SetActive(GameNames.Child(used.transform, shown), true);
    }
}
