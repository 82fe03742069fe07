using ArdynEngine;

// Picks a player button's picture by the button's side, the device class and
// whether this is the normal or the pressed visual.
public class DeviceSpriteSelector : MonoBehaviour
{
    public Transform ownTransform;
    public Transform parentTransform;
    public lumoBaseSprite sprite;

    public static string SpriteName(string parentName, bool tablet, bool normal)
    {
        bool sideA = parentName == GameNames.buttonNameA1 || parentName == GameNames.buttonNameA2
                     || parentName == GameNames.singleButtonNameA;
        if (sideA)
        {
            if (tablet)
                return normal ? GameNames.buttonSpriteTabletNormalA : GameNames.buttonSpriteTabletPressedA;
            return normal ? GameNames.buttonSpriteNormalA : GameNames.buttonSpritePressedA;
        }
        if (tablet)
            return normal ? GameNames.buttonSpriteTabletNormalB : GameNames.buttonSpriteTabletPressedB;
        return normal ? GameNames.buttonSpriteNormalB : GameNames.buttonSpritePressedB;
    }

    void Start()
    {
        if (GamePrefs.Get(GamePrefs.PlatformFlag) != 1)
            return;
        ownTransform = transform;
        parentTransform = ownTransform.parent;
        sprite = GetComponent<lumoBaseSprite>();
        if (sprite == null)
            return;
        string parentName = parentTransform != null ? parentTransform.gameObject.name : "";
        sprite.SetSprite(SpriteName(parentName, GamePrefs.Get(GamePrefs.TabletScreen) == 1,
                                    gameObject.name == GameNames.normalVisualName));
    }
}
