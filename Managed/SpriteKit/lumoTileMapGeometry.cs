using System;
using System.Collections.Generic;
using ArdynEngine;

// What the tile map's mesh and collider builders share: the prefab test of
// a sprite id, the sort, welding by a tolerant order and the removal of
// index runs that occur twice.
public static partial class lumoTileMapStatics
{
    // A stable merge sort of the indices by the comparison (which may be
    // tolerant, so it is never asked to be consistent beyond its pairs).
    public static void SortIndices(int[] items, Comparison<int> compare)
    {
        int[] scratch = new int[items.Length];
        for (int width = 1; width < items.Length; width *= 2)
        {
            for (int start = 0; start < items.Length; start += 2 * width)
            {
                int middle = Math.Min(start + width, items.Length);
                int end = Math.Min(start + 2 * width, items.Length);
                int a = start, b = middle, o = start;
                while (a < middle && b < end)
                    scratch[o++] = compare(items[b], items[a]) < 0 ? items[b++] : items[a++];
                while (a < middle)
                    scratch[o++] = items[a++];
                while (b < end)
                    scratch[o++] = items[b++];
            }
            Array.Copy(scratch, items, items.Length);
        }
    }

    // Whether the sprite id has a prefab in the asset.
    public static bool HasTilePrefab(lumoTileMapAsset asset, int id)
    {
        GameObject[] prefabs = asset.prefabBySprite;
        return prefabs != null && id >= 0 && id < prefabs.Length && prefabs[id] != null;
    }

    // Welding: the vertices in the tolerant order; each one unequal to the
    // last kept vertex is kept. The indices are rewritten to the kept
    // vertices' places; the answer lists, in place order, the vertex each
    // kept place came from.
    public static List<int> WeldByOrder(int count, Comparison<int> order, int[] indices)
    {
        List<int> kept = new List<int>();
        if (count == 0)
            return kept;
        int[] sorted = new int[count];
        for (int i = 0; i < count; ++i)
            sorted[i] = i;
        SortIndices(sorted, order);
        int[] remap = new int[count];
        kept.Add(sorted[0]);
        for (int k = 1; k < count; ++k)
        {
            if (order(sorted[k], kept[kept.Count - 1]) != 0)
                kept.Add(sorted[k]);
            remap[sorted[k]] = kept.Count - 1;
        }
        for (int i = 0; i < indices.Length; ++i)
            indices[i] = remap[indices[i]];
        return kept;
    }

    // Runs of `stride` indices (triangles or segments) compared by their
    // sorted copies; a run equal to the next one is dropped with it, the
    // others are kept as they stood in the input.
    public static int[] DropDoubledRuns(int[] indices, int stride, Func<int[], int, int, int> compare)
    {
        int runs = indices.Length / stride;
        int[] sorted = new int[runs * stride];
        Array.Copy(indices, sorted, sorted.Length);
        for (int r = 0; r < runs; ++r)
            Array.Sort(sorted, r * stride, stride);
        int[] starts = new int[runs];
        for (int r = 0; r < runs; ++r)
            starts[r] = r * stride;
        SortIndices(starts, (a, b) => compare(sorted, a, b));
        List<int> output = new List<int>(indices.Length);
        for (int f = 0; f < starts.Length;)
        {
            if (f + 1 < starts.Length && compare(sorted, starts[f], starts[f + 1]) == 0)
            {
                f += 2;
                continue;
            }
            for (int k = 0; k < stride; ++k)
                output.Add(indices[starts[f] + k]);
            ++f;
        }
        return output.ToArray();
    }

    // The first non-zero difference of two sorted runs, as -1 or 1.
    public static int OrderRuns(int[] sorted, int a, int b, int stride)
    {
        for (int k = 0; k < stride; ++k)
        {
            int d = sorted[a + k] - sorted[b + k];
            if (d != 0)
                return d < 0 ? -1 : 1;
        }
        return 0;
    }

    // The sign of an axis difference beyond the weld distance, else 0.
    public static int OrderAxis(float d, float weldDistance)
    {
        if (Math.Abs(d) <= weldDistance)
            return 0;
        return d < 0f ? -1 : 1;
    }

    // A tile that gives collider shapes: its definition, its flags and its
    // chunk-local position.
    public struct ColliderTile
    {
        public lumoSpriteDefinition definition;
        public Vector3 position;
        public bool flipX, flipY, rot90;

        public bool Reverse { get { return flipX ^ flipY; } }
    }

    // The collider builders' walk over a chunk: rows and columns in plain
    // order, skipping empty tiles, ids outside the collection and prefab
    // tiles.
    public static void ForEachColliderTile(lumoTileMap tileMap, lumoTileMapSpriteChunk chunk, int firstRow,
                                           Action<ColliderTile> visit)
    {
        lumoTileMapAsset asset = tileMap.mapAsset;
        lumoSpriteDefinition[] definitions = tileMap.CollectionVariant.definitions;
        float offsetX = asset.OddRowShift().x;
        Vector3 cell = asset.cellSize;
        for (int ly = 0; ly < tileMap.chunkSizeY; ++ly)
        {
            for (int lx = 0; lx < tileMap.chunkSizeX; ++lx)
            {
                float shift = ((firstRow + ly) & 1) * offsetX;
                int tile = chunk.tileValues[ly * tileMap.chunkSizeX + lx];
                int id = SpriteIdOf(tile);
                if (id < 0 || id >= definitions.Length || HasTilePrefab(asset, id))
                    continue;
                ColliderTile found;
                found.definition = definitions[id];
                found.position = new Vector3(cell.x * (lx + shift), cell.y * ly, 0f);
                found.flipX = HasFlag(tile, FlipX);
                found.flipY = HasFlag(tile, FlipY);
                found.rot90 = HasFlag(tile, Rot90);
                visit(found);
            }
        }
    }

    // The collider builders' walk over the map: layers with chunks and
    // colliders on, chunks in plain order that have tiles and, unless the
    // build is forced, are dirty.
    public static void ForEachColliderChunk(lumoTileMap tileMap, bool force,
                                            Action<lumoTileMapSpriteChunk, int, int, lumoTileMapLayerSettings> visit)
    {
        lumoTileMapLayerSettings[] settingsArray = tileMap.mapAsset.LayerSettingsArray();
        lumoRuntime.TileMap.Layer[] layers = tileMap.layers;
        for (int i = 0; i < layers.Length; ++i)
        {
            lumoRuntime.TileMap.Layer layer = layers[i];
            lumoTileMapLayerSettings settings = settingsArray[i];
            if (layer.HasNoChunks() || !settings.withColliders)
                continue;
            for (int cy = 0; cy < layer.chunkRows; ++cy)
            {
                for (int cx = 0; cx < layer.chunkColumns; ++cx)
                {
                    lumoTileMapSpriteChunk chunk = layer.ChunkAt(cx, cy);
                    if ((!force && !chunk.dirty) || chunk.HasNoTiles())
                        continue;
                    visit(chunk, cx * layer.chunkSizeX, cy * layer.chunkSizeY, settings);
                }
            }
        }
    }
}
