using System;
using System.Collections.Generic;
using ArdynEngine;
using Object = ArdynEngine.Object;

[Flags]
public enum lumoStaticSpriteBatcherFlags
{
    None = 0,
    GenerateCollider = 1,
    // Every merged vertex at z 0.
    FlattenDepth = 2,
}

// Draws many static kit sprites and texts as one mesh on its own object:
// each entry is placed through its parent chain, the entries are ordered by
// material queue, one submesh is made per run of entries of one material,
// and colliders for the whole batch follow (lumoStaticSpriteBatcherColliders.cs).
// Nothing is rebuilt per frame: only RebuildBatch changes the batch.
public partial class lumoStaticSpriteBatcher : MonoBehaviour, lumoSpriteCollectionInterface
{
    public static readonly int CurrentVersion = 3;

    public lumoBatchedSprite[] entries;
    public lumoTextMeshData[] textSettings;
    // The collection of data from before version 3, moved into the entries.
    public lumoSpriteCollectionData legacyCollection;
    [NonSerialized] Mesh mesh;
    [NonSerialized] Mesh batchColliderMesh;
    public int version;
    public lumoStaticSpriteBatcherFlags flags = lumoStaticSpriteBatcherFlags.GenerateCollider;
    // The whole batch's scale, after each entry's placement.
    public Vector3 scale = new Vector3(1f, 1f, 1f);

    // Set when the last migration refused the entries' parent chains.
    [NonSerialized] bool placementRefused;

    public bool ReferencesCollection(lumoSpriteCollectionData collection)
    {
        return collection == legacyCollection;
    }

    public void RebuildAll()
    {
        RebuildBatch();
    }

    void Awake()
    {
        RebuildBatch();
    }

    void OnDestroy()
    {
        if (mesh != null)
            Object.Destroy(mesh);
        if (batchColliderMesh != null)
            Object.Destroy(batchColliderMesh);
    }

    public bool HasFlag(lumoStaticSpriteBatcherFlags bit)
    {
        return (flags & bit) != 0;
    }

    public void ChangeFlag(lumoStaticSpriteBatcherFlags bit, bool on)
    {
        if (HasFlag(bit) == on)
            return;
        flags = on ? flags | bit : flags & ~bit;
        RebuildBatch();
    }

    public void RebuildBatch()
    {
        MigrateStoredData();
        if (mesh == null)
        {
            mesh = new Mesh();
            mesh.hideFlags = 4;
            MeshFilter filter = GetComponent<MeshFilter>();
            if (filter != null)
                filter.mesh = mesh;
        }
        else
            mesh.Clear();
        if (batchColliderMesh != null)
        {
            Object.Destroy(batchColliderMesh);
            batchColliderMesh = null;
        }
        if (entries == null || entries.Length == 0 || placementRefused)
            return;
        OrderEntriesByQueue();
        BuildBatchedMeshes();
        BuildBatchColliders();
    }

    public bool MigrateStoredData()
    {
        placementRefused = false;
        if (version == CurrentVersion)
            return false;
        if (scale == new Vector3(0f, 0f, 0f))
            scale = new Vector3(1f, 1f, 1f);
        if (version < 2 && entries != null)
        {
            foreach (lumoBatchedSprite entry in entries)
                entry.parentIndex = -1;
        }
        if (entries != null)
        {
            foreach (lumoBatchedSprite entry in entries)
            {
                if (entry.spriteId == -1)
                    entry.type = lumoBatchedSpriteType.Empty;
                else
                {
                    entry.type = lumoBatchedSpriteType.Sprite;
                    if (entry.spriteCollection == null)
                        entry.spriteCollection = legacyCollection;
                }
            }
            // Data whose parents loop stays as it is, to be mended.
            if (!ComputePlacementMatrices())
            {
                placementRefused = true;
                return true;
            }
        }
        legacyCollection = null;
        version = CurrentVersion;
        return true;
    }

    // Parents are placed before their children, whatever their order in the
    // array; a parent chain that loops is refused and nothing is placed.
    public bool ComputePlacementMatrices()
    {
        int count = entries.Length;
        int[] order = new int[count];
        int placed = 0;
        bool[] done = new bool[count];
        // Each pass places the entries whose parent is placed.
        for (bool progress = true; progress && placed < count;)
        {
            progress = false;
            for (int i = 0; i < count; ++i)
            {
                int parent = entries[i].parentIndex;
                bool rootLike = parent < 0 || parent >= count;
                if (!done[i] && (rootLike || done[parent]))
                {
                    done[i] = true;
                    order[placed++] = i;
                    progress = true;
                }
            }
        }
        if (placed < count)
        {
            Debug.LogError("lumoStaticSpriteBatcher '" + name + "': the entries' parents form a loop; the batch is not built");
            return false;
        }
        foreach (int i in order)
        {
            lumoBatchedSprite entry = entries[i];
            int parent = entry.parentIndex;
            Matrix4x4 local = Matrix4x4.TRS(entry.position, entry.rotation, entry.localScale);
            entry.placementMatrix = parent < 0 || parent >= count ? local : entries[parent].placementMatrix * local;
        }
        return true;
    }

