using System;
using ArdynEngine;
using Object = ArdynEngine.Object;

// Shows a whole texture as a kit sprite without a prepared collection: on
// waking it builds a one-sprite collection from the texture, anchored as
// set, and points the object's kit sprite at it. It owns that collection,
// which lives on an object of its own (not saved), and destroys it again.
public class lumoSpriteFromTexture : MonoBehaviour, lumoSpriteCollectionInterface
{
    const string kHolderPrefix = "Sprite from texture ";
    const string kCollectionPrefix = "From texture ";
    const string kSpriteName = "texture";

    public Texture sourceTexture;
    public lumoSpriteCollectionSize sizeRule = new lumoSpriteCollectionSize();
    [NonSerialized] lumoSpriteCollectionData builtCollection;
    [NonSerialized] lumoBaseSprite targetSprite;
    public int anchor = 4;

    public bool HasCollection { get { return builtCollection != null; } }

    void Awake()
    {
        BuildFromTexture(sizeRule, sourceTexture, anchor);
    }

    void OnDestroy()
    {
        DestroyCollection();
    }

    public bool ReferencesCollection(lumoSpriteCollectionData collection)
    {
        return builtCollection != null && collection == builtCollection;
    }

    public void RebuildAll()
    {
        Rebuild();
    }

    public void Rebuild()
    {
        DestroyCollection();
        BuildFromTexture(sizeRule, sourceTexture, anchor);
    }

    public void Release()
    {
        DestroyCollection();
        Renderer renderer = GetComponent<Renderer>();
        if (renderer != null)
            renderer.material = null;
    }

    public void BuildFromTexture(lumoSpriteCollectionSize rule, Texture texture, int spriteAnchor)
    {
        DestroyCollection();
        if (texture == null)
            return;
        // The rule may be this object's own.
        if (rule != sizeRule)
            sizeRule.CopyFrom(rule);
        sourceTexture = texture;
        anchor = spriteAnchor;

        GameObject holder = new GameObject(kHolderPrefix + texture.name);
        holder.transform.localPosition = new Vector3(0f, 0f, 0f);
        holder.transform.localRotation = Quaternion.Identity;
        holder.transform.localScale = new Vector3(1f, 1f, 1f);
        holder.hideFlags = 4;
        Vector2 anchorPoint = lumoSpriteGeometry.AnchorOffsetPixels(spriteAnchor, texture.width, texture.height);
        builtCollection = lumoRuntimeSpriteCollection.BuildFromTexture(
            holder, texture, sizeRule, new Vector2(texture.width, texture.height), new string[] { kSpriteName },
            new Rect[] { new Rect(0f, 0f, texture.width, texture.height) }, null, new Vector2[] { anchorPoint }, new bool[] { false });
        builtCollection.collectionName = kCollectionPrefix + texture.name;
        Material material = builtCollection.definitions[0].material;
        if (material != null)
        {
            material.name = builtCollection.collectionName;
            material.hideFlags = 6;
        }
        FindOrAddSprite().SetSprite(builtCollection, 0);
    }

    void DestroyCollection()
    {
        if (builtCollection == null)
            return;
        Material material = builtCollection.definitions[0].material;
        if (material != null)
            Object.DestroyImmediate(material);
        Object.DestroyImmediate(builtCollection.gameObject);
        builtCollection = null;
    }

    public lumoBaseSprite FindOrAddSprite()
    {
        if (targetSprite == null)
        {
            targetSprite = GetComponent<lumoBaseSprite>();
            if (targetSprite == null)
            {
                Debug.Log("lumoSpriteFromTexture '" + name + "': the object has no kit sprite; a plain sprite is added");
                targetSprite = gameObject.AddComponent<lumoSprite>();
            }
        }
        return targetSprite;
    }
}
