using System;
using System.Collections.Generic;
using ArdynEngine;
using Object = ArdynEngine.Object;

// The base of every kit sprite: the collection and the shown definition, the
// tint, the geometry scale (whose signs flip the sprite), the sorting order,
// the collider components and the change event. Changes update the mesh
// inside the call that makes them. The collider half is in
// lumoBaseSpriteColliders.cs. What the object finds or makes at run time
// (the platform collection, the renderer, the colliders) is not stored.
public abstract partial class lumoBaseSprite : MonoBehaviour, lumoSpriteCollectionInterface
{
    const float kDegreesToRadians = 0.017453292f;

    public lumoSpriteCollectionData collection;
    // The platform variant of collection: what is read.
    [NonSerialized] protected lumoSpriteCollectionData platformCollection;
    [NonSerialized] protected BoxCollider2D boxCollider2D;
    [NonSerialized] protected List<PolygonCollider2D> polygonColliderList = new List<PolygonCollider2D>(1);
    [NonSerialized] protected List<EdgeCollider2D> edgeColliderList = new List<EdgeCollider2D>(1);
    [NonSerialized] protected BoxCollider boxCollider;
    [NonSerialized] protected MeshCollider meshCollider;
    [NonSerialized] protected Vector3[] colliderMeshVertices;
    [NonSerialized] protected Mesh colliderMesh;
    [NonSerialized] Renderer ownRenderer;
    // Raised after a change of sprite, collection or scale.
    public event Action<lumoBaseSprite> Changed;
    // Stored under these names: the properties color, scale and spriteId
    // are the sprite's face.
    [SerializeField] protected Color _color = Color.White;
    [SerializeField] protected Vector3 _scale = new Vector3(1f, 1f, 1f);
    [SerializeField] protected int _spriteId;
    [SerializeField] protected int sortingOrder;

    public lumoSpriteCollectionData Collection
    {
        get { return collection; }
        set
        {
            collection = value;
            platformCollection = collection != null ? collection.GetPlatformVariant() : null;
        }
    }

    public void EnsurePlatformCollection()
    {
        if (platformCollection == null && collection != null)
            platformCollection = collection.GetPlatformVariant();
    }

    // The tint; a change rewrites the vertex colours only, without an event.
    public Color color
    {
        get { return _color; }
        set
        {
            if (value != _color)
            {
                // An opaque sprite draws with the blended material, which
                // multiplies by the tint, while it is tinted.
                bool materialChanges = lumoSpriteDefinition.LeavesTexelsAsTheyAre(value) !=
                                       lumoSpriteDefinition.LeavesTexelsAsTheyAre(_color);
                _color = value;
                EnsurePlatformCollection();
                RefreshColors();
                if (materialChanges && GetCurrentDefinition() != null && GetOwnRenderer() != null)
                    RefreshMaterial();
            }
        }
    }

    // The geometry scale; negative x or y flips the sprite.
    public Vector3 scale
    {
        get { return _scale; }
        set
        {
            if (value != _scale)
            {
                _scale = value;
                EnsurePlatformCollection();
                RefreshVertices();
                RefreshColliders();
                RaiseChanged();
            }
        }
    }

    public bool FlipX
    {
        get { return _scale.x < 0f; }
        set { scale = new Vector3(value ? -Mathf.Abs(_scale.x) : Mathf.Abs(_scale.x), _scale.y, _scale.z); }
    }

    public bool FlipY
    {
        get { return _scale.y < 0f; }
        set { scale = new Vector3(_scale.x, value ? -Mathf.Abs(_scale.y) : Mathf.Abs(_scale.y), _scale.z); }
    }

    // A same-size switch between definitions of one geometry kind refreshes
    // the vertices; anything else rebuilds the geometry.
    public int spriteId
    {
        get { return _spriteId; }
        set
        {
            if (value == _spriteId)
                return;
            EnsurePlatformCollection();
            lumoSpriteDefinition[] definitions = platformCollection.definitions;
            int count = definitions.Length;
            int id = Mathf.Clamp(value, 0, count - 1);
            bool oldInRange = _spriteId >= 0 && _spriteId < count;
            if (oldInRange && CurrentVertexCount() == definitions[id].vertexPositions.Length &&
                definitions[_spriteId].customGeometry == definitions[id].customGeometry)
            {
                _spriteId = id;
                RefreshVertices();
            }
            else
            {
                _spriteId = id;
                RebuildGeometry();
            }
            RefreshMaterial();
            RefreshColliders();
            RaiseChanged();
        }
    }

