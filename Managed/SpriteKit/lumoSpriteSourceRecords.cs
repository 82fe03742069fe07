using System;
using System.Collections.Generic;
using ArdynEngine;
using Object = ArdynEngine.Object;

// The small setting records of a sprite collection's source. The running
// game builds nothing from them; they load with stored scenes, copy without
// sharing containers and compare field by field (object references by
// engine identity, vectors with the engine's tolerance, floats exactly).
public static class lumoSpriteSourceRecords
{
    public static bool SameArrays<T>(T[] a, T[] b, Func<T, T, bool> same)
    {
        if (a == null || b == null)
            return a == null && b == null;
        if (a.Length != b.Length)
            return false;
        for (int i = 0; i < a.Length; ++i)
        {
            if (!same(a[i], b[i]))
                return false;
        }
        return true;
    }

    public static bool SameLists<T>(List<T> a, List<T> b, Func<T, T, bool> same)
    {
        if (a == null || b == null)
            return a == null && b == null;
        return SameArrays(a.ToArray(), b.ToArray(), same);
    }

    // A new list of copies made by copy.
    public static List<T> CopyList<T>(List<T> source, Func<T, T> copy)
    {
        if (source == null)
            return null;
        List<T> copied = new List<T>(source.Count);
        foreach (T item in source)
            copied.Add(item == null ? item : copy(item));
        return copied;
    }

    public static bool Live(Object target)
    {
        return target != null;
    }
}

// A named engine object: usable when named and the object is live.
[Serializable]
public class lumoSourceNamedObject
{
    public string name = "";
    public Object target;

    public bool IsUsable { get { return name.Length > 0 && lumoSpriteSourceRecords.Live(target); } }

    public void CopyFrom(lumoSourceNamedObject other)
    {
        name = other.name;
        target = other.target;
    }

    public bool CompareTo(lumoSourceNamedObject other)
    {
        return name == other.name && target == other.target;
    }

    public lumoSourceNamedObject Clone()
    {
        lumoSourceNamedObject copy = new lumoSourceNamedObject();
        copy.CopyFrom(this);
        return copy;
    }
}

// A name and two engine objects.
[Serializable]
public class lumoSourceObjectPair
{
    public string name = "";
    public Object first;
    public Object second;

    public void CopyFrom(lumoSourceObjectPair other)
    {
        name = other.name;
        first = other.first;
        second = other.second;
    }

    public bool CompareTo(lumoSourceObjectPair other)
    {
        return name == other.name && first == other.first && second == other.second;
    }

    public lumoSourceObjectPair Clone()
    {
        lumoSourceObjectPair copy = new lumoSourceObjectPair();
        copy.CopyFrom(this);
        return copy;
    }
}

// The name of an engine object, or a fixed text when it is gone.
[Serializable]
public class lumoSourceDisplayName
{
    public const string MissingText = "(none)";

    public Object target;

    public string DisplayName { get { return lumoSpriteSourceRecords.Live(target) ? target.name : MissingText; } }

    public void CopyFrom(lumoSourceDisplayName other)
    {
        target = other.target;
    }

    public bool CompareTo(lumoSourceDisplayName other)
    {
        return target == other.target;
    }
}

// A switch and three engine objects: usable when switched on and all three
// are live.
[Serializable]
public class lumoSourceObjectTriple
{
    public bool enabled;
    public Object first;
    public Object second;
    public Object third;

    public bool IsUsable
    {
        get
        {
            return enabled && lumoSpriteSourceRecords.Live(first) && lumoSpriteSourceRecords.Live(second) &&
                   lumoSpriteSourceRecords.Live(third);
        }
    }

    public void CopyFrom(lumoSourceObjectTriple other)
    {
        enabled = other.enabled;
        first = other.first;
        second = other.second;
        third = other.third;
    }

    public bool CompareTo(lumoSourceObjectTriple other)
    {
        return enabled == other.enabled && first == other.first && second == other.second && third == other.third;
    }
}

// A scale and the numbers that go with it.
[Serializable]
public class lumoSourceScale
{
    public Vector3 scale = new Vector3(1f, 1f, 1f);
    public int padding = 4;
    public float spacing;

    public void CopyFrom(lumoSourceScale other)
    {
        scale = other.scale;
        padding = other.padding;
        spacing = other.spacing;
    }

    public bool CompareTo(lumoSourceScale other)
    {
        return scale == other.scale && padding == other.padding && spacing == other.spacing;
    }
}
