using System;
using System.Globalization;
using ArdynEngine;

namespace Scenarios
{
    // A tile map the content builder wrote, read back after loading: the
    // layer's tiles and flags, the colour grid's corners, a blended colour
    // and the map asset's settings.
    public class KitTileMapDirector : MonoBehaviour
    {
        public lumoTileMap map;

        static string Hex(Color c)
        {
            Color32 c32 = c;
            return c32.r.ToString("X2") + c32.g.ToString("X2") + c32.b.ToString("X2") + c32.a.ToString("X2");
        }

        static string Fixed(float value)
        {
            return value.ToString("0.00", CultureInfo.InvariantCulture);
        }

        void Start()
        {
            lumoRuntime.TileMap.Layer layer = map.Layers[0];
            Console.WriteLine("kit tile map size " + map.width + "x" + map.height + " chunks " + map.chunkSizeX + "x" +
                              map.chunkSizeY + " layers " + map.Layers.Length + " hash " + layer.hash.ToString("X8") +
                              " filled chunks " + layer.CountFilledChunks());

            int[,] tiles = { { 0, 0 }, { 1, 0 }, { 3, 3 }, { 5, 1 }, { 2, 0 }, { 0, 4 }, { -1, 0 } };
            string read = "";
            for (int i = 0; i < tiles.GetLength(0); ++i)
            {
                int x = tiles[i, 0], y = tiles[i, 1];
                read += " " + map.ReadTile(x, y, 0) + "/" + map.ReadTileFlags(x, y, 0).ToString("X");
            }
            Console.WriteLine("kit tile map tiles" + read);

            lumoTileMapColorGrid grid = map.colorGrid;
            Console.WriteLine("kit tile map colours " + Hex(grid.ColorAt(1, 1)) + " " + Hex(grid.ColorAt(8, 6)) + " " +
                              Hex(grid.ColorAt(2, 2)) + " " + Hex(grid.ColorAt(0, 5)) + " painted blocks " +
                              grid.CountPaintedBlocks());

            Color blend = map.ColorAtPoint(new Vector3(3f, 3f, 0f));
            Console.WriteLine("kit tile map blend at 3,3 " + Fixed(blend.r) + "," + Fixed(blend.g) + "," + Fixed(blend.b) +
                              "," + Fixed(blend.a));

            lumoTileMapAsset asset = map.mapAsset;
            lumoTileMapLayerSettings ground = asset.LayerSettingsArray()[0];
            lumoTileMapTileProperties door = asset.PropertiesForSprite(0);
            Console.WriteLine("kit tile map asset layers " + asset.LayerCount() + " " + ground.name + " z " +
                              ground.z.ToString(CultureInfo.InvariantCulture) + " cell " +
                              asset.cellSize.x.ToString(CultureInfo.InvariantCulture) + "," +
                              asset.cellSize.y.ToString(CultureInfo.InvariantCulture) + " door " +
                              (door != null && door.text == "door"));
        }
    }
}
