using System;
using ArdynEngine;

// Tile values and the tile map's steps that work on its data: the flag
// operations, the vertex transform of a tile's flags and the matching of
// layers to the asset's layer settings.
public static partial class lumoTileMapStatics
{
    public const int SpriteIdMask = 0x00FFFFFF;
    public const int FlagMask = unchecked((int)0xFF000000);
    public const int FlipX = 0x01000000;
    public const int FlipY = 0x02000000;
    public const int Rot90 = 0x04000000;

    public static int SpriteIdOf(int tile)
    {
        return tile == -1 ? -1 : tile & SpriteIdMask;
    }

    public static bool HasFlag(int tile, int flag)
    {
        return tile != -1 && (tile & flag) != 0;
    }

    public static void WithFlag(ref int tile, int flag, bool on)
    {
        if (tile == -1)
            return;
        tile = on ? tile | flag : tile & ~flag;
    }

    public static void ToggleFlag(ref int tile, int flag)
    {
        if (tile == -1)
            return;
        tile = (tile & flag) == 0 ? tile | flag : tile & ~flag;
    }

    // The position moved about the tile's centre: turned by 90 degrees,
    // then mirrored in x, then in y.
    public static Vector3 TransformByFlags(lumoTileMap tileMap, Vector3 p, bool flipX, bool flipY, bool rot90)
    {
        Vector2 moved = TransformByFlags(tileMap, new Vector2(p.x, p.y), flipX, flipY, rot90);
        return new Vector3(moved.x, moved.y, p.z);
    }

    public static Vector2 TransformByFlags(lumoTileMap tileMap, Vector2 p, bool flipX, bool flipY, bool rot90)
    {
        lumoTileMapAsset asset = tileMap.mapAsset;
        float cx = asset.cellOrigin.x + 0.5f * asset.cellSize.x;
        float cy = asset.cellOrigin.y + 0.5f * asset.cellSize.y;
        float dx = p.x - cx, dy = p.y - cy;
        if (rot90)
        {
            float turned = dy;
            dy = -dx;
            dx = turned;
        }
        if (flipX)
            dx = -dx;
        if (flipY)
            dy = -dy;
        return new Vector2(cx + dx, cy + dy);
    }

    // The most chunks and tiles a map may have, and the most tiles of one
    // chunk: the sizes come from the scene, and a damaged one would ask for
    // billions of chunk objects or overflow their count.
    public const long MaxChunks = 1L << 16;
    public const long MaxTiles = 1L << 24;

    // Chunks (or colour blocks) across a length: none for an empty length or
    // block.
    public static long ChunksAcross(int length, int chunkSize)
    {
        return length > 0 && chunkSize > 0 ? ((long)length + chunkSize - 1) / chunkSize : 0;
    }

    public static bool SizesFit(int width, int height, int chunkSizeX, int chunkSizeY)
    {
        return width >= 0 && height >= 0 && chunkSizeX >= 0 && chunkSizeY >= 0 &&
               (long)width * height <= MaxTiles && (long)chunkSizeX * chunkSizeY <= MaxTiles &&
               ChunksAcross(width, chunkSizeX) * ChunksAcross(height, chunkSizeY) <= MaxChunks;
    }

    // One layer per layer setting, in the settings' order: each keeps the
    // tiles of the existing layer with its hash, or starts empty. A map whose
    // stored sizes are beyond the limits gets empty layers, and a stored
    // layer or colour grid that does not agree with the map is made again.
    public static void MatchLayersToSettings(lumoTileMap tileMap)
    {
        lumoTileMapAsset asset = tileMap.mapAsset;
        int count = asset.LayerCount();
        lumoTileMapLayerSettings[] settings = asset.LayerSettingsArray();
        lumoRuntime.TileMap.Layer[] existing = tileMap.Layers;
        lumoRuntime.TileMap.Layer[] matched = new lumoRuntime.TileMap.Layer[count];
        int width = tileMap.width, height = tileMap.height;
        if (!SizesFit(width, height, tileMap.chunkSizeX, tileMap.chunkSizeY))
        {
            Debug.LogError("TileMap " + tileMap.name + " of " + width + " x " + height + " tiles in chunks of " +
                           tileMap.chunkSizeX + " x " + tileMap.chunkSizeY + " is larger than a tile map may be (" +
                           MaxTiles + " tiles, " + MaxChunks + " chunks): its layers are empty");
            width = height = 0;
        }
        bool remade = false;
        for (int i = 0; i < count; ++i)
        {
            if (existing != null)
                foreach (lumoRuntime.TileMap.Layer layer in existing)
                    if (layer != null && layer.hash == settings[i].hash)
                    {
                        if (layer.Fits(width, height, tileMap.chunkSizeX, tileMap.chunkSizeY))
                            matched[i] = layer;
                        else
                            remade = true;
                        break;
                    }
            if (matched[i] == null)
                matched[i] = new lumoRuntime.TileMap.Layer(settings[i].hash, width, height, tileMap.chunkSizeX,
                                                         tileMap.chunkSizeY);
        }
        if (remade)
            Debug.LogError("TileMap " + tileMap.name + " has stored layers whose sizes do not agree with the map: " +
                           "they are made again, empty");
        tileMap.Layers = matched;
        if (tileMap.ColorGrid == null || !tileMap.ColorGrid.Fits(width, height, tileMap.chunkSizeX, tileMap.chunkSizeY))
            tileMap.ColorGrid = new lumoTileMapColorGrid(width, height, tileMap.chunkSizeX, tileMap.chunkSizeY);
    }
}
