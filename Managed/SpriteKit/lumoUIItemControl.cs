using ArdynEngine;

// The base of the kit's simple controls: a behaviour driven by the events of
// a UI item (beside it or elsewhere), which it subscribes to while enabled.
public abstract class lumoUIItemControl : MonoBehaviour
{
    public lumoUIItem uiItem;

    public GameObject MessageTarget
    {
        get { return uiItem != null ? uiItem.messageTarget : null; }
        set
        {
            if (uiItem != null)
                uiItem.messageTarget = value;
        }
    }

    public static void SetObjectActive(GameObject target, bool active)
    {
        target.SetActive(active);
    }

    public static void SetObjectActiveIfPresent(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }

    // Goes to the item's message target; nothing without one or a name.
    protected void SendControlMessage(string method, object value)
    {
        GameObject target = MessageTarget;
        if (target != null && method != null && method.Length > 0)
            target.SendMessage(method, value, 0);
    }
}
