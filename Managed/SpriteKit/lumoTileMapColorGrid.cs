using System;
using ArdynEngine;

// The corner colours of a block of tiles, (blockSizeX + 1) x (blockSizeY + 1)
// row by row, or none while the block has the grid's clear colour.
[Serializable]
public class lumoTileMapColorBlock
{
    public Color32[] colors = new Color32[0];
    public bool dirty;

    public bool Dirty
    {
        get { return dirty; }
        set { dirty = value; }
    }

    public bool IsEmpty { get { return colors == null || colors.Length == 0; } }
}

// One colour per tile corner of the whole map, in blocks of the map's chunk
// size; corners never painted take the clear colour and cost nothing.
// Border corners are kept in every block that holds them. Corners outside
// the grid are refused: painting them changes nothing, reading them gives
// the clear colour.
[Serializable]
public class lumoTileMapColorGrid
{
    public lumoTileMapColorBlock[] blocks = new lumoTileMapColorBlock[0];
    public Color blankColor = Color.White;
    public int blockColumns;
    public int blockRows;
    public int blockSizeX;
    public int blockSizeY;

    public lumoTileMapColorGrid()
    {
        blankColor = Color.White;
        blocks = new lumoTileMapColorBlock[0];
    }

    public lumoTileMapColorGrid(int width, int height, int blockSizeX, int blockSizeY)
    {
        blankColor = Color.White;
        Setup(width, height, blockSizeX, blockSizeY);
    }

    public void Setup(int width, int height, int blockSizeX, int blockSizeY)
    {
        this.blockSizeX = blockSizeX;
        this.blockSizeY = blockSizeY;
        bool fit = lumoTileMapStatics.SizesFit(width, height, blockSizeX, blockSizeY);
        blockColumns = fit ? (int)lumoTileMapStatics.ChunksAcross(width, blockSizeX) : 0;
        blockRows = fit ? (int)lumoTileMapStatics.ChunksAcross(height, blockSizeY) : 0;
        blocks = new lumoTileMapColorBlock[0];
    }

    // Whether the stored grid is what Setup makes of these sizes (its blocks,
    // made or not yet).
    public bool Fits(int width, int height, int blockSizeX, int blockSizeY)
    {
        if (!lumoTileMapStatics.SizesFit(width, height, blockSizeX, blockSizeY) || this.blockSizeX != blockSizeX ||
            this.blockSizeY != blockSizeY || blockColumns != lumoTileMapStatics.ChunksAcross(width, blockSizeX) ||
            blockRows != lumoTileMapStatics.ChunksAcross(height, blockSizeY))
            return false;
        return blocks != null && (blocks.Length == 0 || blocks.Length == blockColumns * blockRows);
    }

    public void CreateBlocks()
    {
        blocks = new lumoTileMapColorBlock[blockColumns * blockRows];
        for (int i = 0; i < blocks.Length; ++i)
            blocks[i] = new lumoTileMapColorBlock();
    }

    public void DropBlocks()
    {
        blocks = new lumoTileMapColorBlock[0];
    }

    public bool HasNoBlocks()
    {
        return blocks == null || blocks.Length == 0;
    }

    public int CountPaintedBlocks()
    {
        int count = 0;
        if (blocks != null)
            foreach (lumoTileMapColorBlock block in blocks)
                if (!block.IsEmpty)
                    ++count;
        return count;
    }

    public lumoTileMapColorBlock BlockAt(int bx, int by)
    {
        if (HasNoBlocks())
            return null;
        return blocks[by * blockColumns + bx];
    }

    public lumoTileMapColorBlock WritableBlockAt(int bx, int by)
    {
        lumoTileMapColorBlock block = BlockAt(bx, by);
        if (block != null)
            AllocateBlockColors(block);
        return block;
    }

    public void AllocateBlockColors(lumoTileMapColorBlock block)
    {
        if (!block.IsEmpty)
            return;
        Color32 clear = blankColor;
        block.colors = new Color32[(blockSizeX + 1) * (blockSizeY + 1)];
        for (int i = 0; i < block.colors.Length; ++i)
            block.colors[i] = clear;
    }

    // Whether corner (x, y) lies on the grid: 0 … blockColumns x blockSizeX
    // along x, likewise along y.
    public bool IsCornerInside(int x, int y)
    {
        return x >= 0 && y >= 0 && x <= blockColumns * blockSizeX && y <= blockRows * blockSizeY &&
               blockColumns > 0 && blockRows > 0;
    }

    // The block a corner is read from (the one to its right or above, but
    // in the last column or row) and its index there; null when the grid
    // has no blocks or the corner lies outside it.
    public lumoTileMapColorBlock LocateCorner(int x, int y, out int offset)
    {
        offset = 0;
        if (HasNoBlocks() || !IsCornerInside(x, y))
            return null;
        int bx = Math.Min(Math.Max(x / blockSizeX, 0), blockColumns - 1);
        int by = Math.Min(Math.Max(y / blockSizeY, 0), blockRows - 1);
        offset = (y - by * blockSizeY) * (blockSizeX + 1) + (x - bx * blockSizeX);
        return blocks[by * blockColumns + bx];
    }

    public Color ColorAt(int x, int y)
    {
        int offset;
        lumoTileMapColorBlock block = LocateCorner(x, y, out offset);
        if (block == null || block.IsEmpty)
            return blankColor;
        return block.colors[offset];
    }

    public void PaintCorner(int x, int y, Color color)
    {
        if (!IsCornerInside(x, y))
            return;
        if (HasNoBlocks())
            CreateBlocks();
        int bx = Math.Max(x - 1, 0) / blockSizeX;
        int by = Math.Max(y - 1, 0) / blockSizeY;
        Store(bx, by, x - bx * blockSizeX, y - by * blockSizeY, color);
        bool borderX = x != 0 && x % blockSizeX == 0 && bx + 1 < blockColumns;
        bool borderY = y != 0 && y % blockSizeY == 0 && by + 1 < blockRows;
        if (borderX)
            Store(bx + 1, by, x - (bx + 1) * blockSizeX, y - by * blockSizeY, color);
        if (borderY)
            Store(bx, by + 1, x - bx * blockSizeX, 0, color);
        if (borderX && borderY)
            Store(bx + 1, by + 1, 0, 0, color);
    }

    void Store(int bx, int by, int lx, int ly, Color color)
    {
        lumoTileMapColorBlock block = WritableBlockAt(bx, by);
        block.colors[ly * (blockSizeX + 1) + lx] = color;
        block.dirty = true;
    }

    public void FillBlockBlank(lumoTileMapColorBlock block)
    {
        Color32 clear = blankColor;
        for (int i = 0; i < block.colors.Length; ++i)
            block.colors[i] = clear;
    }

    public void ResetToColor(Color color)
    {
        blankColor = color;
        foreach (lumoTileMapColorBlock block in blocks)
            FillBlockBlank(block);
        ReleaseBlankBlocks();
    }

    public void ReleaseBlockIfBlank(lumoTileMapColorBlock block)
    {
        Color32 clear = blankColor;
        foreach (Color32 c in block.colors)
            if (c.r != clear.r || c.g != clear.g || c.b != clear.b || c.a != clear.a)
                return;
        block.colors = new Color32[0];
    }

    public void ReleaseBlankBlocks()
    {
        foreach (lumoTileMapColorBlock block in blocks)
            ReleaseBlockIfBlank(block);
    }

    public void MarkAllClean()
    {
        foreach (lumoTileMapColorBlock block in blocks)
            block.dirty = false;
    }
}
