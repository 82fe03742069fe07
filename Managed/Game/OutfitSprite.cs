using ArdynEngine;

// A sprite part of a player that wears the team's outfit: its side from its
// parent's tag, its part group from its own name, and the sprite picked by
// the side's drawn value. OutfitSpriteA shows the outfit, OutfitSpriteB the
// outfit style.
public abstract class OutfitSprite : MonoBehaviour
{
    public Transform ownTransform;
    public lumoBaseSprite sprite;
    public bool isSideA;
    public bool isBody;
    public bool isLowerLeg;
    public bool isUpperLeg;

    // The side's value and the sprite name of a value and group (null when
    // there is none).
    protected abstract int Value();
    protected abstract string SpriteName(int value, int group);

    void Start()
    {
        ownTransform = transform;
        sprite = GetComponent<lumoBaseSprite>();
        Transform parent = ownTransform.parent;
        isSideA = parent != null && parent.gameObject.tag == Roles.sideATag;
        string name = gameObject.name;
        isBody = name == Roles.bodyPartName;
        isLowerLeg = name == Roles.lowerLegPartNameA || name == Roles.lowerLegPartNameB;
        isUpperLeg = name == Roles.frontLegPartName || name == Roles.backLegPartName;
        int group;
        if (isBody)
            group = OutfitNames.Body;
        else if (isLowerLeg)
            group = OutfitNames.LowerLeg;
        else if (isUpperLeg)
            group = OutfitNames.UpperLeg;
        else
            return;
        string spriteName = SpriteName(Value(), group);
        if (spriteName != null && sprite != null)
            sprite.SetSprite(spriteName);
    }
}

public class OutfitSpriteA : OutfitSprite
{
    protected override int Value() { return GamePrefs.Get(isSideA ? GamePrefs.OutfitA : GamePrefs.OutfitB); }
    protected override string SpriteName(int value, int group) { return OutfitNames.Outfit(isSideA, value, group); }
}

public class OutfitSpriteB : OutfitSprite
{
    protected override int Value() { return GamePrefs.Get(isSideA ? GamePrefs.OutfitStyleA : GamePrefs.OutfitStyleB); }
    protected override string SpriteName(int value, int group) { return OutfitNames.Style(isSideA, value, group); }
}
