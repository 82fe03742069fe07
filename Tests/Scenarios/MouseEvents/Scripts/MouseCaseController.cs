using System;
using ArdynEngine;

namespace Scenarios
{
    // Sets up the case named by MOUSE_CASE and changes it after the first
    // release of the mouse: "cameras" puts a depth-only camera in front, then
    // a solid-colour one; "gui" lets an OnGUI use the mouse's presses and
    // releases from then on.
    public class MouseCaseController : MonoBehaviour
    {
        string m_Case;
        bool m_Switched;
        Camera m_FrontSolid;
        Camera m_FrontDepth;

        void Start()
        {
            m_Case = Environment.GetEnvironmentVariable("MOUSE_CASE") ?? "";
            m_FrontSolid = GameObject.Find("FrontSolid").GetComponent<Camera>();
            m_FrontDepth = GameObject.Find("FrontDepth").GetComponent<Camera>();
            if (m_Case == "cameras")
                m_FrontDepth.enabled = true;
        }

        void Update()
        {
            if (m_Switched || MouseRecorder.Ups == 0)
                return;
            m_Switched = true;
            Console.WriteLine("mouse " + Time.frameCount + " case switched");
            if (m_Case == "cameras")
            {
                m_FrontDepth.enabled = false;
                m_FrontSolid.enabled = true;
            }
        }

        void OnGUI()
        {
            if (m_Case != "gui" || !m_Switched)
                return;
            EventType type = Event.current.type;
            if (type == EventType.MouseDown || type == EventType.MouseUp)
                Event.current.Use();
        }
    }
}
