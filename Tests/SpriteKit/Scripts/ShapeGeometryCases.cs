using System;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace SpriteKitTests
{
    // The clipped, sliced and tiled builders and the collider meshes, on
    // definitions made here.
    static class ShapeGeometryCases
    {
        // A w x h pixel quad centred on the origin whose bounds have positive
        // sizes, as collections built from source content store them.
        public static lumoSpriteDefinition Upright(float w, float h, float unitsPerPixel)
        {
            lumoSpriteDefinition definition = lumoRuntimeSpriteCollection.CreateDefinition(
                "upright", new Vector2(128f, 64f), unitsPerPixel, new Rect(0f, 0f, w, h), new Rect(0f, 0f, w, h), new Vector2(w / 2f, h / 2f),
                false);
            definition.fullBounds[1].y = -definition.fullBounds[1].y;
            definition.trimmedBounds[1].y = -definition.trimmedBounds[1].y;
            return definition;
        }

        static Vector2 UvAt(lumoSpriteDefinition d, float fx, float fy)
        {
            Vector2 u0 = d.vertexUvs[0], u3 = d.vertexUvs[3];
            return new Vector2(u0.x + (u3.x - u0.x) * fx, u0.y + (u3.y - u0.y) * fy);
        }

        public static void ClippedQuads()
        {
            lumoSpriteDefinition quad = Kit.Quad("q", 20f, 10f);
            // A sprite of 40 x 20 pixels whose drawn part is its middle 20 x 10.
            lumoSpriteDefinition trimmed = Kit.Quad("t", 20f, 10f);
            trimmed.fullBounds = new Vector3[] { new Vector3(0f, 0f, 0f), new Vector3(0.4f, 0.2f, 0f) };
            trimmed.trimmedBounds = new Vector3[] { new Vector3(0f, 0f, 0f), new Vector3(0.2f, 0.1f, 0f) };
            var cases = new[] {
                new { what = "whole", d = quad, ll = new Vector2(0f, 0f), ur = new Vector2(1f, 1f), x0 = -0.1f, y0 = -0.05f, x1 = 0.1f, y1 = 0.05f,
                      fx0 = 0f, fy0 = 0f, fx1 = 1f, fy1 = 1f },
                new { what = "left half", d = quad, ll = new Vector2(0f, 0f), ur = new Vector2(0.5f, 1f), x0 = -0.1f, y0 = -0.05f, x1 = 0f,
                      y1 = 0.05f, fx0 = 0f, fy0 = 0f, fx1 = 0.5f, fy1 = 1f },
                new { what = "equal corners", d = quad, ll = new Vector2(0.25f, 0.5f), ur = new Vector2(0.25f, 0.5f), x0 = -0.05f, y0 = 0f,
                      x1 = -0.05f, y1 = 0f, fx0 = 0.25f, fy0 = 0.5f, fx1 = 0.25f, fy1 = 0.5f },
                new { what = "outside 0…1", d = quad, ll = new Vector2(-1f, -2f), ur = new Vector2(2f, 3f), x0 = -0.1f, y0 = -0.05f, x1 = 0.1f,
                      y1 = 0.05f, fx0 = 0f, fy0 = 0f, fx1 = 1f, fy1 = 1f },
                new { what = "margin clamps to the trim", d = trimmed, ll = new Vector2(0.1f, 0f), ur = new Vector2(0.5f, 1f), x0 = -0.1f,
                      y0 = -0.05f, x1 = 0f, y1 = 0.05f, fx0 = 0f, fy0 = 0f, fx1 = 0.5f, fy1 = 1f },
            };
            foreach (var c in cases)
            {
                Vector3[] positions = new Vector3[6];
                Vector2[] uvs = new Vector2[6];
                Vector3 centre, extents;
                lumoSpriteGeometry.BuildClippedVertices(positions, uvs, 2, out centre, out extents, c.d, new Vector3(2f, 1f, 1f), c.ll, c.ur,
                                                        0.3f, 0.7f);
                Within.Vector(new Vector3(2f * c.x0, c.y0, 0f), positions[2], c.what + ": lower left");
                Within.Vector(new Vector3(2f * c.x1, c.y0, 0f), positions[3], c.what + ": lower right");
                Within.Vector(new Vector3(2f * c.x0, c.y1, 0f), positions[4], c.what + ": upper left");
                Within.Vector(new Vector3(2f * c.x1, c.y1, 0f), positions[5], c.what + ": upper right");
                Within.Vector(new Vector3(c.x0 + c.x1, (c.y0 + c.y1) / 2f, 0.3f), centre, c.what + ": centre");
                Within.Vector(new Vector3(c.x1 - c.x0, (c.y1 - c.y0) / 2f, 0.7f), extents, c.what + ": extents");
                Within.Vector(UvAt(c.d, c.fx0, c.fy0), uvs[2], c.what + ": uv 0");
                Within.Vector(UvAt(c.d, c.fx1, c.fy1), uvs[5], c.what + ": uv 3");
                Check.Equal(new Vector3(0f, 0f, 0f), positions[1], c.what + ": before the offset");
            }
            // The whole clip reproduces the definition's own uvs.
            Vector3[] whole = new Vector3[4];
            Vector2[] wholeUvs = new Vector2[4];
            Vector3 ignored, ignoredToo;
            lumoSpriteGeometry.BuildClippedVertices(whole, wholeUvs, 0, out ignored, out ignoredToo, quad, Vector3.One, Vector2.Zero,
                                                    Vector2.One, 0f, 0.5f);
            for (int i = 0; i < 4; ++i)
            {
                Within.Vector(quad.vertexPositions[i], whole[i], "whole quad vertex " + i);
                Within.Vector(quad.vertexUvs[i], wholeUvs[i], "whole quad uv " + i);
            }

            // An entry stored turned in the atlas runs x along v.
            lumoSpriteDefinition turned = Kit.Quad("r", 20f, 10f);
            turned.packingRotation = 2;
            lumoSpriteGeometry.BuildClippedVertices(whole, wholeUvs, 0, out ignored, out ignoredToo, turned, Vector3.One, Vector2.Zero,
                                                    new Vector2(0.5f, 1f), 0f, 0.5f);
            Within.Vector(UvAt(turned, 0f, 0.5f), wholeUvs[1], "turned: uv 1 halves v");
            Within.Vector(UvAt(turned, 1f, 0.5f), wholeUvs[3], "turned: uv 3");

            int vertices, indices;
            lumoSpriteGeometry.CountClippedGeometry(quad, out vertices, out indices);
            Check.Equal(4, vertices, "quad vertices");
            Check.Equal(6, indices, "quad indices");
            lumoSpriteDefinition shape = Kit.Shape("five", 5);
            lumoSpriteGeometry.CountClippedGeometry(shape, out vertices, out indices);
            Check.Equal(0, vertices, "five positions: no vertices");
            Check.Equal(0, indices, "five positions: no indices");
            Vector3[] untouched = { new Vector3(9f, 9f, 9f), new Vector3(9f, 9f, 9f), new Vector3(9f, 9f, 9f), new Vector3(9f, 9f, 9f) };
            Vector3 zeroCentre, zeroExtents;
            lumoSpriteGeometry.BuildClippedVertices(untouched, wholeUvs, 0, out zeroCentre, out zeroExtents, shape, Vector3.One, Vector2.Zero,
                                                    Vector2.One, 1f, 1f);
            Check.Equal(new Vector3(9f, 9f, 9f), untouched[3], "five positions: arrays untouched");
            Check.Equal(new Vector3(0f, 0f, 0f), zeroExtents, "five positions: zero extents");
            int[] triangles = new int[8];
            lumoSpriteGeometry.BuildClippedIndices(triangles, 2, 10, quad);
            int[] expected = { 10, 13, 11, 12, 13, 10 };
            for (int i = 0; i < 6; ++i)
                Check.Equal(expected[i], triangles[2 + i], "clipped index " + i);
        }

        // A 20 x 10 pixel quad at 0.01 units per pixel: borders 0.2 are 4 and 2
        // pixels.
        public static void SlicedGrids()
        {
            lumoSpriteDefinition quad = Kit.Quad("q", 20f, 10f);
            var cases = new[] {
                new { what = "defaults", size = new Vector2(50f, 50f), border = 0.2f, anchor = 0, columns = new[] { 0f, 0.04f, 0.46f, 0.5f },
                      rows = new[] { 0f, 0.02f, 0.48f, 0.5f } },
                new { what = "no borders", size = new Vector2(50f, 50f), border = 0f, anchor = 0, columns = new[] { 0f, 0f, 0.5f, 0.5f },
                      rows = new[] { 0f, 0f, 0.5f, 0.5f } },
                new { what = "anchor 4 truncates", size = new Vector2(101f, 51f), border = 0.2f, anchor = 4,
                      columns = new[] { -0.5f, -0.46f, 0.47f, 0.51f }, rows = new[] { -0.25f, -0.23f, 0.24f, 0.26f } },
                new { what = "anchor 8", size = new Vector2(50f, 50f), border = 0.2f, anchor = 8, columns = new[] { -0.5f, -0.46f, -0.04f, 0f },
                      rows = new[] { -0.5f, -0.48f, -0.02f, 0f } },
                new { what = "smaller than the borders overlaps", size = new Vector2(4f, 2f), border = 0.2f, anchor = 0,
                      columns = new[] { 0f, 0.04f, 0f, 0.04f }, rows = new[] { 0f, 0.02f, 0f, 0.02f } },
            };
            foreach (var c in cases)
            {
                Vector3[] positions = new Vector3[17];
                Vector2[] uvs = new Vector2[17];
                Vector3 centre, extents;
                lumoSpriteGeometry.BuildSlicedVertices(positions, uvs, 1, out centre, out extents, quad, Vector3.One, c.size,
                                                       new Vector2(c.border, c.border), new Vector2(c.border, c.border), c.anchor, 0.25f, 2f);
                for (int i = 0; i < 4; ++i)
                {
                    for (int j = 0; j < 4; ++j)
                        Within.Vector(new Vector3(c.columns[j], c.rows[i], 0f), positions[1 + 4 * i + j], c.what + ": vertex " + (4 * i + j));
                }
                Within.Vector(new Vector3((c.columns[0] + c.columns[3]) / 2f, (c.rows[0] + c.rows[3]) / 2f, 0.25f), centre, c.what + ": centre");
                Within.Vector(new Vector3(c.size.x * 0.005f, c.size.y * 0.005f, 2f), extents, c.what + ": extents");
            }

            // Texture rows and columns follow the borders, not the size.
            Vector3[] grid = new Vector3[16];
            Vector2[] gridUvs = new Vector2[16];
            Vector3 gridCentre, gridExtents;
            lumoSpriteGeometry.BuildSlicedVertices(grid, gridUvs, 0, out gridCentre, out gridExtents, quad, new Vector3(-1f, 2f, 1f),
                                                   new Vector2(300f, 80f), new Vector2(0.1f, 0.2f), new Vector2(0.3f, 0.4f), 0, 0f, 0.5f);
            Vector2 u0 = quad.vertexUvs[0], uAxis = quad.vertexUvs[1] - u0, vAxis = quad.vertexUvs[2] - u0;
            Within.Vector(u0 + uAxis * 0.1f + vAxis * 0.2f, gridUvs[5], "uv of the inner lower-left corner");
            Within.Vector(u0 + uAxis * 0.7f + vAxis * 0.6f, gridUvs[10], "uv of the inner upper-right corner");
            Within.Vector(new Vector3(-(3f - 0.06f), 2f * (0.8f - 0.04f), 0f), grid[10], "scaled inner upper-right corner");
            Within.Vector(new Vector3(-1.5f, 0.8f, 0f), gridCentre, "scaled centre");

            int vertices, indices;
            lumoSpriteGeometry.CountSlicedGeometry(quad, false, out vertices, out indices);
            Check.Equal(16, vertices, "sliced vertices");
            Check.Equal(54, indices, "sliced indices");
            lumoSpriteGeometry.CountSlicedGeometry(quad, true, out vertices, out indices);
            Check.Equal(48, indices, "border-only indices");
            lumoSpriteGeometry.CountSlicedGeometry(Kit.Shape("five", 5), false, out vertices, out indices);
            Check.Equal(0, vertices + indices, "five positions: nothing");
            int[] all = new int[60];
            int[] border = new int[60];
            lumoSpriteGeometry.BuildSlicedIndices(all, 3, 16, quad, false);
            lumoSpriteGeometry.BuildSlicedIndices(border, 3, 16, quad, true);
            for (int i = 0; i < 54; ++i)
                Check.Equal(16 + lumoSpriteGeometry.slicedIndexTable[i], all[3 + i], "index " + i);
            for (int i = 0; i < 48; ++i)
                Check.Equal(all[3 + i], border[3 + i], "border-only index " + i);
            Check.Equal(0, border[3 + 48], "border-only stops before the centre cell");
        }

        // A 10 x 10 pixel tile at one unit per pixel, centred on the origin.
        public static void TiledRectangles()
        {
            lumoSpriteDefinition tile = Upright(10f, 10f, 1f);
            Vector2 u3 = tile.vertexUvs[3];
            var cases = new[] {
                new { what = "two full tiles", size = new Vector2(20f, 10f), anchor = 0, scale = Vector3.One, tiles = 2,
                      last0 = new Vector3(10f, 0f, 0f), last3 = new Vector3(20f, 10f, 0f), lastUv3 = u3 },
                new { what = "one and a half", size = new Vector2(15f, 10f), anchor = 0, scale = Vector3.One, tiles = 2,
                      last0 = new Vector3(10f, 0f, 0f), last3 = new Vector3(15f, 10f, 0f), lastUv3 = UvAt(tile, 0.5f, 1f) },
                new { what = "anchor 8", size = new Vector2(20f, 10f), anchor = 8, scale = Vector3.One, tiles = 2,
                      last0 = new Vector3(-10f, -10f, 0f), last3 = new Vector3(0f, 0f, 0f), lastUv3 = u3 },
                new { what = "negative scale", size = new Vector2(15f, 10f), anchor = 0, scale = new Vector3(-1f, 1f, 1f), tiles = 2,
                      last0 = new Vector3(-10f, 0f, 0f), last3 = new Vector3(-15f, 10f, 0f), lastUv3 = UvAt(tile, 0.5f, 1f) },
                new { what = "two rows, the upper cut", size = new Vector2(10f, 12f), anchor = 0, scale = Vector3.One, tiles = 2,
                      last0 = new Vector3(0f, 10f, 0f), last3 = new Vector3(10f, 12f, 0f), lastUv3 = UvAt(tile, 1f, 0.2f) },
            };
            foreach (var c in cases)
            {
                int vertices, indices;
                lumoSpriteGeometry.CountTiledGeometry(tile, c.size, out vertices, out indices);
                Check.Equal(4 * c.tiles, vertices, c.what + ": vertices");
                Check.Equal(6 * c.tiles, indices, c.what + ": indices");
                Vector3[] positions = new Vector3[vertices];
                Vector2[] uvs = new Vector2[vertices];
                Vector3 centre, extents;
                lumoSpriteGeometry.BuildTiledVertices(positions, uvs, 0, out centre, out extents, tile, c.scale, c.size, c.anchor, 0f, 0.5f);
                int last = vertices - 4;
                Within.Vector(c.last0, positions[last], c.what + ": last tile's vertex 0");
                Within.Vector(c.last3, positions[last + 3], c.what + ": last tile's vertex 3");
                Within.Vector(c.lastUv3, uvs[last + 3], c.what + ": last tile's uv 3");
                Within.Vector(new Vector2(c.scale.x * c.size.x / 2f, c.size.y / 2f), new Vector2(extents.x, extents.y), c.what + ": extents");
            }
            Vector3[] first = new Vector3[8];
            Vector2[] firstUvs = new Vector2[8];
            Vector3 firstCentre, firstExtents;
            lumoSpriteGeometry.BuildTiledVertices(first, firstUvs, 0, out firstCentre, out firstExtents, tile, Vector3.One, new Vector2(20f, 10f),
                                                  8, 0f, 0.5f);
            Within.Vector(new Vector3(-20f, -10f, 0f), first[0], "anchor 8: the first tile's vertex 0 at (−TW, −TH)");
            Within.Vector(new Vector3(-10f, -5f, 0f), firstCentre, "anchor 8: centre");

            // A turned atlas entry cuts along v.
            lumoSpriteDefinition turned = Upright(10f, 10f, 1f);
            turned.packingRotation = 1;
            Vector3[] cut = new Vector3[8];
            Vector2[] cutUvs = new Vector2[8];
            lumoSpriteGeometry.BuildTiledVertices(cut, cutUvs, 0, out firstCentre, out firstExtents, turned, Vector3.One, new Vector2(15f, 10f),
                                                  0, 0f, 0.5f);
            Within.Vector(UvAt(turned, 1f, 0.5f), cutUvs[7], "turned: the cut halves v");

            // Three tiles of 0.3 units into 0.9: rounding must not make a
            // fourth sliver or cut the third.
            lumoSpriteDefinition fine = Upright(3f, 3f, 0.1f);
            int fineVertices, fineIndices;
            lumoSpriteGeometry.CountTiledGeometry(fine, new Vector2(9f, 3f), out fineVertices, out fineIndices);
            Check.Equal(12, fineVertices, "a multiple of the tile: three tiles");
            Vector3[] finePositions = new Vector3[12];
            Vector2[] fineUvs = new Vector2[12];
            lumoSpriteGeometry.BuildTiledVertices(finePositions, fineUvs, 0, out firstCentre, out firstExtents, fine, Vector3.One,
                                                  new Vector2(9f, 3f), 0, 0f, 0.5f);
            Check.Equal(fine.vertexUvs[3], fineUvs[11], "the last tile is full");

            // Definitions built at run time store a negative height; they
            // tile the same.
            lumoSpriteDefinition runtime = Upright(10f, 10f, 1f);
            runtime.fullBounds[1].y = -runtime.fullBounds[1].y;
            int runtimeVertices, runtimeIndices;
            lumoSpriteGeometry.CountTiledGeometry(runtime, new Vector2(15f, 12f), out runtimeVertices, out runtimeIndices);
            Check.Equal(16, runtimeVertices, "negative height: four tiles");
            Vector3[] upright = new Vector3[16], stored = new Vector3[16];
            Vector2[] uprightUvs = new Vector2[16], storedUvs = new Vector2[16];
            lumoSpriteGeometry.BuildTiledVertices(upright, uprightUvs, 0, out firstCentre, out firstExtents, tile, Vector3.One,
                                                  new Vector2(15f, 12f), 0, 0f, 0.5f);
            lumoSpriteGeometry.BuildTiledVertices(stored, storedUvs, 0, out firstCentre, out firstExtents, runtime, Vector3.One,
                                                  new Vector2(15f, 12f), 0, 0f, 0.5f);
            for (int i = 0; i < 16; ++i)
                Check.Equal(upright[i], stored[i], "negative height: vertex " + i);

            int[] tiled = new int[14];
            lumoSpriteGeometry.BuildTiledIndices(tiled, 2, 4, tile, new Vector2(20f, 10f));
            for (int k = 0; k < 6; ++k)
            {
                Check.Equal(4 + tile.triangleIndices[k], tiled[2 + k], "first tile index " + k);
                Check.Equal(8 + tile.triangleIndices[k], tiled[8 + k], "second tile index " + k);
            }
        }

        // Every triangle's right-handed normal points away from the box's
        // centre: the winding the handedness picked is the outward one.
        static void CheckOutward(Vector3[] vertices, int[] indices, int firstVertex, Vector3 centre, string what)
        {
            for (int t = 0; t < 36; t += 3)
            {
                Vector3 a = vertices[indices[t] - firstVertex], b = vertices[indices[t + 1] - firstVertex], c = vertices[indices[t + 2] - firstVertex];
                Vector3 e1 = b - a, e2 = c - a;
                Vector3 normal = new Vector3(e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x);
                Vector3 outward = (a + b + c) / 3f - centre;
                float dot = normal.x * outward.x + normal.y * outward.y + normal.z * outward.z;
                Check.True(dot > 0f, what + ": triangle " + t / 3 + " faces outward");
            }
        }

        static Matrix4x4 Diagonal(float x, float y, float z)
        {
            Matrix4x4 m = Matrix4x4.Identity;
            m.m00 = x;
            m.m11 = y;
            m.m22 = z;
            return m;
        }

        public static void ColliderMeshWindings()
        {
            var cases = new[] {
                new { what = "identity", transform = Diagonal(1f, 1f, 1f), scale = Vector3.One, mirrored = false },
                new { what = "one negative diagonal", transform = Diagonal(-1f, 1f, 1f), scale = Vector3.One, mirrored = true },
                new { what = "one negative scale", transform = Diagonal(1f, 1f, 1f), scale = new Vector3(1f, 1f, -1f), mirrored = true },
                new { what = "diagonal and scale cancel", transform = Diagonal(1f, -2f, 1f), scale = new Vector3(-1f, 1f, 1f), mirrored = false },
                new { what = "two diagonals cancel", transform = Diagonal(-1f, -1f, 3f), scale = Vector3.One, mirrored = false },
            };
            foreach (var c in cases)
            {
                Matrix4x4 transform = c.transform;
                transform.m03 = 5f;
                Vector3[] vertices = new Vector3[10];
                int[] indices = new int[40];
                lumoSpriteGeometry.BuildBoxColliderMesh(vertices, indices, 2, 4, 7, new Vector3(1f, 0f, 0f), new Vector3(1f, 2f, 3f), transform,
                                                        c.scale);
                int[] table = c.mirrored ? lumoSpriteGeometry.boxIndicesMirrored : lumoSpriteGeometry.boxIndices;
                for (int i = 0; i < 36; ++i)
                    Check.Equal(7 + table[i], indices[4 + i], c.what + ": index " + i);
                Vector3 scaledCentre = Vector3.Scale(new Vector3(1f, 0f, 0f), c.scale);
                Vector3 centre = transform.TransformPoint(scaledCentre);
                Vector3 corner = transform.TransformPoint(scaledCentre + Vector3.Scale(new Vector3(1f, 2f, 3f), c.scale));
                Within.Vector(corner, vertices[2 + 7], c.what + ": corner 7");
                Vector3[] box = new Vector3[8];
                Array.Copy(vertices, 2, box, 0, 8);
                int[] own = new int[36];
                Array.Copy(indices, 4, own, 0, 36);
                CheckOutward(box, own, 7, centre, c.what);
            }
            Vector3[] nanVertices = new Vector3[8];
            int[] nanIndices = new int[36];
            lumoSpriteGeometry.BuildBoxColliderMesh(nanVertices, nanIndices, 0, 0, 0, Vector3.Zero, Vector3.One, Diagonal(float.NaN, 1f, 1f),
                                                    Vector3.One);
            Check.Equal(lumoSpriteGeometry.boxIndicesMirrored[1], nanIndices[1], "not a number: mirrored");

            lumoSpriteDefinition mesh = Kit.Quad("mesh", 10f, 10f);
            mesh.colliderPoints = new Vector3[] { new Vector3(0f, 0f, 0f), new Vector3(1f, 0f, 0f), new Vector3(0f, 1f, 0f) };
            mesh.colliderTrianglesFront = new int[] { 0, 1, 2 };
            mesh.colliderTrianglesMirrored = new int[] { 0, 2, 1 };
            var definitionCases = new[] {
                new { what = "negative scale only keeps the winding", transform = Diagonal(1f, 1f, 1f), scale = new Vector3(-1f, 1f, 1f),
                      second = 1 },
                new { what = "a mirroring transform", transform = Diagonal(1f, -1f, 1f), scale = Vector3.One, second = 2 },
            };
            foreach (var c in definitionCases)
            {
                Vector3[] vertices = new Vector3[5];
                int[] indices = new int[5];
                lumoSpriteGeometry.BuildDefinitionColliderMesh(vertices, indices, 1, 2, 10, mesh, c.transform, c.scale);
                Check.Equal(10 + c.second, indices[3], c.what);
                Within.Vector(c.transform.TransformPoint(Vector3.Scale(new Vector3(1f, 0f, 0f), c.scale)), vertices[2], c.what + ": point 1");
            }
        }

        public static void CornerNormalsSpreadBilinearly()
        {
            Vector3[] corners = { new Vector3(1f, 0f, 0f), new Vector3(0f, 1f, 0f), new Vector3(0f, 0f, 1f), new Vector3(1f, 1f, 1f) };
            Vector4[] tangents = { new Vector4(1f, 0f, 0f, 1f), new Vector4(0f, 1f, 0f, -1f), new Vector4(0f, 0f, 1f, 1f), new Vector4(0f, 0f, 0f, 1f) };
            Vector3[] positions = { new Vector3(0f, 0f, 0f), new Vector3(1f, 1f, 0f), new Vector3(3f, 0f, 0f), new Vector3(2f, 2f, 0f) };
            Vector3[] outNormals = new Vector3[4];
            Vector4[] outTangents = new Vector4[3];
            lumoSpriteGeometry.InterpolateCornerNormals(positions, Vector3.Zero, new Vector3(2f, 2f, 0f), corners, tangents, outNormals, outTangents);
            Within.Vector(corners[0], outNormals[0], "lower-left corner");
            Within.Vector(new Vector3(0.5f, 0.5f, 0.5f), outNormals[1], "the middle averages");
            // u = 1.5 past the right edge: weights −0.5 and 1.5.
            Within.Vector(corners[0] * -0.5f + corners[1] * 1.5f, outNormals[2], "outside extrapolates");
            Within.Vector(corners[3], outNormals[3], "upper-right corner");
            Vector4 middle = (tangents[0] + tangents[1] + tangents[2] + tangents[3]) * 0.25f;
            Check.True(outTangents[1] == middle, "tangents spread with w: " + outTangents[1]);

            foreach (int count in new[] { 3, 5 })
            {
                Vector3[] wrong = new Vector3[count];
                Vector4[] wrongTangents = new Vector4[count];
                Vector3[] kept = { new Vector3(7f, 7f, 7f) };
                Vector4[] keptTangents = { new Vector4(7f, 7f, 7f, 7f) };
                lumoSpriteGeometry.InterpolateCornerNormals(new[] { new Vector3(1f, 1f, 0f) }, Vector3.Zero, Vector3.One, wrong, wrongTangents,
                                                            kept, keptTangents);
                Check.Equal(new Vector3(7f, 7f, 7f), kept[0], count + " corner normals are ignored");
                Check.True(keptTangents[0] == new Vector4(7f, 7f, 7f, 7f), count + " corner tangents are ignored");
            }
        }
    }
}
