using System;
using ArdynEngine;
using Object = ArdynEngine.Object;

// The engine-object routines the kit's run-time builders share: creating
// and destroying objects, parenting and switching objects on and off
// without engine calls that change nothing.
public static class lumoUtil
{
    static string noteText = "";
    static bool noteOpen;

    public static bool NoteOpen
    {
        get { return noteOpen; }
        set { noteOpen = value; }
    }

    public static string NoteText { get { return noteText; } }

    public static void OpenNote(string text)
    {
        noteOpen = true;
        noteText = text;
    }

    public static void ClearNote()
    {
        noteText = "";
    }

    // Nothing for a null or destroyed object.
    public static void DestroyNow(Object target)
    {
        if (target != null)
            Object.DestroyImmediate(target);
    }

    public static GameObject MakeGameObject(string name)
    {
        return new GameObject(name);
    }

    public static Mesh MakeMesh()
    {
        return new Mesh();
    }

    public static T AttachComponent<T>(GameObject gameObject) where T : Component
    {
        return gameObject.AddComponent<T>();
    }

    // Only a change of the object's own state reaches the engine, so an
    // unchanged state sends no enable or disable message.
    public static void SetActiveIfChanged(GameObject gameObject, bool active)
    {
        if (gameObject.activeSelf != active)
            gameObject.SetActive(active);
    }

    public static void ReparentTransform(Transform transform, Transform parent)
    {
        transform.parent = parent;
    }
}
