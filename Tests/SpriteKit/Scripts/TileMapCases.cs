using System;
using System.Collections.Generic;
using ArdynEngine;
using Object = ArdynEngine.Object;
using Layer = lumoRuntime.TileMap.Layer;

namespace SpriteKitTests
{
    static class TileMapCases
    {
        static readonly Color Red = new Color(1f, 0f, 0f, 1f);

        public class ActivationCounter : MonoBehaviour
        {
            public int enables = 0;
            public int disables = 0;
            void OnEnable() { ++enables; }
            void OnDisable() { ++disables; }
        }

        public static void NewLayersAreChunksOfEmptyTiles()
        {
            Layer layer = new Layer(7, 100, 60, 32, 32);
            Check.Equal(4, layer.chunkColumns, "chunk columns");
            Check.Equal(2, layer.chunkRows, "chunk rows");
            Check.Equal(8, layer.chunkGrid.chunks.Length, "chunks");
            Check.True(!layer.HasNoChunks(), "a layer of empty chunks still has chunks");
            Check.Equal(0, layer.CountFilledChunks(), "no chunk holds tiles");
            foreach (int[] tile in new[] { new[] { 0, 0 }, new[] { 99, 59 }, new[] { 40, 33 } })
            {
                Check.Equal(-1, layer.SpriteIdAt(tile[0], tile[1]), "no sprite");
                Check.Equal(0, layer.FlagsAt(tile[0], tile[1]), "no flags");
                Check.Equal(-1, layer.ValueAt(tile[0], tile[1]), "no value");
            }
        }

        public static void WritesAllocateTheirChunkAndKeepOrReplaceFlags()
        {
            Layer layer = new Layer(7, 100, 60, 32, 32);
            Check.True(layer.PutSprite(5, 5, 3), "written");
            lumoTileMapSpriteChunk chunk = layer.ChunkAt(0, 0);
            Check.Equal(1024, chunk.tileValues.Length, "the chunk's tiles");
            int others = 0;
            foreach (int value in chunk.tileValues)
                if (value == -1)
                    ++others;
            Check.Equal(1023, others, "every other tile empty");
            Check.True(chunk.dirty, "dirty");
            Check.True(!layer.ChunkAt(1, 0).dirty, "the neighbour stays clean");
            Check.Equal(1, layer.CountFilledChunks(), "one chunk in use");

            int both = lumoTileMapStatics.FlipX | lumoTileMapStatics.FlipY;
            layer.PutFlags(5, 5, both);
            Check.Equal(3, layer.SpriteIdAt(5, 5), "the sprite stays");
            Check.Equal(both, layer.FlagsAt(5, 5), "both flips");
            layer.PutSprite(5, 5, 7);
            Check.Equal(both, layer.FlagsAt(5, 5), "a new sprite keeps the flags");
            layer.PutFlags(5, 5, lumoTileMapStatics.Rot90);
            Check.Equal(lumoTileMapStatics.Rot90, layer.FlagsAt(5, 5), "flags are replaced");

            Check.True(layer.EraseTile(5, 5), "erased");
            Check.Equal(-1, layer.ValueAt(5, 5), "the value is -1");
            Check.Equal(0, layer.FlagsAt(5, 5), "without flags");
            Check.True(!layer.PutFlags(5, 5, lumoTileMapStatics.FlipX), "flags of an empty tile are not written");
            Check.Equal(-1, layer.ValueAt(5, 5), "still empty");

            // Tile (70, 40) is in chunk (2, 1) at local (6, 8).
            layer.PutValue(70, 40, 0x123);
            Check.Equal(0x123, layer.ChunkTilesAt(2, 1)[8 * 32 + 6], "chunk and offset");
            int offset;
            Check.True(layer.LocateTile(70, 40, out offset) == layer.ChunkAt(2, 1), "the chunk located");
            Check.Equal(8 * 32 + 6, offset, "the offset located");
        }

