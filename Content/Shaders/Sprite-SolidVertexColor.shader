// Sprite kit: vertex colour times the texture, opaque.
// Fixed-function: the devices generate the programs.
Shader "lumo/SolidVertexColor"
{
    Properties
    {
        _MainTex ("Base (RGB) Trans (A)", 2D) = "white" {}
    }
    Category
    {
        Tags { "Queue"="Geometry" "IgnoreProjector"="True" "RenderType"="Opaque" }
        ZWrite On
        Cull Off
        Lighting Off
        Fog { Mode Off }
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
