using System.Runtime.CompilerServices;

namespace ArdynEngine
{
    // The shader and property values a renderer draws with.
    public class Material : Object
    {
        // The name shaders declare their main texture under.
        const string kMainTexture = "_MainTex";

        // A new material of the shader, named after it.
        public Material(Shader shader)
        {
            Internal_CreateWithShader(this, shader);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_CreateWithShader(Material mono, Shader shader);

        public Texture GetMainTexture()
        {
            return GetTexture(kMainTexture);
        }

        public void SetMainTexture(Texture texture)
        {
            SetTexture(kMainTexture, texture);
        }

        public void SetMainTextureScale(Vector2 scale)
        {
            SetTextureScale(kMainTexture, scale);
        }

        public void SetTexture(string propertyName, Texture texture)
        {
            SetTexture(Shader.PropertyToID(propertyName), texture);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SetTexture(int nameID, Texture texture);

        public Texture GetTexture(string propertyName)
        {
            return GetTexture(Shader.PropertyToID(propertyName));
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Texture GetTexture(int nameID);

        public void SetTextureScale(string propertyName, Vector2 scale)
        {
            INTERNAL_CALL_SetTextureScale(this, propertyName, ref scale);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_SetTextureScale(Material self, string propertyName, ref Vector2 scale);

        // (1, 1) for a property the material does not have.
        public Vector2 GetTextureScale(string propertyName)
        {
            Vector2 value;
            Internal_GetTextureScale(propertyName, out value);
            return value;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_GetTextureScale(string propertyName, out Vector2 output);

        public void SetFloat(string propertyName, float value)
        {
            SetFloat(Shader.PropertyToID(propertyName), value);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SetFloat(int nameID, float value);

        // The value of a tag of the material's shader (searching the
        // shader's fallbacks too when asked); defaultValue when it has none.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern string GetTag(string tag, bool searchFallbacks, string defaultValue);

        // The material's own queue when set, else its shader's.
        public extern int renderQueue { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }
}
