using System;
using System.Collections.Generic;
using ArdynEngine;

// The build's engine objects: render objects and chunk meshes, then, outside
// edit mode, the chunk colliders of the collection's physics and the tile
// prefab instances.
public partial class lumoTileMap
{
    partial void BuildEngineObjects(bool force, Dictionary<lumoRuntime.TileMap.Layer, bool> activeStates)
    {
        if (force)
            ClearChunkChildren();
        lumoTileMapStatics.SyncRenderObjects(this, editMode, activeStates);
        lumoTileMapMeshBuilder.Build(this, editMode, force);
        if (editMode)
            return;
        lumoSpriteCollectionData variant = CollectionVariant;
        lumoSpriteDefinition named = variant != null ? variant.FirstNamedDefinition : null;
        if (named != null && named.physicsWorld == 1)
            lumoTileMapBuilderB.Build(this, force);
        else
            lumoTileMapBuilderA.Build(this, force);
        lumoTileMapStatics.PlacePrefabs(this, force);
    }

    // Recorded prefab instances are parked under the prefab holder; every
    // other child of a chunk object is destroyed.
    public void ClearChunkChildren()
    {
        if (layers == null)
            return;
        lumoTileMapStatics.ParkPrefabs(this);
        foreach (lumoRuntime.TileMap.Layer layer in layers)
        {
            if (layer == null || layer.HasNoChunks())
                continue;
            foreach (lumoTileMapSpriteChunk chunk in layer.chunkGrid.chunks)
            {
                if (chunk.gameObject == null)
                    continue;
                Transform t = chunk.gameObject.transform;
                List<GameObject> children = new List<GameObject>();
                for (int c = 0; c < t.childCount; ++c)
                    children.Add(t.GetChild(c).gameObject);
                foreach (GameObject child in children)
                    lumoUtil.DestroyNow(child);
            }
        }
    }
}