    public void SetSpriteById(int id) { spriteId = id; }

    // The renderer's order, which the kit keeps within its 16 bits.
    public int SortingOrder
    {
        get { return GetOwnRenderer().sortingOrder; }
        set
        {
            int order = ClampSortingOrder(value);
            Renderer renderer = GetOwnRenderer();
            if (renderer.sortingOrder != order)
            {
                sortingOrder = order;
                renderer.sortingOrder = order;
            }
        }
    }

    // The renderer keeps a 16-bit order: the kit stores and draws the same
    // clamped value, so the bounds' z and the renderer agree.
    public static int ClampSortingOrder(int order)
    {
        return Mathf.Clamp(order, -32768, 32767);
    }

    public Renderer GetOwnRenderer()
    {
        if (ownRenderer == null)
            ownRenderer = GetComponent<Renderer>();
        return ownRenderer;
    }

    public lumoSpriteDefinition CurrentDefinition { get { return GetCurrentDefinition(); } }

    public lumoSpriteDefinition GetCurrentDefinition()
    {
        EnsurePlatformCollection();
        return platformCollection == null ? null : platformCollection.definitions[_spriteId];
    }

    public int LookupSpriteId(string name)
    {
        EnsurePlatformCollection();
        return platformCollection.GetSpriteIdByName(name);
    }

    public int GetDefinitionVertexCount()
    {
        EnsurePlatformCollection();
        return platformCollection.definitions[_spriteId].vertexPositions.Length;
    }

    public int GetDefinitionIndexCount()
    {
        EnsurePlatformCollection();
        return platformCollection.definitions[_spriteId].triangleIndices.Length;
    }

    public bool ReferencesCollection(lumoSpriteCollectionData other)
    {
        return collection == other;
    }

    public virtual void RebuildAll()
    {
        if (collection == null)
            return;
        platformCollection = collection.GetPlatformVariant();
        if (_spriteId < 0 || _spriteId >= platformCollection.definitions.Length)
            spriteId = 0;
        Build();
        RaiseChanged();
    }

    protected void RaiseChanged()
    {
        Action<lumoBaseSprite> handlers = Changed;
        if (handlers != null)
            handlers(this);
    }

    public bool SetSprite(string name)
    {
        int id = collection != null ? collection.GetSpriteIdByName(name, -1) : -1;
        if (id == -1)
        {
            Debug.LogError("lumoBaseSprite: no sprite named " + name);
            return false;
        }
        spriteId = id;
        return true;
    }

    public void SetSprite(lumoSpriteCollectionData newCollection, int id)
    {
        bool changed = false;
        if (collection != newCollection)
        {
            collection = newCollection;
            platformCollection = newCollection.GetPlatformVariant();
            _spriteId = -1;
            changed = true;
        }
        spriteId = id;
        if (changed)
            RefreshMaterial();
    }

    public bool SetSprite(lumoSpriteCollectionData newCollection, string name)
    {
        int id = newCollection.GetSpriteIdByName(name, -1);
        if (id == -1)
        {
            Debug.LogError("lumoBaseSprite: no sprite named " + name);
            return false;
        }
        SetSprite(newCollection, id);
        return true;
    }

    // Scales the sprite so that one texture pixel covers one screen pixel of
    // the camera that draws it.
    public void FitScaleToPixels()
    {
        float size = 1f;
        lumoCamera kitCamera = lumoCamera.CameraForLayer(gameObject.layer);
        if (kitCamera != null)
        {
            if (collection.version < 2)
                Debug.LogError("lumoBaseSprite '" + name + "': the collection's data is too old to fit the scale to pixels");
            float distance = transform.position.z - kitCamera.transform.position.z;
            size = kitCamera.WorldSizePerPixel(distance) * collection.reciprocalOrthoSize * collection.halfReferenceHeight;
        }
        else if (Camera.main != null)
            size = lumoPixelScale.HalfHeightSeenBy(Camera.main, transform.position.z) * collection.reciprocalOrthoSize;
        else
            Debug.LogError("lumoBaseSprite '" + name + "': no camera to fit the scale to pixels");
        scale = new Vector3(Mathf.Sign(_scale.x) * size, Mathf.Sign(_scale.y) * size, Mathf.Sign(_scale.z) * size);
    }

