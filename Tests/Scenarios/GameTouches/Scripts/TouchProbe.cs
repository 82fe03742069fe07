using System;
using System.Collections.Generic;
using ArdynEngine;

namespace Scenarios
{
    // The test-only probe of the player buttons' touch areas. On the menu it
    // loads the match at once (the mode comes from the preference file the
    // check writes). In the match it names a plan of touch points, one every
    // few frames after the players have settled: for each shown player
    // button, first a point over a player standing in front of it, then its
    // centre and its four corners (of the part of its area on the screen,
    // a little inside). At each point's frame it prints the point in view
    // points ("target" lines), which the check turns into scripted touches
    // for a second run of the same seed. When a touch begins it prints
    // whether the touch lies in the button's area and over a player, and
    // which buttons show pressed; when it lifts, which still do.
    public class TouchProbe : MonoBehaviour
    {
        const int kFirstTouchFrame = 90;
        const int kTouchSpacing = 6;
        // Corners are taken this far (world units) inside the area's edges.
        const float kInset = 0.25f;
        // How far a landing player may still move sideways.
        const float kSettle = 0.2f;
        const int kUILayer = 5;
        const int kPlayerLayers = (1 << 8) | (1 << 9) | (1 << 10) | (1 << 11);
        static readonly string[] kPlayerNames = {
            Roles.sideAFirstPlayerName, Roles.sideASecondPlayerName,
            Roles.sideBFirstPlayerName, Roles.sideBSecondPlayerName };

        struct Target
        {
            public PlayerButtonArea button;
            public string kind;
        }

        int m_StartFrame = -1;
        Camera m_Camera;
        List<PlayerButtonArea> m_Buttons = new List<PlayerButtonArea>();
        List<Target> m_Plan = new List<Target>();
        int m_Began = -1;

        static void Say(string text) { Console.WriteLine("touch " + text); }

        void Start()
        {
            if (Application.loadedLevelName != Roles.matchSceneName)
            {
                Application.LoadLevel(Roles.matchSceneName);
                return;
            }
            m_StartFrame = Time.frameCount;
            m_Camera = Camera.main;
        }

        // After every Start of the scene: the buttons have taken their places
        // and sizes.
        void MakePlan()
        {
            foreach (ArdynEngine.Object found in ArdynEngine.Object.FindObjectsOfType(typeof(PlayerButtonArea)))
            {
                PlayerButtonArea area = found as PlayerButtonArea;
                if (area != null && area.gameObject.activeInHierarchy)
                    m_Buttons.Add(area);
            }
            m_Buttons.Sort((a, b) => string.CompareOrdinal(a.name, b.name));
            // Every player point first: a press moves the players of its side.
            foreach (string kind in new[] { "player", "centre", "topleft", "topright", "bottomleft", "bottomright" })
            {
                foreach (PlayerButtonArea button in m_Buttons)
                {
                    Rect visible;
                    if (!VisibleArea(button, out visible))
                        continue;
                    // A player point only where a player stands in front of
                    // the button (the players are still landing now: only
                    // their x counts, with room for them to settle).
                    Vector2 point;
                    Rect column = new Rect(visible.x + kSettle, -100f, visible.width - 2 * kSettle, 200f);
                    if (kind == "player" && !PlayerPoint(column, out point))
                    {
                        Say("no player in front of " + button.name);
                        continue;
                    }
                    m_Plan.Add(new Target { button = button, kind = kind });
                }
            }
            Say("plan " + m_Plan.Count + " points on " + Application.loadedLevelName + " screen " +
                Screen.width + "x" + Screen.height + " versus " + GamePrefs.Get(GamePrefs.VersusComputer) +
                " pairs " + GamePrefs.Get(GamePrefs.TwoPerSide));
        }

        // The button's touch area in world units (the scene centres its box
        // on the button).
        static Rect Area(PlayerButtonArea button)
        {
            BoxCollider2D box = button.GetComponent<BoxCollider2D>();
            Vector3 p = button.transform.position;
            Vector2 s = box.size;
            return new Rect(p.x - s.x / 2, p.y - s.y / 2, s.x, s.y);
        }

        Rect View()
        {
            Vector3 low = m_Camera.ScreenToWorldPoint(new Vector3(0, 0, 0));
            Vector3 high = m_Camera.ScreenToWorldPoint(new Vector3(m_Camera.pixelWidth, m_Camera.pixelHeight, 0));
            return new Rect(low.x, low.y, high.x - low.x, high.y - low.y);
        }

