using System;
using ArdynEngine;

namespace Scenarios
{
    // The target of the items' named messages: two handlers take no
    // parameter, two take the sending item.
    public class KitUIReceiver : MonoBehaviour
    {
        void OnPress() { Print("OnPress", null); }
        void OnUnpress(lumoUIItem item) { Print("OnUnpress", item); }
        void OnClick(lumoUIItem item) { Print("OnClick", item); }
        void OnRelease() { Print("OnRelease", null); }
        void OnGroupChanged(lumoUIToggleButtonGroup group) { Print("OnGroupChanged " + group.SelectedIndex, null); }
        void OnToggle(lumoUIToggleButton button) { Print("OnToggle " + button.IsOn, null); }
        void OnLegacyClick() { Print("OnLegacyClick", null); }

        // A legacy button's click that switches the button itself off.
        void HideButton()
        {
            Print("HideButton", null);
            gameObject.SetActive(false);
        }

        void Print(string method, lumoUIItem item)
        {
            Console.WriteLine("ui " + KitUIDirector.CurrentCase + " " + name + " got " + method +
                              (item != null ? " from " + item.name : "") + " @" + Time.frameCount);
        }
    }
}
