// Sprite kit: the texture as it is, written without blending; the material
// of the sprites of a built collection whose texels are all opaque, while
// they are not tinted (a tinted one draws with the blended material, which
// multiplies by its vertex colour). Without the vertex colour the software
// rasteriser shades a block of these sprites in about a quarter fewer
// instructions. It keeps the blended shader's queue, so these sprites stay in
// the one back-to-front order of the kit's sorting, and it tests no depth.
// Fixed-function: the devices generate the programs.
Shader "lumo/Sprite Runtime Opaque"
{
    Properties
    {
        _MainTex ("Base (RGB)", 2D) = "white" {}
    }
    Category
    {
        Tags { "Queue"="Transparent" "IgnoreProjector"="True" "RenderType"="Opaque" }
        ZWrite Off
        ZTest Always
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
                SetTexture [_MainTex] { combine texture }
            }
        }
    }
}
