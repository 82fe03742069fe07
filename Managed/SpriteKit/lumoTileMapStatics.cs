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

    // One layer per layer setting, in the settings' order: each keeps the
    // tiles of the existing layer with its hash, or starts empty.
    public static void MatchLayersToSettings(lumoTileMap tileMap)
    {
        lumoTileMapAsset asset = tileMap.mapAsset;
        int count = asset.LayerCount();
        lumoTileMapLayerSettings[] settings = asset.LayerSettingsArray();
        lumoRuntime.TileMap.Layer[] existing = tileMap.Layers;
        lumoRuntime.TileMap.Layer[] matched = new lumoRuntime.TileMap.Layer[count];
        for (int i = 0; i < count; ++i)
        {
            if (existing != null)
                foreach (lumoRuntime.TileMap.Layer layer in existing)
                    if (layer != null && layer.hash == settings[i].hash)
                    {
                        matched[i] = layer;
                        break;
                    }
            if (matched[i] == null)
                matched[i] = new lumoRuntime.TileMap.Layer(settings[i].hash, tileMap.width, tileMap.height,
                                                         tileMap.chunkSizeX, tileMap.chunkSizeY);
        }
        tileMap.Layers = matched;
        if (tileMap.ColorGrid == null)
            tileMap.ColorGrid = new lumoTileMapColorGrid(tileMap.width, tileMap.height, tileMap.chunkSizeX,
                                                         tileMap.chunkSizeY);
    }
}
