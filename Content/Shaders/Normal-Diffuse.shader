// The default material's shader: the texture times the colour. An ALWAYS
// pass, unlit, so that the forward loop draws it whatever lights there are.
// Fixed-function: the devices generate the programs.
Shader "Diffuse"
{
    Properties
    {
        _Color ("Main Color", Color) = (1, 1, 1, 1)
        _MainTex ("Base (RGB)", 2D) = "white" {}
    }
    SubShader
    {
        Tags { "RenderType"="Opaque" }
        Pass
        {
            Lighting Off
            SetTexture [_MainTex] { constantColor [_Color] combine texture * constant }
        }
    }
    Fallback Off
}
