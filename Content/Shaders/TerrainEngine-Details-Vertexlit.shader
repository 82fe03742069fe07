// Terrain detail meshes that do not wave: the vertex colour (the detail's
// noise colour) modulating the texture, cut out below half alpha. Unlit,
// like "Diffuse", so that every render path draws it. Fixed-function: the
// devices generate the programs.
Shader "Hidden/TerrainEngine/Details/Vertexlit"
{
    Properties
    {
        _MainTex ("Main Texture", 2D) = "white" {}
    }
    SubShader
    {
        Tags { "RenderType"="Opaque" }
        Pass
        {
            Lighting Off
            AlphaTest Greater 0.5
            BindChannels
            {
                Bind "Vertex", vertex
                Bind "Color", color
                Bind "TexCoord", texcoord
            }
            SetTexture [_MainTex] { combine texture * primary, texture }
        }
    }
    Fallback Off
}
