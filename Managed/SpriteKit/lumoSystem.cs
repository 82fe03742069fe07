using System;
using Object = ArdynEngine.Object;
using ArdynEngine;

// The kit's one configuration asset: the asset platforms, the current
// platform's name and the table of kit assets that load by name.
public class lumoSystem : ScriptableObject
{
    // Where the build puts the system asset and the holders in the resources
    // folder, and the names of the three asset platforms. The content
    // builder reads them from here.
    public const string SystemAssetPath = "lumo/SystemData";
    public const string HolderPrefix = "lumo/data/";
    public static readonly string[] PlatformNames = { "1x", "2x", "4x" };

    public lumoAssetPlatform[] platforms = new lumoAssetPlatform[] {
        new lumoAssetPlatform(PlatformNames[0], 1f),
        new lumoAssetPlatform(PlatformNames[1], 2f),
        new lumoAssetPlatform(PlatformNames[2], 4f),
    };
    public lumoResourceTableEntry[] resourceTable = new lumoResourceTableEntry[0];

    static lumoSystem instance;
    static string currentPlatform = "";

    // The system asset, loaded from the resources folder or made with the
    // defaults; kept across scene loads.
    public static lumoSystem Instance
    {
        get
        {
            if (instance == null)
            {
                instance = LoadSystemAsset();
                if (instance == null)
                    instance = ScriptableObject.CreateInstance<lumoSystem>();
                Object.DontDestroyOnLoad(instance);
            }
            return instance;
        }
    }

    // The system asset when one is loaded or in the resources folder; never
    // makes one.
    public static lumoSystem InstanceIfPresent
    {
        get
        {
            if (instance == null)
                instance = LoadSystemAsset();
            return instance;
        }
    }

    static lumoSystem LoadSystemAsset()
    {
        return Resources.Load(SystemAssetPath, typeof(lumoSystem)) as lumoSystem;
    }

    public static string CurrentPlatform
    {
        get { return currentPlatform; }
        set
        {
            if (!string.Equals(currentPlatform, value, StringComparison.Ordinal))
                currentPlatform = value;
        }
    }

    public static lumoAssetPlatform GetAssetPlatform(string name)
    {
        lumoSystem system = InstanceIfPresent;
        if (system == null || system.platforms == null)
            return null;
        foreach (lumoAssetPlatform platform in system.platforms)
        {
            if (platform != null && string.Equals(platform.name, name, StringComparison.Ordinal))
                return platform;
        }
        return null;
    }

    // The GUID of the variant for the current platform: the first platform
    // name equal to the current one picks its GUID; no match, or an empty
    // GUID, picks the first.
    public static string VariantGuid(string[] platformNames, string[] platformGuids)
    {
        string chosen = "";
        if (platformNames != null)
        {
            for (int i = 0; i < platformNames.Length; ++i)
            {
                if (string.Equals(platformNames[i], currentPlatform, StringComparison.Ordinal))
                {
                    chosen = platformGuids[i];
                    break;
                }
            }
        }
        if (string.IsNullOrEmpty(chosen))
            chosen = platformGuids[0];
        return chosen;
    }

    public static T LoadResourceByGUID<T>(string guid) where T : Object
    {
        return Instance.LoadResourceByGUIDInternal<T>(guid);
    }

    public static T LoadResourceByName<T>(string name) where T : Object
    {
        return Instance.LoadResourceByNameInternal<T>(name);
    }

    public T LoadResourceByGUIDInternal<T>(string guid) where T : Object
    {
        lumoResourceHolder holder = Resources.Load(HolderPrefix + guid, typeof(lumoResourceHolder)) as lumoResourceHolder;
        if (holder == null)
            return null;
        return holder.asset as T;
    }

    public T LoadResourceByNameInternal<T>(string name) where T : Object
    {
        string guid = FindGuidByName(name);
        return guid != null ? LoadResourceByGUIDInternal<T>(guid) : null;
    }

    // The GUID of the first table row of this name; null rows are skipped.
    public string FindGuidByName(string name)
    {
        if (resourceTable == null)
            return null;
        foreach (lumoResourceTableEntry row in resourceTable)
        {
            if (row != null && string.Equals(row.name, name, StringComparison.Ordinal))
                return row.guid;
        }
        return null;
    }
}
