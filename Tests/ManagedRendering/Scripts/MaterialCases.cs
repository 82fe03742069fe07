using System;
using ArdynEngine;

namespace RenderingScripts
{
    // Materials of the shader "Tests/Textured" the native test registered,
    // and the renderer of its game object "Drawn".
    static class MaterialCases
    {
        public static void FindingShaders()
        {
            Check.True(Shader.Find("Tests/Textured") != null, "the registered shader");
            Check.True(Shader.Find("Tests/NoSuchShader") == null, "an unknown name");
            Check.True(Shader.Find(null) == null, "null");
        }

        public static void TexturesScalesAndQueue()
        {
            Material material = new Material(Shader.Find("Tests/Textured"));
            Check.Equal(2000, material.renderQueue, "the geometry queue of the shader");
            Texture2D texture = new Texture2D(4, 4);
            material.SetMainTexture(texture);
            Check.True(material.GetMainTexture() == texture, "the main texture");
            Check.True(material.GetTexture(Shader.PropertyToID("_MainTex")) == texture, "by ID");
            material.SetMainTextureScale(new Vector2(2, 3));
            Check.Equal(new Vector2(2, 3), material.GetTextureScale("_MainTex"), "the main scale");
            Check.Equal(new Vector2(1, 1), material.GetTextureScale("_Absent"), "an absent property");
            Check.True(material.GetTexture("_Absent") == null, "no texture under an absent property");
            material.SetFloat("_Absent", 1);
            ArdynEngine.Object.DestroyImmediate(texture);
            material.SetMainTexture(texture);
            Check.True(material.GetMainTexture() == null, "a destroyed texture stores none");
            ArdynEngine.Object.DestroyImmediate(material);
            Check.Throws<NullReferenceException>(() => material.SetFloat("_Absent", 1), "a destroyed material");
        }

        public static void ANullShaderMakesNoMaterial()
        {
            Check.Throws<NullReferenceException>(() => new Material(null), "a null shader");
        }

        // Slot 0 holds the shared material at first.
        public static void TheRendererMakesItsOwnCopyOnce()
        {
            MeshRenderer renderer = GameObject.Find("Drawn").GetComponent<MeshRenderer>();
            Material shared = renderer.sharedMaterial;
            Check.True(shared != null, "a shared material");
            Material own = renderer.material;
            Check.True(own != null && own != shared, "a copy");
            Check.True(renderer.sharedMaterial == own, "stored in slot 0");
            Check.True(renderer.material == own, "made once");
        }
    }
}
