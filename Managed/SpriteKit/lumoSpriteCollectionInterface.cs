// Kit objects that show a sprite collection: whether they show a given one,
// and a rebuild from it.
public interface lumoSpriteCollectionInterface
{
    bool ReferencesCollection(lumoSpriteCollectionData collection);
    void RebuildAll();
}
