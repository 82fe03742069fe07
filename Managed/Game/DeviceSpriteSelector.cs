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
        bool sideA = parentName == Roles.buttonNameA1 || parentName == Roles.buttonNameA2
                     || parentName == Roles.singleButtonNameA;
        if (sideA)
        {
            if (tablet)
                return normal ? Roles.buttonSpriteTabletNormalA : Roles.buttonSpriteTabletPressedA;
            return normal ? Roles.buttonSpriteNormalA : Roles.buttonSpritePressedA;
        }
        if (tablet)
            return normal ? Roles.buttonSpriteTabletNormalB : Roles.buttonSpriteTabletPressedB;
        return normal ? Roles.buttonSpriteNormalB : Roles.buttonSpritePressedB;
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
                                    gameObject.name == Roles.normalVisualName));
    }
}
