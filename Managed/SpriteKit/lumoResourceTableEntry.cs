using System;

// A kit asset that loads by name: the holder with this GUID holds it.
[Serializable]
public class lumoResourceTableEntry
{
    // Stored for whoever reads the table; not read at run time.
    public string assetPath = "";
    public string name = "";
    public string guid = "";
}
