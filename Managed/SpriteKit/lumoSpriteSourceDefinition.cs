using System;
using System.Collections.Generic;
using ArdynEngine;

// The source settings of one sprite of a collection's source.
[Serializable]
public class lumoSpriteSourceDefinition
{
    public string name = "";
    public lumoColliderIsland[] colliderIslands = new lumoColliderIsland[0];
    public List<lumoSourceNamedObject> attachments = new List<lumoSourceNamedObject>();
    public List<lumoSourceObjectPair> variants = new List<lumoSourceObjectPair>();
    public Vector3 scale = new Vector3(1f, 1f, 1f);
    public int padding = 4;
    public int width = 64;
    public int height = 64;
    public bool trim = true;
    public int anchor;
    public float colliderDepth;
    public bool rotateAllowed;
    // Filled by the upgrade of sources stored before version 3.
    public Texture texture;

    public lumoSpriteSourceDefinition Clone()
    {
        lumoSpriteSourceDefinition copy = new lumoSpriteSourceDefinition();
        copy.CopyFrom(this);
        return copy;
    }

    public void CopyFrom(lumoSpriteSourceDefinition other)
    {
        name = other.name;
        if (other.colliderIslands == null)
            colliderIslands = null;
        else
        {
            colliderIslands = new lumoColliderIsland[other.colliderIslands.Length];
            for (int i = 0; i < colliderIslands.Length; ++i)
            {
                colliderIslands[i] = new lumoColliderIsland();
                colliderIslands[i].CopyFrom(other.colliderIslands[i]);
            }
        }
        attachments = lumoSpriteSourceRecords.CopyList(other.attachments, item => item.Clone());
        variants = lumoSpriteSourceRecords.CopyList(other.variants, item => item.Clone());
        scale = other.scale;
        padding = other.padding;
        width = other.width;
        height = other.height;
        trim = other.trim;
        anchor = other.anchor;
        colliderDepth = other.colliderDepth;
        rotateAllowed = other.rotateAllowed;
        texture = other.texture;
    }

    public bool CompareTo(lumoSpriteSourceDefinition other)
    {
        return name == other.name && lumoSpriteSourceRecords.SameArrays(colliderIslands, other.colliderIslands, (a, b) => a.CompareTo(b)) &&
               lumoSpriteSourceRecords.SameLists(attachments, other.attachments, (a, b) => a.CompareTo(b)) &&
               lumoSpriteSourceRecords.SameLists(variants, other.variants, (a, b) => a.CompareTo(b)) && scale == other.scale &&
               padding == other.padding && width == other.width && height == other.height && trim == other.trim && anchor == other.anchor &&
               colliderDepth == other.colliderDepth && rotateAllowed == other.rotateAllowed && texture == other.texture;
    }
}
