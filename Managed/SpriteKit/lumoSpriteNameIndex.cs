using System;

// A collection's sprite names to their ids, compared ordinally; built at the
// collection's first lookup by name, a later definition of the same name
// winning. An open-addressed table of the kit's own rather than a
// Dictionary<string, int>: that dictionary's first use in a start compiled its
// code for int values, set up the culture-aware string comparers beside the
// ordinal one, and picked the default comparer through reflection, about a
// hundred methods before the first frame.
sealed class lumoSpriteNameIndex
{
    readonly string[] names;
    readonly int[] ids;
    readonly int mask;

    public lumoSpriteNameIndex(int count)
    {
        int size = 2;
        while (size < count * 2)
            size <<= 1;
        names = new string[size];
        ids = new int[size];
        mask = size - 1;
    }

    // Room for the count given is kept free by half the table.
    public void Set(string name, int id)
    {
        int slot = Find(name);
        names[slot] = name;
        ids[slot] = id;
    }

    public bool TryGetValue(string name, out int id)
    {
        int slot = Find(name);
        id = names[slot] != null ? ids[slot] : 0;
        return names[slot] != null;
    }

    // The slot holding the name, or the empty one where it would go. A null
    // name is refused as a dictionary refuses a null key.
    int Find(string name)
    {
        if (name == null)
            throw new ArgumentNullException("key");
        uint hash = 2166136261;
        for (int i = 0; i < name.Length; ++i)
            hash = (hash ^ name[i]) * 16777619;
        int slot = (int)(hash ^ (hash >> 16)) & mask;
        while (names[slot] != null && !string.Equals(names[slot], name))
            slot = (slot + 1) & mask;
        return slot;
    }
}
