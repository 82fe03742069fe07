using System;
using ArdynEngine;

namespace lumoRuntime.TileMap
{
    // One layer of a tile map: a grid of chunks of tile values. Tiles
    // outside the map (0 … width - 1, 0 … height - 1) are refused: writes
    // change nothing and answer false, reads answer as for an empty tile.
    [Serializable]
    public class Layer
    {
        public lumoTileMapChunkGrid chunkGrid = new lumoTileMapChunkGrid();
        public GameObject gameObject = null;
        public int hash = 0;
        public int width = 0;
        public int height = 0;
        public int chunkColumns = 0;
        public int chunkRows = 0;
        public int chunkSizeX = 0;
        public int chunkSizeY = 0;

        public Layer(int hash, int width, int height, int chunkSizeX, int chunkSizeY)
        {
            chunkGrid = new lumoTileMapChunkGrid();
            Setup(hash, width, height, chunkSizeX, chunkSizeY);
        }

        public void Setup(int hash, int width, int height, int chunkSizeX, int chunkSizeY)
        {
            this.hash = hash;
            this.width = width;
            this.height = height;
            this.chunkSizeX = chunkSizeX;
            this.chunkSizeY = chunkSizeY;
            // Sizes beyond the limits make no chunks (the tile map checks them
            // first and says so).
            bool fit = lumoTileMapStatics.SizesFit(width, height, chunkSizeX, chunkSizeY);
            chunkColumns = fit ? (int)lumoTileMapStatics.ChunksAcross(width, chunkSizeX) : 0;
            chunkRows = fit ? (int)lumoTileMapStatics.ChunksAcross(height, chunkSizeY) : 0;
            int count = chunkColumns * chunkRows;
            chunkGrid.chunks = new lumoTileMapSpriteChunk[count];
            for (int i = 0; i < count; ++i)
                chunkGrid.chunks[i] = new lumoTileMapSpriteChunk();
        }

        // Whether the stored layer is what Setup makes of these sizes: its
        // chunk grid and every chunk's tiles are as large as they say.
        public bool Fits(int width, int height, int chunkSizeX, int chunkSizeY)
        {
            if (this.width != width || this.height != height || this.chunkSizeX != chunkSizeX ||
                this.chunkSizeY != chunkSizeY || !lumoTileMapStatics.SizesFit(width, height, chunkSizeX, chunkSizeY))
                return false;
            if (chunkColumns != lumoTileMapStatics.ChunksAcross(width, chunkSizeX) ||
                chunkRows != lumoTileMapStatics.ChunksAcross(height, chunkSizeY))
                return false;
            lumoTileMapSpriteChunk[] chunks = chunkGrid != null ? chunkGrid.chunks : null;
            if (chunks == null || chunks.Length != chunkColumns * chunkRows)
                return false;
            foreach (lumoTileMapSpriteChunk chunk in chunks)
                if (chunk == null || (!chunk.HasNoTiles() && chunk.tileValues.Length != chunkSizeX * chunkSizeY))
                    return false;
            return true;
        }

        public bool HasNoChunks()
        {
            return chunkGrid.chunks == null || chunkGrid.chunks.Length == 0;
        }

        public lumoTileMapSpriteChunk ChunkAt(int cx, int cy)
        {
            return chunkGrid.chunks[cy * chunkColumns + cx];
        }

        public int[] ChunkTilesAt(int cx, int cy)
        {
            return ChunkAt(cx, cy).tileValues;
        }

        // Inside the chunk grid: the last chunk column and row hold tiles
        // beyond width and height too, and those are kept like any other.
        public bool IsInside(int x, int y)
        {
            return x >= 0 && y >= 0 && x < chunkColumns * chunkSizeX && y < chunkRows * chunkSizeY && !HasNoChunks();
        }

        // The chunk holding tile (x, y) and the tile's index in it; null
        // for a tile outside the chunk grid.
        public lumoTileMapSpriteChunk LocateTile(int x, int y, out int offset)
        {
            offset = 0;
            if (!IsInside(x, y))
                return null;
            int cx = x / chunkSizeX, cy = y / chunkSizeY;
            offset = (y - cy * chunkSizeY) * chunkSizeX + (x - cx * chunkSizeX);
            return chunkGrid.chunks[cy * chunkColumns + cx];
        }

