using System;
using ArdynEngine;

namespace RenderingScripts
{
    // Shader property names, materials and the gizmos that do nothing.
    static class ShaderCases
    {
        public static void PropertyNamesBecomeStableIDs()
        {
            Check.Equal(-1, Shader.PropertyToID(null), "null");
            int main = Shader.PropertyToID("_MainTex");
            Check.True(main != -1, "a name has an ID");
            Check.Equal(main, Shader.PropertyToID("_MainTex"), "the same name, the same ID");
            Check.True(Shader.PropertyToID("_Other") != main, "another name, another ID");
            int accented = Shader.PropertyToID("_Cöleur");
            Check.Equal(accented, Shader.PropertyToID("_Cöleur"), "non-ASCII names through UTF-8");
            Check.True(accented != Shader.PropertyToID("_Coleur"), "not folded to ASCII");
            string longName = new string('x', 300);
            Check.Equal(Shader.PropertyToID(longName), Shader.PropertyToID(new string('x', 300)), "long names");
        }

        public static void GizmosReturnAtOnce()
        {
            Gizmos.color = new Color(1, 0, 0, 1);
            Gizmos.matrix = new Matrix4x4();
            Gizmos.DrawCube(new Vector3(0, 0, 0), new Vector3(float.NaN, 1, 1));
            Gizmos.DrawWireCube(new Vector3(1, 2, 3), new Vector3(-1, -1, -1));
        }
    }
}
