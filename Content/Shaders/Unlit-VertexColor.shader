// The vertex colour alone, opaque, with no texture and no depth: a
// background drawn first behind everything (a gradient given by its corners'
// colours, say).
// Fixed-function: the devices generate the programs.
Shader "Unlit/VertexColor"
{
    Category
    {
        Tags { "Queue"="Background" "IgnoreProjector"="True" "RenderType"="Opaque" }
        ZWrite Off
        ZTest Always
        Cull Off
        Lighting Off
        Fog { Mode Off }
        BindChannels
        {
            Bind "Vertex", vertex
            Bind "Color", color
        }
        SubShader
        {
            Pass
            {
            }
        }
    }
}