        public static void BlankChunksAreReleasedByTheOptimisePasses()
        {
            Layer layer = new Layer(7, 64, 32, 32, 32);
            layer.PutSprite(1, 1, 2);
            layer.PutSprite(40, 1, 2);
            layer.MarkAllClean();
            layer.EraseTile(1, 1);
            layer.EraseTile(40, 1);
            layer.ChunkAt(1, 0).dirty = false;
            layer.ReleaseBlankDirtyChunks();
            Check.True(layer.ChunkAt(0, 0).HasNoTiles(), "the dirty blank chunk is released");
            Check.True(!layer.ChunkAt(1, 0).HasNoTiles(), "the clean one is kept");
            layer.ReleaseBlankChunks();
            Check.True(layer.ChunkAt(1, 0).HasNoTiles(), "every blank chunk is released");
            layer.PutSprite(2, 2, 1);
            layer.ReleaseBlankChunks();
            Check.True(!layer.ChunkAt(0, 0).HasNoTiles(), "a chunk with a tile is kept");
        }

        public static void TilesOutsideTheChunkGridAreRefused()
        {
            Layer layer = new Layer(7, 100, 60, 32, 32);
            layer.PutSprite(31, 4, 9);
            // The grid is 4 x 2 chunks of 32: x below 128, y below 64.
            int[][] outside = { new[] { -1, 5 }, new[] { 31, -1 }, new[] { 128, 4 }, new[] { 31, 64 }, new[] { -32, 4 } };
            foreach (int[] tile in outside)
            {
                string at = "(" + tile[0] + ", " + tile[1] + ")";
                Check.True(!layer.PutSprite(tile[0], tile[1], 5), at + " is not written");
                Check.True(!layer.PutValue(tile[0], tile[1], 5), at + " takes no value");
                Check.Equal(-1, layer.SpriteIdAt(tile[0], tile[1]), at + " reads empty");
                Check.Equal(-1, layer.ValueAt(tile[0], tile[1]), at + " has no value");
            }
            Check.Equal(9, layer.SpriteIdAt(31, 4), "tile (31, 4) keeps its value");
            Check.Equal(1, layer.CountFilledChunks(), "no other chunk was touched");
        }

        public static void TilesOfTheLastChunksBeyondTheMapAreKept()
        {
            Layer layer = new Layer(7, 100, 60, 32, 32);
            // Tile (110, 5) is in chunk column 3 at local x 14.
            Check.True(layer.PutSprite(110, 5, 4), "(110, 5) is written");
            Check.Equal(4, layer.ChunkTilesAt(3, 0)[5 * 32 + 14], "stored in chunk (3, 0) at (14, 5)");
            Check.Equal(4, layer.SpriteIdAt(110, 5), "and read back");
            int[][] beyond = { new[] { 100, 4 }, new[] { 31, 60 }, new[] { 127, 63 } };
            foreach (int[] tile in beyond)
            {
                string at = "(" + tile[0] + ", " + tile[1] + ")";
                Check.True(layer.PutValue(tile[0], tile[1], 0x21), at + " is written");
                Check.Equal(0x21, layer.ValueAt(tile[0], tile[1]), at + " reads its value");
            }
        }

        public static void TileValuesAndTheirFlags()
        {
            int value = 3 | lumoTileMapStatics.FlipX | lumoTileMapStatics.Rot90;
            Check.Equal(3, lumoTileMapStatics.SpriteIdOf(value), "sprite id");
            Check.Equal(-1, lumoTileMapStatics.SpriteIdOf(-1), "empty");
            foreach (int mask in new[] { lumoTileMapStatics.FlipX, lumoTileMapStatics.FlipY, lumoTileMapStatics.Rot90, 1, unchecked((int)0x80000000) })
                Check.True(!lumoTileMapStatics.HasFlag(-1, mask), "no flag on an empty tile");
            Check.True(lumoTileMapStatics.HasFlag(value, lumoTileMapStatics.FlipX), "flipX");
            lumoTileMapStatics.ToggleFlag(ref value, lumoTileMapStatics.FlipX);
            Check.Equal(3 | lumoTileMapStatics.Rot90, value, "toggling a set flag clears it");
            lumoTileMapStatics.ToggleFlag(ref value, lumoTileMapStatics.FlipY);
            Check.True(lumoTileMapStatics.HasFlag(value, lumoTileMapStatics.FlipY), "toggling a clear flag sets it");
            lumoTileMapStatics.WithFlag(ref value, lumoTileMapStatics.Rot90, false);
            Check.Equal(3 | lumoTileMapStatics.FlipY, value, "cleared");
            int empty = -1;
            lumoTileMapStatics.WithFlag(ref empty, lumoTileMapStatics.FlipX, true);
            lumoTileMapStatics.ToggleFlag(ref empty, lumoTileMapStatics.FlipX);
            Check.Equal(-1, empty, "an empty tile stays empty");
        }

