using System;
using System.Collections.Generic;
using ArdynEngine;

// The touchable element of the kit UI: a behaviour beside a collider. The UI
// manager finds it under a touch or the mouse and drives it through Press,
// UpdateTouch, NotifyOver, Release and the hover calls; the item keeps its
// pressed and hovered state and announces every change to its no-argument
// subscribers, then to its item subscribers, then as a named message to
// messageTarget. An item below another item in the hierarchy may pass its
// presses, touches, releases and hover changes up to that parent item.
public class lumoUIItem : MonoBehaviour
{
    public GameObject messageTarget;
    public string pressMessage = "";
    public string unpressMessage = "";
    public string clickMessage = "";
    public string releaseMessage = "";
    // Kept for bounds tools; the item never reads them.
    public Transform[] extraBounds = new Transform[0];
    public Transform[] ignoredBounds = new Transform[0];
    public bool findParentItem;
    public bool acceptChildPresses;
    public bool hoverEnabled;

    [NonSerialized] lumoUIItem parentItem;
    [NonSerialized] bool isPressed;
    [NonSerialized] bool isHovered;
    [NonSerialized] lumoUITouch touch;
    // The names of the messages this item is sending, innermost last.
    [NonSerialized] List<string> sendingMessages = new List<string>();

    public event Action Pressed;
    public event Action<lumoUIItem> ItemPressed;
    public event Action Unpressed;
    public event Action<lumoUIItem> ItemUnpressed;
    public event Action Clicked;
    public event Action<lumoUIItem> ItemClicked;
    public event Action Released;
    public event Action<lumoUIItem> ItemReleased;
    public event Action HoverEntered;
    public event Action<lumoUIItem> ItemHoverEntered;
    public event Action HoverExited;
    public event Action<lumoUIItem> ItemHoverExited;

    public bool IsPressed { get { return isPressed; } }
    public bool IsHovered { get { return isHovered; } }
    public lumoUITouch Touch { get { return touch; } }
    public lumoUIItem ParentItem { get { return parentItem; } }
    public bool FindParentItemOnStart { get { return findParentItem; } set { findParentItem = value; } }

    void Awake()
    {
        if (findParentItem)
            RefreshParent();
    }

    // Every scene with items gets a manager.
    void Start()
    {
        if (lumoUIManager.Instance != null && findParentItem && parentItem == null)
            RefreshParent();
    }

    public bool Press(lumoUITouch touch)
    {
        return Press(touch, null);
    }

    // A disabled item, or one that refuses child presses, is not pressed
    // itself but still hands the press to its parent item.
    bool Press(lumoUITouch touch, lumoUIItem fromChild)
    {
        if (isPressed)
            return false;
        this.touch = touch;
        if ((acceptChildPresses || fromChild == null) && enabled)
        {
            isPressed = true;
            Announce(Pressed, ItemPressed, pressMessage);
        }
        if (parentItem != null)
            parentItem.Press(touch, this);
        return true;
    }

    public void UpdateTouch(lumoUITouch touch)
    {
        this.touch = touch;
        if (parentItem != null)
            parentItem.UpdateTouch(touch);
    }

    // The pressing touch is now over item (null: over nothing). Leaving for
    // anything but one of this item's own children ends the press unclicked.
    public void NotifyOver(lumoUIItem item)
    {
        if (item == this)
            return;
        if (isPressed)
        {
            if (IsAncestorOf(item))
                return;
            EndPress();
        }
        if (parentItem != null)
            parentItem.NotifyOver(item);
    }

    // A click only when the touch ends on the item it began on.
    public void Release()
    {
        if (isPressed)
        {
            isPressed = false;
            Announce(Unpressed, ItemUnpressed, unpressMessage);
            Announce(Clicked, ItemClicked, clickMessage);
        }
        Announce(Released, ItemReleased, releaseMessage);
        if (parentItem != null)
            parentItem.Release();
    }

    // True when the previously hovered item is this one or a hover-enabled
    // ancestor: the manager then leaves that hover alone.
    public bool BeginHover(lumoUIItem previous)
    {
        if (!isHovered)
        {
            Announce(HoverEntered, ItemHoverEntered, null);
            isHovered = true;
        }
        bool wasHovered = previous == this;
        if (parentItem != null && parentItem.hoverEnabled)
            return parentItem.BeginHover(previous) || wasHovered;
        return wasHovered;
    }

    public void EndHover(lumoUIItem current)
    {
        if (isHovered)
        {
            Announce(HoverExited, ItemHoverExited, null);
            isHovered = false;
        }
        if (parentItem != null && parentItem.hoverEnabled)
        {
            if (current == null)
                parentItem.EndHover(null);
            else if (current != parentItem && !parentItem.IsAncestorOf(current))
                parentItem.EndHover(current);
        }
    }

    // Press, unpress, click and release on this item alone, without touching
    // its state.
    public void PerformClick()
    {
        Announce(Pressed, ItemPressed, pressMessage);
        Announce(Unpressed, ItemUnpressed, unpressMessage);
        Announce(Clicked, ItemClicked, clickMessage);
        Announce(Released, ItemReleased, releaseMessage);
    }

    public bool IsAncestorOf(lumoUIItem item)
    {
        for (lumoUIItem link = item != null ? item.parentItem : null; link != null; link = link.parentItem)
        {
            if (link == this)
                return true;
        }
        return false;
    }

    public lumoUIItem FindParentItem()
    {
        for (Transform ancestor = transform.parent; ancestor != null; ancestor = ancestor.parent)
        {
            lumoUIItem found = ancestor.GetComponent<lumoUIItem>();
            if (found != null)
                return found;
        }
        return null;
    }

    public void RefreshParent() { parentItem = FindParentItem(); }
    public void AssignParent(lumoUIItem item) { parentItem = item; }
    public void DetachParent() { parentItem = null; }

    void EndPress()
    {
        isPressed = false;
        Announce(Unpressed, ItemUnpressed, unpressMessage);
    }

    void Announce(Action plain, Action<lumoUIItem> withItem, string message)
    {
        if (plain != null)
            plain();
        if (withItem != null)
            withItem(this);
        if (message != null)
            SendItemMessage(message);
    }

    // A missing target or an empty name sends nothing and reports nothing.
    // A message that reaches this item again while it is still sending it
    // (its target runs one of the item's own operations, directly or through
    // other items) would loop until the stack runs out: that send is refused.
    void SendItemMessage(string method)
    {
        if (messageTarget == null || method == null || method.Length == 0)
            return;
        if (sendingMessages.Contains(method))
        {
            Debug.LogError("UI item " + name + ": the message \"" + method +
                           "\" reached it again while it was sending it; refused, it would loop without end");
            return;
        }
        sendingMessages.Add(method);
        try
        {
            messageTarget.SendMessage(method, this, 0);
        }
        finally
        {
            sendingMessages.RemoveAt(sendingMessages.Count - 1);
        }
    }
}