    // Positions scaled, normals and tangents copied when the arrays given
    // are not empty.
    protected void FillVertexPositions(Vector3[] positions, Vector3[] normals, Vector4[] tangents)
    {
        lumoSpriteDefinition definition = platformCollection.definitions[_spriteId];
        Vector3[] source = definition.vertexPositions;
        int count = source.Length;
        for (int i = 0; i < count; ++i)
            positions[i] = Vector3.Scale(source[i], _scale);
        if (normals.Length > 0)
        {
            for (int i = 0; i < count; ++i)
                normals[i] = definition.vertexNormals[i];
        }
        if (tangents.Length > 0)
        {
            for (int i = 0; i < count; ++i)
                tangents[i] = definition.vertexTangents[i];
        }
    }

    protected void FillVertexColors(Color32[] colors)
    {
        Color tint = _color;
        if (platformCollection.premultipliedAlpha)
        {
            tint.r *= tint.a;
            tint.g *= tint.a;
            tint.b *= tint.a;
        }
        Color32 value = tint;
        int count = platformCollection.definitions[_spriteId].vertexPositions.Length;
        for (int i = 0; i < count; ++i)
            colors[i] = value;
    }

    public Bounds ComputeTrimmedBounds()
    {
        EnsurePlatformCollection();
        return ScaledBounds(platformCollection.definitions[_spriteId].trimmedBounds);
    }

    public Bounds ComputeFullBounds()
    {
        EnsurePlatformCollection();
        return ScaledBounds(platformCollection.definitions[_spriteId].fullBounds);
    }

    // The sizes are made positive: definitions built at run time store a
    // negative height, and a box with a negative extent would be culled
    // while still on screen.
    Bounds ScaledBounds(Vector3[] bounds)
    {
        Vector3 centre = Vector3.Scale(bounds[0], _scale);
        Vector3 stored = bounds[1];
        Vector3 size = new Vector3(Mathf.Abs(stored.x * _scale.x), Mathf.Abs(stored.y * _scale.y), Mathf.Abs(stored.z * _scale.z));
        return new Bounds(centre, size);
    }

    // The box pushed back by the sorting order, so that sorting by depth
    // agrees with the order.
    public static Bounds BoundsForSortingOrder(Bounds bounds, int order)
    {
        Vector3 centre = bounds.center;
        centre.z = (float)(-order) * 0.01f;
        bounds.center = centre;
        return bounds;
    }

    public static T AddComponent<T>(GameObject target, lumoSpriteCollectionData spriteCollection, int id) where T : lumoBaseSprite
    {
        T sprite = target.AddComponent<T>();
        sprite._spriteId = -1;
        sprite.SetSprite(spriteCollection, id);
        sprite.Build();
        return sprite;
    }

    public static T AddComponent<T>(GameObject target, lumoSpriteCollectionData spriteCollection, string name) where T : lumoBaseSprite
    {
        int id = spriteCollection.GetSpriteIdByName(name, -1);
        if (id == -1)
        {
            Debug.LogError(string.Format("lumoBaseSprite: no sprite named {0} in collection {1}", name, spriteCollection.collectionName));
            return null;
        }
        return AddComponent<T>(target, spriteCollection, id);
    }

    // A new game object showing the region of the texture as the only
    // sprite of a collection built for it; null when no collection is built.
    public static GameObject MakeFromTexture<T>(Texture texture, lumoSpriteCollectionSize size, Rect region, Vector2 anchor) where T : lumoBaseSprite
    {
        lumoSpriteCollectionData spriteCollection = lumoRuntimeSpriteCollection.BuildFromTexture(texture, size, region, anchor);
        if (spriteCollection == null)
            return null;
        // The sprite draws through the object's mesh filter and renderer.
        GameObject gameObject = new GameObject();
        gameObject.AddComponent<MeshFilter>();
        gameObject.AddComponent<MeshRenderer>();
        AddComponent<T>(gameObject, spriteCollection, 0);
        return gameObject;
    }

    protected virtual void Awake()
    {
        if (collection != null)
            platformCollection = collection.GetPlatformVariant();
        Renderer renderer = GetOwnRenderer();
        if (renderer != null)
            renderer.sortingOrder = ClampSortingOrder(sortingOrder);
    }

    public virtual bool ForcesBoxCollider() { return false; }

    public virtual void MoveBoundsEdges(Vector3 minimumDelta, Vector3 maximumDelta)
    {
    }

    public abstract void Build();
    public abstract int CurrentVertexCount();
    public abstract void RebuildGeometry();
    public abstract void RefreshVertices();
    public abstract void RefreshColors();
    public abstract void RefreshMaterial();
}