        public static void FlagsMoveVerticesAboutTheTileCentre()
        {
            using (Scene scene = new Scene())
            {
                lumoTileMap map = scene.Make("map").AddComponent<lumoTileMap>();
                map.mapAsset = ScriptableObject.CreateInstance<lumoTileMapAsset>();
                map.mapAsset.cellSize = new Vector3(2f, 2f, 0f);
                // Centre (1, 1); the vertex one unit right of it.
                Vector3 p = new Vector3(2f, 1f, 5f);
                Within.Vector(new Vector3(1f, 0f, 5f), lumoTileMapStatics.TransformByFlags(map, p, false, false, true), "rot90: one unit below");
                Within.Vector(new Vector3(0f, 1f, 5f), lumoTileMapStatics.TransformByFlags(map, p, true, true, false), "both flips: one unit left");
                // (2, 1) from the centre turns to (1, -2), then flips to (-1, -2).
                Within.Vector(new Vector2(0f, -1f), lumoTileMapStatics.TransformByFlags(map, new Vector2(3f, 2f), true, false, true), "rot90, then flipX");
                Object.DestroyImmediate(map.mapAsset);
            }
        }

        public static void ANewColourGridHasNoBlocksAndIsWhite()
        {
            lumoTileMapColorGrid grid = new lumoTileMapColorGrid(128, 128, 32, 32);
            Check.Equal(4, grid.blockColumns, "columns");
            Check.Equal(4, grid.blockRows, "rows");
            Check.True(grid.HasNoBlocks(), "no blocks");
            Check.Equal(Color.White, grid.ColorAt(0, 0), "white");
            Check.Equal(Color.White, grid.ColorAt(128, 128), "white at the far corner");
        }

        public static void PaintingACornerWritesEveryBlockThatHoldsIt()
        {
            lumoTileMapColorGrid grid = new lumoTileMapColorGrid(128, 128, 32, 32);
            grid.PaintCorner(0, 0, Red);
            Check.Equal(16, grid.blocks.Length, "every block made");
            lumoTileMapColorBlock first = grid.BlockAt(0, 0);
            Check.Equal(33 * 33, first.colors.Length, "33 x 33 corners");
            Check.Equal((Color32)Red, first.colors[0], "the painted corner");
            Check.Equal((Color32)Color.White, first.colors[1], "the others white");
            int dirty = 0;
            foreach (lumoTileMapColorBlock block in grid.blocks)
                if (block.dirty)
                    ++dirty;
            Check.Equal(1, dirty, "only that block is dirty");
            Check.Equal(1, grid.CountPaintedBlocks(), "one painted block");

            int[][] cases = {
                // corner x, y; then the blocks written with their local corner
                new[] { 32, 10, 0, 0, 32, 10, 1, 0, 0, 10 },
                new[] { 32, 32, 0, 0, 32, 32, 1, 0, 0, 32, 0, 1, 32, 0, 1, 1, 0, 0 },
                new[] { 128, 5, 3, 0, 32, 5 },
            };
            foreach (int[] c in cases)
            {
                lumoTileMapColorGrid painted = new lumoTileMapColorGrid(128, 128, 32, 32);
                painted.PaintCorner(c[0], c[1], Red);
                string at = "corner (" + c[0] + ", " + c[1] + ")";
                int written = 0;
                for (int i = 2; i < c.Length; i += 4)
                {
                    lumoTileMapColorBlock block = painted.BlockAt(c[i], c[i + 1]);
                    Check.True(block.dirty, at + " makes its block dirty");
                    Check.Equal((Color32)Red, block.colors[c[i + 3] * 33 + c[i + 2]], at + " stored");
                    ++written;
                }
                Check.Equal(written, painted.CountPaintedBlocks(), at + ": no other block");
            }

            lumoTileMapColorGrid border = new lumoTileMapColorGrid(128, 128, 32, 32);
            border.PaintCorner(32, 10, Red);
            Check.Equal(Red, border.ColorAt(32, 10), "read from the block to the right");
            border.ResetToColor(Color.White);
            Check.Equal(0, border.CountPaintedBlocks(), "every block equal to the clear colour is released");
        }

