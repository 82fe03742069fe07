using ArdynEngine;

// Pictures that show only at some moment (the end-of-match screen) or only on
// some devices (a tablet's player buttons) are sprite collections of their
// own in the resources, which no scene refers to: their atlas is read and
// uploaded only when it is first shown, and it goes again with the scene
// that showed it, as unused assets do.
public static class OnDemandSprites
{
    public const string endOfMatchPath = "Sprites/End";
    public const string tabletButtonsPath = "Sprites/Tablet";

    // The collection at the path, read now unless it already is; null, with
    // an error, when the resources hold none there.
    public static lumoSpriteCollectionData Load(string path)
    {
        lumoSpriteCollectionData collection =
            Resources.Load(path, typeof(lumoSpriteCollectionData)) as lumoSpriteCollectionData;
        if (collection == null)
            Debug.LogError("No sprite collection at '" + path + "' in the resources: its pictures stay empty");
        return collection;
    }

    // Every kit sprite below root, hidden ones too, that the scene left
    // without a collection shows the sprite whose id it holds in the
    // collection at the path. Nothing is read when none is waiting, so a
    // scene without such pictures needs no such resource.
    public static void GiveWaiting(GameObject root, string path)
    {
        lumoSpriteCollectionData collection = null;
        foreach (lumoBaseSprite sprite in root.GetComponentsInChildren<lumoBaseSprite>(true))
        {
            if (sprite.Collection != null)
                continue;
            if (collection == null)
            {
                collection = Load(path);
                if (collection == null)
                    return;
            }
            sprite.SetSprite(collection, sprite.spriteId);
        }
    }
}