        // The part of the button's area on the screen that is its own: the
        // touch widths of the two-a-side layout make neighbouring areas
        // overlap, and there either button may take the touch.
        bool VisibleArea(PlayerButtonArea button, out Rect visible)
        {
            Rect area = Area(button), view = View();
            float x0 = Math.Max(area.xMin, view.xMin), x1 = Math.Min(area.xMax, view.xMax);
            float y0 = Math.Max(area.yMin, view.yMin), y1 = Math.Min(area.yMax, view.yMax);
            foreach (PlayerButtonArea other in m_Buttons)
            {
                Rect o = Area(other);
                if (other == button || o.yMin >= y1 || o.yMax <= y0 || o.xMin >= x1 || o.xMax <= x0)
                    continue;
                if (o.xMin + o.width / 2 > area.xMin + area.width / 2)
                    x1 = Math.Min(x1, o.xMin);
                else
                    x0 = Math.Max(x0, o.xMax);
            }
            visible = new Rect(x0 + kInset, y0 + kInset, x1 - x0 - 2 * kInset, y1 - y0 - 2 * kInset);
            return visible.width > 0 && visible.height > 0;
        }

        // A standing player's lower-leg centre within the area, if any.
        static bool PlayerPoint(Rect area, out Vector2 point)
        {
            foreach (string name in kPlayerNames)
            {
                GameObject player = GameObject.Find(name);
                if (player == null)
                    continue;
                foreach (string part in new[] { Roles.lowerLegPartNameA, Roles.lowerLegPartNameB, Roles.frontLegPartName, Roles.backLegPartName, Roles.bodyPartName })
                {
                    Transform t = player.transform.Find(part);
                    if (t == null)
                        continue;
                    Vector2 p = new Vector2(t.position.x, t.position.y);
                    if (area.Contains(p))
                    {
                        point = p;
                        return true;
                    }
                }
            }
            point = new Vector2(0, 0);
            return false;
        }

        bool TargetPoint(Target target, out Vector2 point)
        {
            Rect r;
            point = new Vector2(0, 0);
            if (!VisibleArea(target.button, out r))
                return false;
            switch (target.kind)
            {
            case "player": return PlayerPoint(r, out point);
            case "centre": point = new Vector2(r.x + r.width / 2, r.y + r.height / 2); return true;
            case "topleft": point = new Vector2(r.xMin, r.yMax); return true;
            case "topright": point = new Vector2(r.xMax, r.yMax); return true;
            case "bottomleft": point = new Vector2(r.xMin, r.yMin); return true;
            default: point = new Vector2(r.xMax, r.yMin); return true;
            }
        }

        // View points from the top left, as the scripted input takes them.
        Vector2 ToView(Vector2 world)
        {
            Vector3 origin = m_Camera.ScreenToWorldPoint(new Vector3(0, 0, 0));
            Vector3 unit = m_Camera.ScreenToWorldPoint(new Vector3(1, 1, 0));
            float x = (world.x - origin.x) / (unit.x - origin.x);
            float y = (world.y - origin.y) / (unit.y - origin.y);
            return new Vector2(x, m_Camera.pixelHeight - y);
        }

        string Pressed()
        {
            string names = "";
            foreach (PlayerButtonArea button in m_Buttons)
            {
                Transform pressed = button.transform.Find(Roles.pressedVisualName);
                if (pressed != null && pressed.gameObject.activeSelf)
                    names += (names.Length > 0 ? "," : "") + button.name;
            }
            return names.Length > 0 ? names : "none";
        }

        void LateUpdate()
        {
            if (m_StartFrame < 0)
                return;
            if (m_Buttons.Count == 0)
                MakePlan();
            int step = Time.frameCount - m_StartFrame - kFirstTouchFrame;
            if (step >= 0 && step % kTouchSpacing == 0 && step / kTouchSpacing < m_Plan.Count)
            {
                int k = step / kTouchSpacing;
                Target target = m_Plan[k];
                Vector2 world;
                if (TargetPoint(target, out world))
                {
                    Vector2 view = ToView(world);
                    Say("target " + k + " " + target.button.name + " " + target.kind + " at frame " + Time.frameCount +
                        " view " + Math.Round(view.x) + " " + Math.Round(view.y));
                }
                else
                {
                    Say("target " + k + " " + target.button.name + " " + target.kind + " has no point");
                }
            }
            foreach (Touch touch in Input.touches)
            {
                Vector3 w = m_Camera.ScreenToWorldPoint(new Vector3(touch.position.x, touch.position.y, 0));
                Vector2 world = new Vector2(w.x, w.y);
                if (touch.phase == TouchPhase.Began)
                {
                    ++m_Began;
                    Target target = m_Began < m_Plan.Count ? m_Plan[m_Began] : m_Plan[m_Plan.Count - 1];
                    bool inside = Area(target.button).Contains(world);
                    bool overPlayer = Physics2D.OverlapPoint(world, kPlayerLayers) != null;
                    bool overOther = Physics2D.OverlapPoint(world, ~(kPlayerLayers | (1 << kUILayer))) != null;
                    Say("began " + m_Began + " " + target.button.name + " " + target.kind + ": inside " + inside +
                        " player " + overPlayer + " other " + overOther + " pressed " + Pressed());
                }
                else if (touch.phase == TouchPhase.Ended)
                {
                    Say("lifted " + m_Began + ": pressed " + Pressed());
                }
            }
        }
    }
}