        public static void CornersOutsideTheGridPaintNothing()
        {
            lumoTileMapColorGrid grid = new lumoTileMapColorGrid(128, 128, 32, 32);
            foreach (int[] corner in new[] { new[] { 129, 0 }, new[] { 0, 129 }, new[] { -1, 3 }, new[] { 3, -1 } })
            {
                grid.PaintCorner(corner[0], corner[1], Red);
                Check.True(grid.HasNoBlocks(), "(" + corner[0] + ", " + corner[1] + ") paints nothing");
                Check.Equal(Color.White, grid.ColorAt(corner[0], corner[1]), "and reads the clear colour");
            }
        }

        public static void ANewAssetHasTheDefaultLayer()
        {
            lumoTileMapAsset asset = ScriptableObject.CreateInstance<lumoTileMapAsset>();
            try
            {
                Check.Equal(0, asset.layerSettings.Count, "no layer stored yet");
                Check.Equal(1, asset.LayerCount(), "the default layer");
                lumoTileMapLayerSettings layer = asset.layerSettings[0];
                Check.Equal(0x70D32B98, layer.hash, "hash");
                Check.Equal(0f, layer.z, "z");
                Check.Equal("", layer.sortingLayerName, "sorting layer");
                Check.Equal(7, layer.name.Length, "a seven-character name");
                Check.True(layer.tintFromCorners && layer.withColliders, "tinted, with colliders");
                Check.Equal(1, asset.LayerSettingsArray().Length, "the same one layer");

                Check.True(asset.PropertiesForSprite(-1) == null, "id -1");
                asset.propertiesBySprite = new[] { new lumoTileMapTileProperties(), new lumoTileMapTileProperties() };
                asset.propertiesBySprite[1].text = "kept";
                Check.True(asset.PropertiesForSprite(2) == null, "an id equal to the length");
                lumoTileMapTileProperties[] fitted = asset.FitPropertiesArray(4);
                Check.Equal(4, fitted.Length, "four records");
                Check.Equal("kept", fitted[1].text, "the first two are kept");
                Check.Equal("", fitted[3].text, "new records have empty text");
                Check.True(asset.FitPropertiesArray(4) == fitted, "the right length changes nothing");

                Check.Equal(new Vector2(0f, 0f), asset.OddRowShift(), "rectangular");
                asset.cellShape = 1;
                Check.Equal(new Vector2(0.5f, 0f), asset.OddRowShift(), "isometric");
                asset.cellShape = 2;
                Check.Equal(new Vector2(0f, 0f), asset.OddRowShift(), "any other shape");
            }
            finally
            {
                Object.DestroyImmediate(asset);
            }
        }

        // A map with a collection of n quads and a fresh asset.
        static lumoTileMap MakeMap(Scene scene, int sprites)
        {
            lumoSpriteDefinition[] definitions = new lumoSpriteDefinition[sprites];
            for (int i = 0; i < sprites; ++i)
                definitions[i] = Kit.Quad("tile" + i, 1f, 1f);
            lumoTileMap map = scene.Make("map").AddComponent<lumoTileMap>();
            map.collection = Kit.Collection(scene, definitions);
            map.mapAsset = ScriptableObject.CreateInstance<lumoTileMapAsset>();
            return map;
        }

