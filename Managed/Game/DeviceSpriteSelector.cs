using ArdynEngine;

// Picks a player button's picture by the button's side, the device class and
// whether this is the normal or the pressed visual; a tablet's pictures come
// from their own collection.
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
        bool tablet = GamePrefs.Get(GamePrefs.TabletScreen) == 1;
        string name = SpriteName(parentName, tablet, gameObject.name == Roles.normalVisualName);
        // The picture comes from the sprite's own collection when it holds
        // it; the game's tablet pictures are a collection of their own, read
        // only on a tablet.
        if (!tablet || (sprite.Collection != null && sprite.Collection.GetSpriteIdByName(name, -1) >= 0))
        {
            sprite.SetSprite(name);
            return;
        }
        lumoSpriteCollectionData tabletSprites = OnDemandSprites.Load(OnDemandSprites.tabletButtonsPath);
        if (tabletSprites != null)
            sprite.SetSprite(tabletSprites, name);
    }
}