    // Entries of queue 2000 (or no material) first, then the other drawn
    // entries, then the empty ones, each group in its own order; parent
    // indices follow their parents.
    void OrderEntriesByQueue()
    {
        List<lumoBatchedSprite> ordered = new List<lumoBatchedSprite>(entries.Length);
        foreach (lumoBatchedSprite entry in entries)
        {
            if (entry.HasContent)
            {
                Material material = EntryMaterial(entry);
                if (material == null || material.renderQueue == 2000)
                    ordered.Add(entry);
            }
        }
        foreach (lumoBatchedSprite entry in entries)
        {
            if (entry.HasContent)
            {
                Material material = EntryMaterial(entry);
                if (material != null && material.renderQueue != 2000)
                    ordered.Add(entry);
            }
        }
        foreach (lumoBatchedSprite entry in entries)
        {
            if (!entry.HasContent)
                ordered.Add(entry);
        }
        Dictionary<lumoBatchedSprite, int> newIndex = new Dictionary<lumoBatchedSprite, int>(ordered.Count);
        for (int i = 0; i < ordered.Count; ++i)
            newIndex[ordered[i]] = i;
        lumoBatchedSprite[] previous = entries;
        foreach (lumoBatchedSprite entry in ordered)
        {
            if (entry.parentIndex >= 0 && entry.parentIndex < previous.Length)
                entry.parentIndex = newIndex[previous[entry.parentIndex]];
        }
        entries = ordered.ToArray();
    }

    lumoTextMeshData TextSettingsOf(lumoBatchedSprite entry)
    {
        int index = entry.textSettingsIndex;
        return textSettings != null && index >= 0 && index < textSettings.Length ? textSettings[index] : null;
    }

    Material EntryMaterial(lumoBatchedSprite entry)
    {
        if (entry.type == lumoBatchedSpriteType.Empty)
            return null;
        if (entry.type == lumoBatchedSpriteType.TextMesh)
        {
            lumoTextMeshData settings = TextSettingsOf(entry);
            if (settings == null || settings.font == null)
                return null;
            settings.font.GetPlatformVariant();
            return settings.font.materialInstance;
        }
        lumoSpriteDefinition definition = entry.FindDefinition();
        return definition == null ? null : definition.MaterialForTint(entry.color);
    }

    // An entry with nothing to resolve its geometry from: no definition, or
    // a text without settings or font.
    bool Drawable(lumoBatchedSprite entry)
    {
        if (entry.type == lumoBatchedSpriteType.TextMesh)
        {
            lumoTextMeshData settings = TextSettingsOf(entry);
            return settings != null && settings.font != null && settings.font.GetPlatformVariant() != null;
        }
        return entry.FindDefinition() != null;
    }

    lumoTextMeshFormat TextInput(lumoBatchedSprite entry)
    {
        lumoTextMeshData settings = TextSettingsOf(entry);
        return lumoTextGeometry.PrepareInput(settings, settings.font.GetPlatformVariant(), entry.text);
    }

    void CountEntry(lumoBatchedSprite entry, out int vertices, out int indices)
    {
        vertices = indices = 0;
        if (!Drawable(entry))
            return;
        if (entry.type == lumoBatchedSpriteType.TextMesh)
        {
            lumoTextGeometry.QuadBufferSizes(TextInput(entry), out vertices, out indices);
            return;
        }
        lumoSpriteDefinition definition = entry.FindDefinition();
        switch (entry.type)
        {
        case lumoBatchedSpriteType.Sprite:
            lumoSpriteGeometry.CountPlainGeometry(definition, out vertices, out indices);
            break;
        case lumoBatchedSpriteType.TiledSprite:
            lumoSpriteGeometry.CountTiledGeometry(definition, entry.sizeInPixels, out vertices, out indices);
            break;
        case lumoBatchedSpriteType.SlicedSprite:
            lumoSpriteGeometry.CountSlicedGeometry(definition, entry.HasFlag(lumoBatchedSpriteFlags.SlicedNoCenter), out vertices, out indices);
            break;
        case lumoBatchedSpriteType.ClippedSprite:
            lumoSpriteGeometry.CountClippedGeometry(definition, out vertices, out indices);
            break;
        }
    }