        public static void ANewMapBuildsItsDefaultLayerOnlyWithAssetAndCollection()
        {
            using (Scene scene = new Scene())
            {
                lumoTileMap map = scene.Make("map").AddComponent<lumoTileMap>();
                Check.Equal(128, map.width, "width");
                Check.Equal(128, map.height, "height");
                Check.Equal(32, map.chunkSizeX, "chunk x");
                Check.Equal(32, map.chunkSizeY, "chunk y");
                Check.True(map.Layers == null && map.ColorGrid == null, "no layers and no grid");
                map.Build();
                Check.True(map.Layers == null && map.ColorGrid == null, "nothing built without asset or collection");
                Check.True(!map.ReferencesCollection(null), "no collection");

                lumoTileMap built = MakeMap(scene, 3);
                built.Build();
                Check.Equal(1, built.Layers.Length, "the default layer");
                Check.Equal(0x70D32B98, built.Layers[0].hash, "its hash");
                Check.Equal(16, built.Layers[0].chunkGrid.chunks.Length, "4 x 4 chunks");
                Check.Equal(0, built.Layers[0].CountFilledChunks(), "all empty");
                Check.True(built.ColorGrid != null && built.ColorGrid.HasNoBlocks(), "a grid without blocks");
                Check.Equal(3, built.mapAsset.prefabBySprite.Length, "a prefab slot per sprite");
                Check.True(built.ReferencesCollection(built.collection), "its collection");
                Check.True(!built.ReferencesCollection(map.collection), "not another one");
                Object.DestroyImmediate(built.mapAsset);
            }
        }

        public static void PositionsAndTilesConvertBothWays()
        {
            using (Scene scene = new Scene())
            {
                lumoTileMap map = MakeMap(scene, 1);
                map.Build();
                float fx, fy;
                int x, y;
                Check.True(map.TileFractionAtPoint(new Vector3(2.7f, 3.2f, 0f), out fx, out fy), "inside");
                Check.Near(2.7f, fx, 1e-5f, "fraction x");
                Check.Near(3.2f, fy, 1e-5f, "fraction y");
                Check.True(map.TileAtPoint(new Vector3(2.7f, 3.2f, 0f), out x, out y), "tile inside");
                Check.Equal(2, x, "tile x");
                Check.Equal(3, y, "tile y");
                Check.True(!map.TileAtPoint(new Vector3(-0.5f, 1f, 0f), out x, out y), "left of the map");
                Check.Equal(0, x, "truncated toward zero");
                Check.Equal(1, y, "row");
                Check.True(!map.TileAtPoint(new Vector3(128f, 0f, 0f), out x, out y), "right of the map");
                map.WriteTile(2, 3, 0, 0);
                Check.Equal(0, map.SpriteIdAtPoint(new Vector3(2.5f, 3.5f, 0f), 0), "the sprite under a point");
                Check.Equal(-1, map.SpriteIdAtPoint(new Vector3(-0.5f, 3.5f, 0f), 0), "nothing outside");
                Check.Equal(-1, map.SpriteIdAtPoint(new Vector3(2.5f, 3.5f, 0f), 1), "nothing on a missing layer");
                Check.True(!map.WriteTile(-1, 3, 0, 0), "a tile left of the map is refused");
                Check.Equal(-1, map.ReadTile(-1, 3, 0), "and reads empty");

                map.transform.position = new Vector3(10f, 0f, 0f);
                Check.True(map.TileAtPoint(new Vector3(12.5f, 3.5f, 0f), out x, out y) && x == 2 && y == 3, "in the map's own space");
                map.transform.position = new Vector3(0f, 0f, 0f);

                map.mapAsset.cellShape = 1;
                map.mapAsset.cellSize = new Vector3(2f, 1f, 0f);
                Within.Vector(new Vector3(7f, 1f, 0f), map.PointOfTile(3, 1), "odd isometric rows shift half a tile");
                Within.Vector(new Vector3(6f, 2f, 0f), map.PointOfTile(3, 2), "even rows do not");
                Check.True(map.TileAtPoint(map.PointOfTile(3, 2) + new Vector3(1f, 0.5f, 0f), out x, out y), "an isometric tile's centre");
                Check.Equal(3, x, "its column");
                Check.Equal(2, y, "its row");
                Object.DestroyImmediate(map.mapAsset);
            }
        }

