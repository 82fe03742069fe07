using ArdynEngine;

namespace TextScripts
{
    // A camera's GUI layer from C#. Each case returns "" or what went wrong.
    static class GUILayerCases
    {
        static GUILayer s_Layer;

        public static void Use(GUILayer layer)
        {
            s_Layer = layer;
        }

        public static string NothingOutsideTheViewport()
        {
            if (s_Layer == null)
                return "no layer";
            if (s_Layer.HitTest(new Vector3(-10, -10, 0)) != null)
                return "an element left of and below the viewport";
            if (s_Layer.HitTest(new Vector3(5000, 20, 0)) != null)
                return "an element right of the viewport";
            return "";
        }
    }
}
