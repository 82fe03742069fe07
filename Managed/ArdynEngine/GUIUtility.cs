namespace ArdynEngine
{
// The managed half of the immediate-mode GUI around each OnGUI call.
public class GUIUtility
{
    internal static int s_SkinMode;
    internal static int s_OriginalID;

    internal static void BeginGUI(int skinMode, int instanceID, int useGUILayout)
    {
        s_SkinMode = skinMode;
        s_OriginalID = instanceID;
    }

    internal static void EndGUI(int layoutType)
    {
    }
}
}