        public static void ReorderedLayerSettingsKeepEachLayersTiles()
        {
            using (Scene scene = new Scene())
            {
                lumoTileMap map = MakeMap(scene, 4);
                lumoTileMapLayerSettings a = new lumoTileMapLayerSettings(), b = new lumoTileMapLayerSettings();
                a.hash = 11;
                b.hash = 22;
                map.mapAsset.layerSettings.Add(a);
                map.mapAsset.layerSettings.Add(b);
                map.Build();
                map.WriteTile(1, 1, 0, 1);
                map.WriteTile(1, 1, 1, 2);
                lumoTileMapLayerSettings c = new lumoTileMapLayerSettings();
                c.hash = 33;
                map.mapAsset.layerSettings.Clear();
                map.mapAsset.layerSettings.Add(b);
                map.mapAsset.layerSettings.Add(c);
                map.mapAsset.layerSettings.Add(a);
                map.Build();
                Check.Equal(3, map.Layers.Length, "three layers");
                Check.Equal(2, map.ReadTile(1, 1, 0), "b's tiles first");
                Check.Equal(-1, map.ReadTile(1, 1, 1), "a new hash starts empty");
                Check.Equal(33, map.Layers[1].hash, "with its hash");
                Check.Equal(1, map.ReadTile(1, 1, 2), "a's tiles last");
                Check.True(!map.Layers[0].ChunkAt(0, 0).dirty, "the build leaves every chunk clean");
                Object.DestroyImmediate(map.mapAsset);
            }
        }

        public static void CornerColoursBlendAcrossATile()
        {
            using (Scene scene = new Scene())
            {
                lumoTileMap map = MakeMap(scene, 1);
                Check.Equal(Color.White, map.ColorAtPoint(new Vector3(1f, 1f, 0f)), "white without a grid");
                map.Build();
                Check.Equal(Color.White, map.ColorAtPoint(new Vector3(1f, 1f, 0f)), "white without blocks");
                // Tile (4, 6): its lower two corners red, the upper two white.
                map.ColorGrid.PaintCorner(4, 6, Red);
                map.ColorGrid.PaintCorner(5, 6, Red);
                Color centre = map.ColorAtPoint(new Vector3(4.5f, 6.5f, 0f));
                Within.Color(new Color(1f, 0.5f, 0.5f, 1f), centre, "the even blend");
                Within.Color(Red, map.ColorAtPoint(new Vector3(4.5f, 6f, 0f)), "red along the lower edge");
                Check.Equal(Color.White, map.ColorAtPoint(new Vector3(-0.5f, 6.5f, 0f)), "outside: the clear colour");
                Object.DestroyImmediate(map.mapAsset);
            }
        }

        public static void UtilitiesSkipWhatIsGoneOrUnchanged()
        {
            using (Scene scene = new Scene())
            {
                lumoUtil.DestroyNow(null);
                GameObject gone = scene.Make("gone");
                Object.DestroyImmediate(gone);
                lumoUtil.DestroyNow(gone);
                GameObject made = lumoUtil.MakeGameObject("made");
                Check.Equal("made", made.name, "named");
                lumoUtil.DestroyNow(made);
                Check.True(made == null, "destroyed now");

                GameObject holder = scene.Make("holder");
                ActivationCounter counter = holder.AddComponent<ActivationCounter>();
                int enables = counter.enables, disables = counter.disables;
                lumoUtil.SetActiveIfChanged(holder, true);
                Check.Equal(enables, counter.enables, "no enable message for the current state");
                Check.Equal(disables, counter.disables, "and no disable message");
                lumoUtil.SetActiveIfChanged(holder, false);
                Check.Equal(disables + 1, counter.disables, "a change disables");
                lumoUtil.SetActiveIfChanged(holder, false);
                Check.Equal(disables + 1, counter.disables, "once");

                Transform parent = scene.Make("parent").transform;
                lumoUtil.ReparentTransform(holder.transform, parent);
                Check.True(holder.transform.parent == parent, "reparented");
                lumoUtil.OpenNote("a note");
                Check.True(lumoUtil.NoteOpen, "note open");
                lumoUtil.ClearNote();
                Check.Equal("", lumoUtil.NoteText, "note cleared");
                Check.True(lumoUtil.NoteOpen, "the flag stays");
                lumoUtil.NoteOpen = false;
            }
        }
    }
}