    // The entries drawn: up to the first empty one.
    int DrawnCount()
    {
        int count = 0;
        while (count < entries.Length && entries[count].HasContent)
            ++count;
        return count;
    }

    void BuildBatchedMeshes()
    {
        int drawn = DrawnCount();
        bool needNormals = false, needTangents = false, needGradients = false;
        foreach (lumoBatchedSprite entry in entries)
        {
            if (entry.type == lumoBatchedSpriteType.TextMesh)
            {
                lumoTextMeshData settings = TextSettingsOf(entry);
                if (settings != null && settings.font != null && settings.font.GetPlatformVariant() != null &&
                    settings.font.GetPlatformVariant().textureGradient)
                    needGradients = true;
                continue;
            }
            lumoSpriteDefinition definition = entry.FindDefinition();
            if (definition == null)
                continue;
            needNormals |= definition.vertexNormals != null && definition.vertexNormals.Length > 0;
            needTangents |= definition.vertexTangents != null && definition.vertexTangents.Length > 0;
        }

        int[] vertexCounts = new int[drawn];
        int[] indexCounts = new int[drawn];
        int total = 0;
        int skipped = 0;
        for (int i = 0; i < drawn; ++i)
        {
            CountEntry(entries[i], out vertexCounts[i], out indexCounts[i]);
            total += vertexCounts[i];
            if (!Drawable(entries[i]))
                ++skipped;
        }
        if (skipped > 0)
            Debug.LogError("lumoStaticSpriteBatcher '" + name + "': " + skipped +
                           " entries have no sprite or text to show (no collection, an unusable sprite id, or no text settings or font) and are not drawn");

        Vector3[] positions = new Vector3[total];
        Vector2[] uvs = new Vector2[total];
        Color32[] colors = new Color32[total];
        Vector3[] normals = needNormals ? new Vector3[total] : null;
        Vector4[] tangents = needTangents ? new Vector4[total] : null;
        Vector2[] gradientUvs = needGradients ? new Vector2[total] : null;

        Matrix4x4 batchScale = Matrix4x4.Identity;
        batchScale.m00 = scale.x;
        batchScale.m11 = scale.y;
        batchScale.m22 = scale.z;
        bool flatten = HasFlag(lumoStaticSpriteBatcherFlags.FlattenDepth);

        List<Material> materials = new List<Material>();
        List<List<int>> submeshes = new List<List<int>>();
        Material current = null;
        List<int> currentIndices = null;
        int v = 0;
        for (int i = 0; i < drawn; ++i)
        {
            lumoBatchedSprite entry = entries[i];
            if (!Drawable(entry))
                continue;
            Material material = EntryMaterial(entry);
            if (currentIndices == null || material != current)
            {
                if (currentIndices != null)
                {
                    materials.Add(current);
                    submeshes.Add(currentIndices);
                }
                current = material;
                currentIndices = new List<int>();
            }
            int count = vertexCounts[i];
            EntryGeometry geometry = new EntryGeometry(count, indexCounts[i], normals != null, tangents != null, gradientUvs != null);
            FillEntry(entry, geometry, v);

            Matrix4x4 placement = batchScale * entry.placementMatrix;
            for (int j = 0; j < count; ++j)
            {
                Vector3 p = placement.TransformPoint(Vector3.Scale(geometry.positions[j], entry.geometryScale));
                if (flatten)
                    p.z = 0f;
                positions[v + j] = p;
                uvs[v + j] = geometry.uvs[j];
                colors[v + j] = geometry.colors[j];
                if (gradientUvs != null)
                    gradientUvs[v + j] = geometry.gradientUvs[j];
                // Normals turn by the entry's own rotation only.
                if (normals != null)
                    normals[v + j] = entry.rotation * geometry.normals[j];
                if (tangents != null)
                {
                    Vector4 t = geometry.tangents[j];
                    Vector3 turned = entry.rotation * new Vector3(t.x, t.y, t.z);
                    tangents[v + j] = new Vector4(turned.x, turned.y, turned.z, t.w);
                }
            }
            currentIndices.AddRange(geometry.indices);
            v += count;
        }
        if (currentIndices != null)
        {
            materials.Add(current);
            submeshes.Add(currentIndices);
        }

        mesh.vertices = positions;
        mesh.uv = uvs;
        if (gradientUvs != null)
            mesh.uv2 = gradientUvs;
        mesh.colors32 = colors;
        if (normals != null)
            mesh.normals = normals;
        if (tangents != null)
            mesh.tangents = tangents;
        mesh.subMeshCount = submeshes.Count;
        for (int s = 0; s < submeshes.Count; ++s)
            mesh.SetTriangles(submeshes[s].ToArray(), s);
        mesh.RecalculateBounds();
        Renderer renderer = GetComponent<Renderer>();
        if (renderer != null)
            renderer.sharedMaterials = materials.ToArray();
    }

