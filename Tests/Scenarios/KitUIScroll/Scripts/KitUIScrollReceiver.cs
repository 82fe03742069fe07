using System;
using ArdynEngine;

namespace Scenarios
{
    // The target of the controls' named messages.
    public class KitUIScrollReceiver : MonoBehaviour
    {
        void OnComplete(lumoUIProgressMeter meter) { Print("OnComplete from " + meter.name); }
        void OnScroll(lumoUIScrollbar bar) { Print("OnScroll " + bar.Value.ToString("0.###")); }
        void OnSelection(lumoUIDropDownList list) { Print("OnSelection " + list.SelectedText); }

        void Print(string what)
        {
            Console.WriteLine("ui " + KitUIScrollDirector.CurrentCase + " Target got " + what + " @" + Time.frameCount);
        }
    }
}
