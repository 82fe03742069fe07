using System;
using System.Collections.Generic;
using System.Reflection;
using ArdynEngine;

namespace Scenarios
{
    // The roles lint (GAME_CASE lint): rides along in both of the game's
    // scenes and checks them against Roles, once per control layout:
    // - every name of Roles is in the scenes as its RoleKind says (objects,
    //   children, tags carried by objects and defined, scenes, resources);
    // - after every behaviour has started, no reference a game behaviour
    //   looks up is missing (so each name was active where GameObject.Find
    //   looked for it);
    // - every message a UI item sends has a handler on its target, and no
    //   clickable object is on the layer ray casts ignore;
    // - the modifier visuals have the children named like the two visual
    //   modifier keys.
    // Prints "lint problem: ..." for each fault and "lint done" at the end.
    public class LintProbe : MonoBehaviour
    {
        const int IgnoreRaycastLayer = 2;
        static readonly int[] s_TwoPerSide = { 0, 1 };
        static int s_Round;
        static readonly HashSet<string> s_Names = new HashSet<string>();
        static readonly HashSet<string> s_Tags = new HashSet<string>();
        static readonly HashSet<string> s_Sent = new HashSet<string>();
        static readonly HashSet<string> s_Scenes = new HashSet<string>();
        static readonly HashSet<string> s_Problems = new HashSet<string>();
        int m_Frame;

        static string Case() { return Environment.GetEnvironmentVariable("GAME_CASE") ?? ""; }
        static bool Linting() { return Case() == "lint" || Case() == "lint-faults"; }

        // GAME_CASE lint-faults: the match gets faults of every kind the lint
        // looks for before any of its behaviours starts, so the check can show
        // that each is reported.
        void Awake()
        {
            if (Case() != "lint-faults" || Application.loadedLevelName != Roles.matchSceneName)
                return;
            GameObject.Find(Roles.kickoffSpotNameA).name = "Renamed Spot";
            GameObject item = new GameObject("Faulty Item");
            item.layer = IgnoreRaycastLayer;
            item.AddComponent<BoxCollider2D>();
            lumoUIItem faulty = item.AddComponent<lumoUIItem>();
            faulty.messageTarget = GameObject.Find(Roles.sideATeamName);
            faulty.pressMessage = "NoSuchHandler";
            new GameObject("Bare Modifier").AddComponent<ModifierVisual>();
        }

        static void Problem(string text)
        {
            // The same fault seen in every round is told once.
            if (s_Problems.Add(text))
                Console.WriteLine("lint problem: " + text);
        }

        void Update()
        {
            // The second frame: every Start of the load has run, and the
            // behaviours that repeat a lookup in Update have had theirs.
            if (!Linting() || m_Frame++ != 1)
                return;
            string scene = Application.loadedLevelName;
            s_Scenes.Add(scene);
            List<Transform> all = new List<Transform>();
            foreach (Transform root in Roots())
                Walk(root, all);
            CheckRoles(scene, all);
            foreach (Transform t in all)
                CheckObject(scene, t);
            if (scene != Roles.matchSceneName)
            {
                Next();
                return;
            }
            if (++s_Round < s_TwoPerSide.Length)
            {
                Next();
                return;
            }
            CheckSceneWideRoles();
            Console.WriteLine("lint done: " + s_Scenes.Count + " scenes, " + s_Round + " layouts");
            Application.Quit();
        }

        static void Next()
        {
            GamePrefs.Set(GamePrefs.TwoPerSide, s_TwoPerSide[s_Round]);
            Application.LoadLevel(Roles.matchSceneName);
        }

        // The roots of the active objects: the scenes keep their roots
        // active, and the walk reaches inactive objects below them.
        static List<Transform> Roots()
        {
            List<Transform> roots = new List<Transform>();
            foreach (ArdynEngine.Object o in ArdynEngine.Object.FindObjectsOfType(typeof(Transform)))
            {
                Transform root = ((Transform)o).root;
                if (!roots.Contains(root))
                    roots.Add(root);
            }
            return roots;
        }

        static void Walk(Transform t, List<Transform> all)
        {
            all.Add(t);
            for (int i = 0; i < t.childCount; ++i)
                Walk(t.GetChild(i), all);
        }

        static IEnumerable<KeyValuePair<FieldInfo, RoleAttribute>> RoleFields()
        {
            foreach (FieldInfo field in typeof(Roles).GetFields(BindingFlags.Public | BindingFlags.Static))
            {
                object[] roles = field.GetCustomAttributes(typeof(RoleAttribute), false);
                if (roles.Length == 0)
                {
                    Problem("Roles." + field.Name + " does not say how the game uses it");
                    continue;
                }
                yield return new KeyValuePair<FieldInfo, RoleAttribute>(field, (RoleAttribute)roles[0]);
            }
        }