        public bool TryReadValue(int x, int y, out int value)
        {
            value = -1;
            int offset;
            lumoTileMapSpriteChunk chunk = LocateTile(x, y, out offset);
            if (chunk == null || chunk.HasNoTiles())
                return false;
            value = chunk.tileValues[offset];
            return true;
        }

        public bool StoreValue(int x, int y, int value)
        {
            int offset;
            lumoTileMapSpriteChunk chunk = LocateTile(x, y, out offset);
            if (chunk == null)
                return false;
            AllocateChunkTiles(chunk);
            chunk.tileValues[offset] = value;
            chunk.dirty = true;
            return true;
        }

        public int SpriteIdAt(int x, int y)
        {
            int value;
            return TryReadValue(x, y, out value) ? lumoTileMapStatics.SpriteIdOf(value) : -1;
        }

        public int FlagsAt(int x, int y)
        {
            int value;
            if (!TryReadValue(x, y, out value) || value == -1)
                return 0;
            return value & lumoTileMapStatics.FlagMask;
        }

        public int ValueAt(int x, int y)
        {
            int value;
            return TryReadValue(x, y, out value) ? value : -1;
        }

        public bool PutSprite(int x, int y, int spriteId)
        {
            int value = spriteId == -1 ? -1 : ((spriteId & lumoTileMapStatics.SpriteIdMask) | FlagsAt(x, y));
            return StoreValue(x, y, value);
        }

        // The previous flags are replaced; an empty tile stays empty.
        public bool PutFlags(int x, int y, int flags)
        {
            int value;
            if (!TryReadValue(x, y, out value) || value == -1)
                return false;
            return StoreValue(x, y, (value & lumoTileMapStatics.SpriteIdMask) | (flags & lumoTileMapStatics.FlagMask));
        }

        public bool EraseTile(int x, int y)
        {
            return PutSprite(x, y, -1);
        }

        public bool PutValue(int x, int y, int value)
        {
            return StoreValue(x, y, value);
        }

        public void AllocateChunkTiles(lumoTileMapSpriteChunk chunk)
        {
            if (!chunk.HasNoTiles())
                return;
            int[] values = new int[chunkSizeX * chunkSizeY];
            for (int i = 0; i < values.Length; ++i)
                values[i] = -1;
            chunk.tileValues = values;
        }

        public void ReleaseChunkIfBlank(lumoTileMapSpriteChunk chunk)
        {
            if (chunk.tileValues == null)
                return;
            foreach (int value in chunk.tileValues)
                if (value != -1)
                    return;
            chunk.tileValues = new int[0];
        }

        public void ReleaseBlankChunks()
        {
            foreach (lumoTileMapSpriteChunk chunk in chunkGrid.chunks)
                ReleaseChunkIfBlank(chunk);
        }

        public void ReleaseBlankDirtyChunks()
        {
            foreach (lumoTileMapSpriteChunk chunk in chunkGrid.chunks)
                if (chunk.dirty)
                    ReleaseChunkIfBlank(chunk);
        }

        public void MarkAllClean()
        {
            foreach (lumoTileMapSpriteChunk chunk in chunkGrid.chunks)
                chunk.dirty = false;
        }

        public int CountFilledChunks()
        {
            int count = 0;
            foreach (lumoTileMapSpriteChunk chunk in chunkGrid.chunks)
                if (!chunk.HasNoTiles())
                    ++count;
            return count;
        }

        public void DestroyChunkObjects(lumoTileMap tileMap)
        {
            foreach (lumoTileMapSpriteChunk chunk in chunkGrid.chunks)
            {
                if (!chunk.OwnsEngineObjects())
                    continue;
                chunk.DestroyColliders(tileMap);
                chunk.DestroyEngineObjects(tileMap);
            }
        }
    }
}
