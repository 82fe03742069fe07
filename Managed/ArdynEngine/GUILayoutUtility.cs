using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace ArdynEngine
{
// Keeps the layout records of each GUI owner and window from one event to
// the next, and runs the layout pass at the end of the layout event.
public class GUILayoutUtility
{
    internal sealed class LayoutCache
    {
        internal GUILayoutGroup topLevel = new GUILayoutGroup();
        internal Stack<GUILayoutGroup> layoutGroups = new Stack<GUILayoutGroup>();
        internal GUILayoutGroup windows = new GUILayoutGroup();

        internal LayoutCache()
        {
            layoutGroups.Push(topLevel);
        }
    }

    static readonly Dictionary<int, LayoutCache> s_StoredLayouts = new Dictionary<int, LayoutCache>();
    static readonly Dictionary<int, LayoutCache> s_StoredWindows = new Dictionary<int, LayoutCache>();
    internal static LayoutCache current = new LayoutCache();
    static GUIStyle s_SpaceStyle;

    internal static LayoutCache SelectIDList(int instanceID, bool isWindow)
    {
        Dictionary<int, LayoutCache> store = isWindow ? s_StoredWindows : s_StoredLayouts;
        LayoutCache cache;
        if (!store.TryGetValue(instanceID, out cache))
        {
            cache = new LayoutCache();
            store[instanceID] = cache;
        }
        current.topLevel = cache.topLevel;
        current.layoutGroups = cache.layoutGroups;
        current.windows = cache.windows;
        return cache;
    }

    // The owner's records: new ones during the layout event, else the ones
    // the last layout event built and the last layout pass measured.
    internal static void Begin(int instanceID)
    {
        LayoutCache cache = SelectIDList(instanceID, false);
        if (Event.current.type != EventType.Layout)
            return;
        current.topLevel = cache.topLevel = new GUILayoutGroup();
        current.layoutGroups.Clear();
        current.layoutGroups.Push(current.topLevel);
        current.windows = cache.windows = new GUILayoutGroup();
    }

    internal static void BeginWindow(int windowID, GUIStyle style, GUILayoutOption[] options)
    {
        LayoutCache cache = SelectIDList(windowID, true);
        if (Event.current.type != EventType.Layout)
            return;
        current.topLevel = cache.topLevel = new GUILayoutGroup();
        current.topLevel.style = style;
        current.topLevel.windowID = windowID;
        if (options != null)
            current.topLevel.ApplyOptions(options);
        current.layoutGroups.Clear();
        current.layoutGroups.Push(current.topLevel);
        current.windows = cache.windows = new GUILayoutGroup();
    }

    internal static void Layout()
    {
        if (current.topLevel.windowID == -1)
        {
            current.topLevel.CalcWidth();
            current.topLevel.SetHorizontal(0f, Mathf.Min(Screen.width, current.topLevel.maxWidth));
            current.topLevel.CalcHeight();
            current.topLevel.SetVertical(0f, Mathf.Min(Screen.height, current.topLevel.maxHeight));
        }
        else
            LayoutSingleGroup(current.topLevel);
        LayoutFreeGroup(current.windows);
    }

    internal static void LayoutFromEditorWindow()
    {
        current.topLevel.CalcWidth();
        current.topLevel.SetHorizontal(0f, Screen.width);
        current.topLevel.CalcHeight();
        current.topLevel.SetVertical(0f, Screen.height);
        LayoutFreeGroup(current.windows);
    }

    internal static void LayoutFreeGroup(GUILayoutGroup toplevel)
    {
        foreach (GUILayoutEntry entry in toplevel.entries)
            LayoutSingleGroup((GUILayoutGroup)entry);
        toplevel.ResetCursor();
    }

    // Within the group's own range: a window given a width and a height gets
    // exactly those.
    static void LayoutSingleGroup(GUILayoutGroup group)
    {
        float minWidth = group.minWidth;
        float maxWidth = group.maxWidth;
        group.CalcWidth();
        group.SetHorizontal(group.rect.x, Mathf.Clamp(group.maxWidth, minWidth, maxWidth));
        float minHeight = group.minHeight;
        float maxHeight = group.maxHeight;
        group.CalcHeight();
        group.SetVertical(group.rect.y, Mathf.Clamp(group.maxHeight, minHeight, maxHeight));
    }

    internal static GUIStyle spaceStyle
    {
        get
        {
            if (s_SpaceStyle == null)
                s_SpaceStyle = new GUIStyle();
            s_SpaceStyle.stretchWidth = false;
            return s_SpaceStyle;
        }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Rect Internal_GetWindowRect(int windowID);
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_Internal_MoveWindow(int windowID, ref Rect r);
}
}
