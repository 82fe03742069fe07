using System;
using System.Collections.Generic;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace SpriteKitTests
{
    // The kit's item controls and press looks driven by their item's
    // operations, as the UI manager calls them.
    static class UIControlCases
    {
        static readonly List<string> heard = new List<string>();

        public class ControlMessageReceiver : MonoBehaviour
        {
            void OnToggle(lumoUIToggleButton button) { heard.Add("message OnToggle " + button.IsOn); }
            void OnState(lumoUIMultiStateToggleButton button) { heard.Add("message OnState " + button.StateIndex); }
            void OnHighlight(lumoUIUpDownHoverButton button) { heard.Add("message OnHighlight " + button.IsHighlighted); }
            void OnHover(lumoUIHoverItem item) { heard.Add("message OnHover " + item.IsOver); }
        }

        static void Expect(string what, params string[] expected)
        {
            string got = string.Join(" | ", heard.ToArray());
            heard.Clear();
            string want = string.Join(" | ", expected);
            if (got != want)
                throw new Exception(what + ": expected [" + want + "], got [" + got + "]");
        }

        // The item and its control on one object, the control set up before
        // it is enabled; the item's messages go to a receiver.
        static T Control<T>(Scene scene, string name, out lumoUIItem item, Action<T> setUp) where T : lumoUIItemControl
        {
            GameObject target = scene.Make(name + " Target");
            target.AddComponent<ControlMessageReceiver>();
            GameObject holder = scene.Make(name);
            holder.SetActive(false);
            item = holder.AddComponent<lumoUIItem>();
            item.messageTarget = target;
            T control = holder.AddComponent<T>();
            control.uiItem = item;
            setUp(control);
            holder.SetActive(true);
            return control;
        }

        static void Tap(lumoUIItem item)
        {
            item.Press(new lumoUITouch());
            item.Release();
        }

        public static void AToggleThatIsOnInAGroupIgnoresTheUser()
        {
            heard.Clear();
            using (Scene scene = new Scene())
            {
                lumoUIItem item;
                lumoUIToggleButton toggle = Control<lumoUIToggleButton>(scene, "Toggle", out item, t => t.toggleMessage = "OnToggle");
                toggle.Toggled += b => heard.Add("Toggled " + b.IsOn);
                Tap(item);
                Expect("a user toggle", "Toggled False", "message OnToggle False");
                Tap(item);
                Expect("and back", "Toggled True", "message OnToggle True");
                toggle.InToggleGroup = true;
                Tap(item);
                Expect("on and in a group: nothing");
                Check.True(toggle.IsOn, "still on");
                toggle.IsOn = true;
                Expect("setting the value it has: nothing");
                toggle.IsOn = false;
                Expect("a set announces without a message", "Toggled False");
                Tap(item);
                Expect("off in a group the user may switch it on", "Toggled True", "message OnToggle True");
                Check.True(item.MessageTargetName() == "Toggle Target", "the control's target is its item's");
            }
        }

        public static void MultiStateIndicesClampAndWrap()
        {
            heard.Clear();
            using (Scene scene = new Scene())
            {
                lumoUIItem item;
                GameObject[] states = { scene.Make("S0"), scene.Make("S1"), scene.Make("S2") };
                lumoUIMultiStateToggleButton button = Control<lumoUIMultiStateToggleButton>(scene, "Multi", out item, b =>
                {
                    b.stateObjects = states;
                    b.stateMessage = "OnState";
                });
                button.SetStateIndex(7);
                Check.Equal(2, button.StateIndex, "past the end selects the last");
                Expect("one change", "message OnState 2");
                Check.True(!states[0].activeSelf && states[2].activeSelf, "the last state shown");
                Tap(item);
                Check.Equal(0, button.StateIndex, "from the last it wraps to the first");
                button.SetStateIndex(-3);
                Check.Equal(0, button.StateIndex, "below 0 selects the first");
                heard.Clear();

                lumoUIItem bareItem;
                lumoUIMultiStateToggleButton bare = Control<lumoUIMultiStateToggleButton>(scene, "Bare", out bareItem,
                    b => { b.stateObjects = new GameObject[0]; b.stateIndex = 0; });
                bare.SetStateIndex(4);
                Tap(bareItem);
                Check.Equal(0, bare.StateIndex, "with no states the index is 0");
                Expect("and nothing changes");
            }
        }

        public static void AHoverItemShowsItsStates()
        {
            heard.Clear();
            using (Scene scene = new Scene())
            {
                lumoUIItem item;
                GameObject over = scene.Make("Over");
                GameObject away = scene.Make("Out");
                lumoUIHoverItem hover = Control<lumoUIHoverItem>(scene, "Hover", out item, h =>
                {
                    h.overStateObject = over;
                    h.outStateObject = away;
                    h.hoverMessage = "OnHover";
                });
                item.BeginHover(null);
                Check.True(hover.IsOver && over.activeSelf && !away.activeSelf, "over");
                item.EndHover(null);
                Check.True(!hover.IsOver && !over.activeSelf && away.activeSelf, "out");
                hover.SetIsOver(false);
                Expect("one message a change", "message OnHover True", "message OnHover False");
            }
        }

        // Down and hover share one object: pressing while hovered keeps it
        // and raises nothing; up shows only when neither holds.
        public static void UpDownHoverWithOneObjectForDownAndHover()
        {
            heard.Clear();
            using (Scene scene = new Scene())
            {
                lumoUIItem item;
                GameObject up = scene.Make("Up");
                GameObject lit = scene.Make("Lit");
                lumoUIUpDownHoverButton button = Control<lumoUIUpDownHoverButton>(scene, "Button", out item, b =>
                {
                    b.upStateObject = up;
                    b.downStateObject = lit;
                    b.hoverStateObject = lit;
                    b.highlightMessage = "OnHighlight";
                });
                button.HighlightChanged += b => heard.Add("HighlightChanged " + b.IsHighlighted);
                button.ShowState();
                Check.True(up.activeSelf && !lit.activeSelf, "up at rest");
                item.BeginHover(null);
                Expect("hover lights it", "HighlightChanged True");
                item.Press(new lumoUITouch());
                Expect("pressing while hovered raises nothing");
                Check.True(lit.activeSelf && !up.activeSelf, "the shared object stays shown");
                item.NotifyOver(null);
                Expect("unpressed while hovered raises nothing");
                item.EndHover(null);
                Expect("hover out", "HighlightChanged False");
                Check.True(up.activeSelf && !lit.activeSelf, "up once neither holds");
                item.Release();

                // Forced hover off on a pressed button clears the press look too.
                item.Press(new lumoUITouch());
                Expect("down", "HighlightChanged True");
                button.SetForcedHover(false);
                Check.True(!button.IsHighlighted && up.activeSelf && !lit.activeSelf, "forced off clears the press look");
                Expect("with the message", "HighlightChanged False", "message OnHighlight False");
                button.SetForcedHover(false);
                Expect("a second time nothing");
                button.SetForcedHover(true);
                Expect("forced on", "HighlightChanged True", "message OnHighlight True");
                item.Release();
            }
        }

        public static void APressStateSwapShowsDownWhilePressed()
        {
            using (Scene scene = new Scene())
            {
                lumoUIItem item;
                GameObject up = scene.Make("Up");
                GameObject down = scene.Make("Down");
                Control<lumoUIPressStateSwap>(scene, "Swap", out item, s =>
                {
                    s.upStateObject = up;
                    s.downStateObject = down;
                });
                item.Press(new lumoUITouch());
                Check.True(!up.activeSelf && down.activeSelf, "down while pressed");
                item.NotifyOver(null);
                Check.True(up.activeSelf && !down.activeSelf, "up once the press ends");
                item.Release();
            }
        }

        public static void ControlsWithoutAnItemStayStill()
        {
            using (Scene scene = new Scene())
            {
                GameObject holder = scene.Make("Lonely");
                lumoUIToggleButton toggle = holder.AddComponent<lumoUIToggleButton>();
                Check.True(toggle.MessageTarget == null, "no item, no target");
                toggle.MessageTarget = holder;
                holder.AddComponent<lumoUIPressScaler>();
                holder.AddComponent<lumoUIDraggable>();
                holder.SetActive(false);
                holder.SetActive(true);
            }
        }
    }

    static class ItemNames
    {
        public static string MessageTargetName(this lumoUIItem item)
        {
            return item.messageTarget != null ? item.messageTarget.name : "none";
        }
    }
}