    // One entry's geometry before its placement, zero-filled.
    sealed class EntryGeometry
    {
        public readonly Vector3[] positions;
        public readonly Vector2[] uvs;
        public readonly Color32[] colors;
        public readonly Vector3[] normals;
        public readonly Vector4[] tangents;
        public readonly Vector2[] gradientUvs;
        public readonly int[] indices;

        public EntryGeometry(int vertices, int indexCount, bool withNormals, bool withTangents, bool withGradients)
        {
            positions = new Vector3[vertices];
            uvs = new Vector2[vertices];
            colors = new Color32[vertices];
            normals = withNormals ? new Vector3[vertices] : null;
            tangents = withTangents ? new Vector4[vertices] : null;
            // The text layout writes gradient uvs whenever its font has them.
            gradientUvs = new Vector2[vertices];
            indices = new int[indexCount];
        }
    }

    void FillEntry(lumoBatchedSprite entry, EntryGeometry geometry, int firstVertex)
    {
        Vector3 one = new Vector3(1f, 1f, 1f);
        Vector3 centre = new Vector3(0f, 0f, 0f), halfSize = new Vector3(0f, 0f, 0f);
        if (entry.type == lumoBatchedSpriteType.TextMesh)
        {
            FillText(entry, geometry, firstVertex);
            return;
        }
        lumoSpriteDefinition definition = entry.FindDefinition();
        switch (entry.type)
        {
        case lumoBatchedSpriteType.Sprite:
            lumoSpriteGeometry.BuildPlainVertices(geometry.positions, geometry.uvs, geometry.normals, geometry.tangents, 0, definition, one);
            lumoSpriteGeometry.BuildPlainIndices(geometry.indices, 0, firstVertex, definition);
            break;
        case lumoBatchedSpriteType.TiledSprite:
            lumoSpriteGeometry.BuildTiledVertices(geometry.positions, geometry.uvs, 0, out centre, out halfSize, definition, one,
                                                  entry.sizeInPixels, entry.anchor, entry.colliderCenterZ, entry.colliderDepth);
            lumoSpriteGeometry.BuildTiledIndices(geometry.indices, 0, firstVertex, definition, entry.sizeInPixels);
            break;
        case lumoBatchedSpriteType.SlicedSprite:
            lumoSpriteGeometry.BuildSlicedVertices(geometry.positions, geometry.uvs, 0, out centre, out halfSize, definition, one,
                                                   entry.sizeInPixels, entry.lowerLeftCorner, entry.upperRightCorner, entry.anchor,
                                                   entry.colliderCenterZ, entry.colliderDepth);
            lumoSpriteGeometry.BuildSlicedIndices(geometry.indices, 0, firstVertex, definition,
                                                  entry.HasFlag(lumoBatchedSpriteFlags.SlicedNoCenter));
            break;
        case lumoBatchedSpriteType.ClippedSprite:
            lumoSpriteGeometry.BuildClippedVertices(geometry.positions, geometry.uvs, 0, out centre, out halfSize, definition, one,
                                                    entry.lowerLeftCorner, entry.upperRightCorner, entry.colliderCenterZ, entry.colliderDepth);
            lumoSpriteGeometry.BuildClippedIndices(geometry.indices, 0, firstVertex, definition);
            break;
        }
        entry.lastBoxCenter = centre;
        entry.lastBoxHalfSize = halfSize;
        if (geometry.positions.Length > 0)
        {
            bool premultiply = entry.spriteCollection != null && entry.spriteCollection.GetPlatformVariant().premultipliedAlpha;
            lumoSpriteGeometry.FillColors(geometry.colors, 0, geometry.colors.Length, entry.color, premultiply);
        }
    }

    void FillText(lumoBatchedSprite entry, EntryGeometry geometry, int firstVertex)
    {
        lumoTextMeshFormat input = TextInput(entry);
        lumoTextGeometry.LayoutTextGeometry(geometry.positions, geometry.uvs, geometry.gradientUvs, geometry.colors, input, 0);
        if (!input.font.isPacked)
            lumoTextMesh.TintColors(geometry.colors, geometry.colors, input.data, input.font.premultipliedAlpha);
        lumoTextGeometry.FillQuadIndices(geometry.indices, 0, firstVertex, input);
        entry.lastBoxCenter = new Vector3(0f, 0f, 0f);
        entry.lastBoxHalfSize = new Vector3(0f, 0f, 0f);
    }
}
