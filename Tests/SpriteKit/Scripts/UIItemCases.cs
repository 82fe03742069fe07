using System;
using System.Collections.Generic;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace SpriteKitTests
{
    // The target of an item's messages in these cases: one handler without a
    // parameter, the others with the sending item.
    public class UIMessageReceiver : MonoBehaviour
    {
        public static List<string> Heard = new List<string>();

        void OnPress() { Heard.Add("message OnPress"); }
        void OnUnpress(lumoUIItem item) { Heard.Add("message OnUnpress " + item.name); }
        void OnClick(lumoUIItem item) { Heard.Add("message OnClick " + item.name); }
        void OnRelease(lumoUIItem item) { Heard.Add("message OnRelease " + item.name); }
    }

    // The UI item's operations as the UI manager calls them, over real game
    // objects and the engine's own message sending.
    static class UIItemCases
    {
        static List<string> Log { get { return UIMessageReceiver.Heard; } }

        static lumoUIItem Item(Scene scene, string name, lumoUIItem parent)
        {
            GameObject holder = scene.Make(name);
            if (parent != null)
                holder.transform.parent = parent.transform;
            lumoUIItem item = holder.AddComponent<lumoUIItem>();
            if (parent != null)
                item.RefreshParent();
            item.Pressed += () => Log.Add(name + " Pressed");
            item.Unpressed += () => Log.Add(name + " Unpressed");
            item.Clicked += () => Log.Add(name + " Clicked");
            item.Released += () => Log.Add(name + " Released");
            item.HoverEntered += () => Log.Add(name + " HoverEntered");
            item.HoverExited += () => Log.Add(name + " HoverExited");
            return item;
        }

        static void WithItemLists(lumoUIItem item)
        {
            string name = item.name;
            item.ItemPressed += (sender) => Log.Add(name + " ItemPressed " + sender.name);
            item.ItemUnpressed += (sender) => Log.Add(name + " ItemUnpressed " + sender.name);
            item.ItemClicked += (sender) => Log.Add(name + " ItemClicked " + sender.name);
            item.ItemReleased += (sender) => Log.Add(name + " ItemReleased " + sender.name);
            item.ItemHoverEntered += (sender) => Log.Add(name + " ItemHoverEntered " + sender.name);
            item.ItemHoverExited += (sender) => Log.Add(name + " ItemHoverExited " + sender.name);
        }

        static GameObject Receiver(Scene scene)
        {
            GameObject target = scene.Make("Target");
            target.AddComponent<UIMessageReceiver>();
            return target;
        }

        static void Messages(lumoUIItem item, GameObject target)
        {
            item.messageTarget = target;
            item.pressMessage = "OnPress";
            item.unpressMessage = "OnUnpress";
            item.clickMessage = "OnClick";
            item.releaseMessage = "OnRelease";
        }

        static lumoUITouch Finger(int finger)
        {
            return new lumoUITouch(TouchPhase.Began, finger, new Vector2(10f, 20f), new Vector2(0f, 0f), 0f);
        }

        static void Expect(string what, params string[] expected)
        {
            string got = string.Join(" | ", Log.ToArray());
            string want = string.Join(" | ", expected);
            Log.Clear();
            if (got != want)
                throw new Exception(what + ": expected [" + want + "], got [" + got + "]");
        }

        // Each announcement: the no-argument list, the item list, then the
        // message, which reaches a handler without a parameter too.
        public static void AnnouncementsComeInListThenItemThenMessageOrder()
        {
            Log.Clear();
            using (Scene scene = new Scene())
            {
                lumoUIItem a = Item(scene, "A", null);
                WithItemLists(a);
                Messages(a, Receiver(scene));
                Check.True(a.Press(Finger(0)), "the press of an idle item");
                Check.True(a.IsPressed, "pressed");
                Expect("press", "A Pressed", "A ItemPressed A", "message OnPress");
                a.NotifyOver(a);
                a.UpdateTouch(Finger(0));
                a.Release();
                Check.True(!a.IsPressed, "released");
                Expect("tap",
                       "A Unpressed", "A ItemUnpressed A", "message OnUnpress A",
                       "A Clicked", "A ItemClicked A", "message OnClick A",
                       "A Released", "A ItemReleased A", "message OnRelease A");
            }
        }

        public static void PerformClickAnnouncesAllFourAndLeavesTheItemIdle()
        {
            Log.Clear();
            using (Scene scene = new Scene())
            {
                lumoUIItem parent = Item(scene, "P", null);
                parent.acceptChildPresses = true;
                lumoUIItem a = Item(scene, "A", parent);
                Messages(a, Receiver(scene));
                a.PerformClick();
                Check.True(!a.IsPressed, "PerformClick leaves the item idle");
                Expect("PerformClick, on the item alone",
                       "A Pressed", "message OnPress", "A Unpressed", "message OnUnpress A",
                       "A Clicked", "message OnClick A", "A Released", "message OnRelease A");
            }
        }

        public static void APressedItemRefusesAnotherPress()
        {
            Log.Clear();
            using (Scene scene = new Scene())
            {
                lumoUIItem a = Item(scene, "A", null);
                a.Press(Finger(0));
                Log.Clear();
                Check.True(!a.Press(Finger(1)), "the second press is refused");
                Expect("the refused press");
                Check.Equal(0, a.Touch.fingerId, "the held touch");
            }
        }

        // A disabled item, or a child press at a parent that refuses child
        // presses, is not pressed but still goes up the chain.
        public static void PressesGoUpToParentsThatAcceptChildPresses()
        {
            Log.Clear();
            using (Scene scene = new Scene())
            {
                lumoUIItem top = Item(scene, "Top", null);
                top.acceptChildPresses = true;
                lumoUIItem middle = Item(scene, "Middle", top);
                lumoUIItem child = Item(scene, "Child", middle);
                Check.True(child.ParentItem == middle && middle.ParentItem == top, "the parent chain");

                child.enabled = false;
                Check.True(child.Press(Finger(3)), "a disabled item's press is taken");
                Check.True(!child.IsPressed && !middle.IsPressed && top.IsPressed, "only the accepting top is pressed");
                Check.Equal(3, middle.Touch.fingerId, "the touch reaches every item up the chain");
                Expect("the forwarded press", "Top Pressed");
                child.Release();
                Expect("the release goes up the chain",
                       "Child Released", "Middle Released", "Top Unpressed", "Top Clicked", "Top Released");

                child.enabled = true;
                middle.acceptChildPresses = true;
                child.Press(Finger(4));
                child.NotifyOver(child);
                child.Release();
                Expect("a tap on a child whose parents accept child presses",
                       "Child Pressed", "Middle Pressed", "Top Pressed",
                       "Child Unpressed", "Child Clicked", "Child Released",
                       "Middle Unpressed", "Middle Clicked", "Middle Released",
                       "Top Unpressed", "Top Clicked", "Top Released");
            }
        }

        public static void LeavingForAnOwnChildKeepsThePressLeavingElsewhereEndsIt()
        {
            Log.Clear();
            using (Scene scene = new Scene())
            {
                lumoUIItem parent = Item(scene, "P", null);
                lumoUIItem child = Item(scene, "C", parent);
                lumoUIItem other = Item(scene, "O", null);
                parent.Press(Finger(0));
                parent.NotifyOver(child);
                Check.True(parent.IsPressed, "over its own child the item stays pressed");
                parent.NotifyOver(other);
                Check.True(!parent.IsPressed, "over another item the press ends");
                parent.NotifyOver(parent);
                parent.NotifyOver(null);
                parent.Release();
                Expect("press, one unpress on leaving, release alone", "P Pressed", "P Unpressed", "P Released");
            }
        }

        // Subscribers hear everything; a message goes only with a live target
        // and a name.
        public static void NoTargetEmptyNamesOrAGoneTargetSendNothing()
        {
            Log.Clear();
            using (Scene scene = new Scene())
            {
                lumoUIItem a = Item(scene, "A", null);
                a.pressMessage = "OnPress";
                a.PerformClick();
                Expect("no target", "A Pressed", "A Unpressed", "A Clicked", "A Released");

                GameObject target = Receiver(scene);
                Messages(a, target);
                a.pressMessage = "";
                a.clickMessage = "NoSuchHandler";
                a.PerformClick();
                Expect("an empty name and a name nobody handles",
                       "A Pressed", "A Unpressed", "message OnUnpress A", "A Clicked", "A Released",
                       "message OnRelease A");

                Object.DestroyImmediate(target);
                a.PerformClick();
                Expect("a destroyed target counts as none", "A Pressed", "A Unpressed", "A Clicked", "A Released");
            }
        }

        // Items whose messages name their own operations, on their own object
        // or on each other's: the send that would start the same message of
        // the same item again is refused, so each goes round once.
        public static void MessagesThatWouldCallTheirSenderAgainAreRefused()
        {
            Log.Clear();
            using (Scene scene = new Scene())
            {
                lumoUIItem a = Item(scene, "A", null);
                a.messageTarget = a.gameObject;
                a.releaseMessage = "Release";
                Check.True(a.Press(Finger(0)), "the press");
                a.Release();
                Expect("its own object", "A Pressed", "A Unpressed", "A Clicked", "A Released", "A Released");

                lumoUIItem b = Item(scene, "B", null);
                a.messageTarget = b.gameObject;
                b.messageTarget = a.gameObject;
                b.releaseMessage = "Release";
                a.Release();
                Expect("two items sending to each other", "A Released", "B Released", "A Released");
                b.Release();
                Expect("and the other way round", "B Released", "A Released", "B Released");

                // Press takes a touch, not the item: the message finds no
                // operation that can take it and the press goes on once.
                b.messageTarget = b.gameObject;
                b.pressMessage = "Press";
                Check.True(b.Press(Finger(0)), "the press that sends Press");
                Check.True(b.IsPressed, "pressed once");
                Expect("a press message to the item's own object", "B Pressed");
            }
        }

        public static void ADestroyedParentItemCountsAsNone()
        {
            Log.Clear();
            using (Scene scene = new Scene())
            {
                lumoUIItem parent = Item(scene, "P", null);
                parent.acceptChildPresses = true;
                GameObject childHolder = scene.Make("C");
                lumoUIItem child = childHolder.AddComponent<lumoUIItem>();
                child.AssignParent(parent);
                child.Pressed += () => Log.Add("C Pressed");
                Object.DestroyImmediate(parent.gameObject);
                Check.True(child.ParentItem == null, "the destroyed parent is none");
                Check.True(child.Press(Finger(0)), "the press");
                child.Release();
                Expect("nothing goes to the destroyed parent", "C Pressed");
            }
        }

        // The manager's hover calls: from a child to its hover-enabled parent
        // the parent's hover stays; to nothing, every hovered item ends.
        // Hover goes up only to hover-enabled parents.
        public static void HoverPassesToHoverEnabledParents()
        {
            Log.Clear();
            using (Scene scene = new Scene())
            {
                // Above them an item that takes no part in hover hears nothing.
                lumoUIItem top = Item(scene, "Top", null);
                lumoUIItem parent = Item(scene, "P", top);
                parent.hoverEnabled = true;
                lumoUIItem child = Item(scene, "C", parent);
                child.hoverEnabled = true;
                WithItemLists(parent);

                Check.True(!parent.BeginHover(null), "a first hover keeps nothing");
                Check.True(child.BeginHover(parent), "the child keeps its parent's hover");
                Expect("onto the parent, then its child",
                       "P HoverEntered", "P ItemHoverEntered P", "C HoverEntered");
                Check.True(parent.IsHovered && child.IsHovered, "both hovered");

                Check.True(!parent.BeginHover(child), "back to the parent ends the child's hover");
                child.EndHover(parent);
                Expect("back to the parent", "C HoverExited");
                Check.True(parent.IsHovered, "the parent's hover stays");

                child.BeginHover(parent);
                child.EndHover(null);
                Expect("to nothing", "C HoverEntered", "C HoverExited", "P HoverExited", "P ItemHoverExited P");
                child.EndHover(null);
                Expect("a second end announces nothing");
            }
        }

        public static void ParentLookupWalksTheAncestors()
        {
            using (Scene scene = new Scene())
            {
                lumoUIItem top = Item(scene, "Top", null);
                GameObject plain = scene.Make("Plain");
                plain.transform.parent = top.transform;
                GameObject below = scene.Make("Below");
                below.transform.parent = plain.transform;
                lumoUIItem item = below.AddComponent<lumoUIItem>();
                Check.True(item.ParentItem == null, "no parent before a lookup");
                Check.True(item.FindParentItem() == top, "the first item above, past a plain object");
                Check.True(top.FindParentItem() == null, "none at the root");
                item.RefreshParent();
                Check.True(top.IsAncestorOf(item) && !item.IsAncestorOf(top), "the ancestor test");
                Check.True(!top.IsAncestorOf(top) && !top.IsAncestorOf(null), "not its own ancestor; none has none");
                item.DetachParent();
                Check.True(!top.IsAncestorOf(item), "after detaching");

                GameObject found = scene.Make("Found");
                found.transform.parent = top.transform;
                found.SetActive(false);
                lumoUIItem waking = found.AddComponent<lumoUIItem>();
                waking.findParentItem = true;
                found.SetActive(true);
                Check.True(waking.ParentItem == top, "findParentItem looks the parent up at wake");
            }
        }

        public static void TouchRecords()
        {
            lumoUITouch touch = new lumoUITouch(TouchPhase.Moved, 7, new Vector2(1f, 2f), new Vector2(-3f, 4f), 0.5f);
            Check.Equal(TouchPhase.Moved, touch.Phase, "phase");
            Check.Equal(7, touch.FingerId, "finger");
            Check.Equal("Moved" + lumoUITouch.touchTextSeparator + "7" + lumoUITouch.touchTextSeparator +
                        new Vector2(1f, 2f) + lumoUITouch.touchTextSeparator + new Vector2(-3f, 4f) +
                        lumoUITouch.touchTextSeparator + 0.5f, touch.ToString(), "text form");
            touch.DeltaTime = 0.25f;
            touch.Position = new Vector2(5f, 6f);
            Check.Equal(0.25f, touch.deltaTime, "set delta time");
            Check.True(touch.position == new Vector2(5f, 6f), "set position");
        }
    }
}