        static void CheckRoles(string scene, List<Transform> all)
        {
            HashSet<string> names = new HashSet<string>();
            HashSet<string> childNames = new HashSet<string>();
            foreach (Transform t in all)
            {
                names.Add(t.name);
                if (t.parent != null)
                    childNames.Add(t.name);
                // Reading the tag of an object whose tag is not defined fails.
                s_Tags.Add(t.gameObject.tag);
            }
            s_Names.UnionWith(names);
            foreach (KeyValuePair<FieldInfo, RoleAttribute> role in RoleFields())
            {
                if (role.Value.scene != scene)
                    continue;
                string name = role.Key.GetValue(null) as string;
                string where = "Roles." + role.Key.Name + " '" + name + "'";
                switch (role.Value.kind)
                {
                case RoleKind.Found:
                    if (!names.Contains(name))
                        Problem(where + " is no object of the scene " + scene);
                    break;
                case RoleKind.Named:
                    if (!names.Contains(name))
                        Problem(where + " names no object of the scene " + scene);
                    break;
                case RoleKind.Child:
                    if (!childNames.Contains(name))
                        Problem(where + " is no child in the scene " + scene);
                    break;
                }
            }
        }

        static void CheckSceneWideRoles()
        {
            foreach (KeyValuePair<FieldInfo, RoleAttribute> role in RoleFields())
            {
                object value = role.Key.GetValue(null);
                string name = value as string;
                string where = "Roles." + role.Key.Name + " '" + name + "'";
                switch (role.Value.kind)
                {
                case RoleKind.Tag:
                    try
                    {
                        GameObject.FindGameObjectsWithTag(name);
                    }
                    catch (Exception e)
                    {
                        Problem(where + ": " + e.Message);
                    }
                    if (!s_Tags.Contains(name))
                        Problem(where + " is a tag no object carries");
                    break;
                case RoleKind.Scene:
                    if (!s_Scenes.Contains(name))
                        Problem(where + " is no scene of the build");
                    break;
                case RoleKind.Message:
                    if (!s_Sent.Contains(name))
                        Problem(where + " is sent by no UI item");
                    break;
                case RoleKind.Resource:
                    foreach (string path in value as string[] ?? new[] { name })
                        if (path != null && Resources.Load(path) == null)
                            Problem("Roles." + role.Key.Name + " '" + path + "' does not load");
                    break;
                }
            }
        }

        static void CheckObject(string scene, Transform t)
        {
            foreach (Component component in t.GetComponents<Component>())
            {
                if (component == null)
                {
                    Problem(Path(t) + " has a component whose script is missing");
                    continue;
                }
                Type type = component.GetType();
                if (type.Name == "lumoUIItem")
                    CheckItem(t, component);
                if (component is ModifierVisual)
                {
                    foreach (string key in new[] { GamePrefs.VisualModifierA, GamePrefs.VisualModifierB })
                        if (t.Find(key) == null)
                            Problem(Path(t) + " has no child named like the preference key " + key);
                }
                if (component is MonoBehaviour && type.Assembly == typeof(Roles).Assembly &&
                    ((MonoBehaviour)component).enabled && t.gameObject.activeInHierarchy)
                    CheckLookups(t, component, type);
            }
        }

        // A game behaviour's public references are what its Start found.
        static void CheckLookups(Transform t, Component component, Type type)
        {
            foreach (FieldInfo field in type.GetFields(BindingFlags.Public | BindingFlags.Instance))
            {
                if (!typeof(ArdynEngine.Object).IsAssignableFrom(field.FieldType))
                    continue;
                ArdynEngine.Object value = field.GetValue(component) as ArdynEngine.Object;
                if (value == null)
                    Problem(Path(t) + ": " + type.Name + "." + field.Name + " found nothing");
            }
        }

        static void CheckItem(Transform t, Component item)
        {
            Type type = item.GetType();
            if (t.gameObject.layer == IgnoreRaycastLayer)
                Problem(Path(t) + " is clickable on the layer ray casts ignore");
            GameObject target = type.GetField("messageTarget").GetValue(item) as GameObject;
            foreach (string field in new[] { "pressMessage", "unpressMessage", "clickMessage", "releaseMessage" })
            {
                string message = type.GetField(field).GetValue(item) as string;
                if (string.IsNullOrEmpty(message))
                    continue;
                s_Sent.Add(message);
                if (target == null)
                    Problem(Path(t) + " sends " + message + " to no target");
                else if (!Handles(target, message))
                    Problem(Path(t) + " sends " + message + " to " + Path(target.transform) + ", which has no handler");
            }
        }

        static bool Handles(GameObject target, string message)
        {
            foreach (MonoBehaviour behaviour in target.GetComponents<MonoBehaviour>())
            {
                for (Type type = behaviour.GetType(); type != null && type != typeof(MonoBehaviour); type = type.BaseType)
                {
                    MethodInfo method = type.GetMethod(message, BindingFlags.Public | BindingFlags.NonPublic |
                                                                    BindingFlags.Instance | BindingFlags.DeclaredOnly);
                    if (method != null && method.GetParameters().Length <= 1)
                        return true;
                }
            }
            return false;
        }

        static string Path(Transform t)
        {
            return t.parent == null ? t.name : Path(t.parent) + "/" + t.name;
        }
    }
}
