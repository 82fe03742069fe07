// Sprite kit: vertex colour times the texture, blended by the texel's alpha.
// No depth test: the kit draws its sprites in their sorting order.
// Fixed-function: the devices generate the programs.
Shader "lumo/BlendVertexColor"
{
    Properties
    {
        _MainTex ("Base (RGB) Trans (A)", 2D) = "white" {}
    }
    Category
    {
        Tags { "Queue"="Transparent" "IgnoreProjector"="True" "RenderType"="Transparent" }
        ZWrite Off
        ZTest Always
        Cull Off
        Lighting Off
        Fog { Mode Off }
        Blend SrcAlpha OneMinusSrcAlpha
        BindChannels
        {
            Bind "Vertex", vertex
            Bind "TexCoord", texcoord
            Bind "Color", color
        }
        SubShader
        {
            Pass
            {
                SetTexture [_MainTex] { combine texture * primary }
            }
        }
    }
}
