using System;
using ArdynEngine;

namespace Scenarios
{
    // Draws one quad from OnRenderObject, after the camera has drawn the
    // scene: "Drawn" a green one on the left, the disabled "Disabled" a red
    // one on the right, and "Switched", which disables itself in Start
    // before the first frame is drawn, a red one at the bottom. The camera
    // maps world units onto the 200 by 200 screen's pixels, so the quads'
    // rectangles are pixel rectangles (y up).
    public class QuadDrawer : MonoBehaviour
    {
        Material m_Material;
        Texture2D m_Texture;
        int m_Calls;

        void Start()
        {
            m_Material = new Material(Shader.Find("Scenario/Vertex Colour"));
            m_Texture = new Texture2D(2, 2);
            if (gameObject.name == "Switched")
                enabled = false;
        }

        void OnRenderObject()
        {
            if (m_Material == null)
                return;
            ++m_Calls;
            if (m_Calls == 1)
                Console.WriteLine("render object " + gameObject.name + " frame " + Time.frameCount);
            InternalDrawTextureArguments arguments = new InternalDrawTextureArguments();
            arguments.texture = m_Texture;
            arguments.sourceRect = new Rect(0, 0, 1, 1);
            arguments.mat = m_Material;
            if (gameObject.name == "Drawn")
            {
                arguments.screenRect = new Rect(20, 50, 60, 100);
                arguments.color = new Color32(0, 255, 0, 255);
            }
            else if (gameObject.name == "Disabled")
            {
                arguments.screenRect = new Rect(120, 50, 60, 100);
                arguments.color = new Color32(255, 0, 0, 255);
            }
            else
            {
                arguments.screenRect = new Rect(20, 160, 160, 30);
                arguments.color = new Color32(255, 0, 0, 255);
            }
            Graphics.DrawTexture(ref arguments);
        }
    }
}
