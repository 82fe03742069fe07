// Text: the vertex colour (rich-text colours included) tinted by _Color, its
// alpha the font texture's coverage, blended over what is drawn, never
// culled and never writing depth.
Shader "GUI/Text Shader" {
    Properties {
        _MainTex ("Font Texture", 2D) = "white" {}
        _Color ("Text Color", Color) = (1,1,1,1)
    }
    SubShader {
        Tags { "Queue"="Transparent" "IgnoreProjector"="True" "RenderType"="Transparent" }
        Lighting Off Cull Off ZWrite Off Fog { Mode Off }
        Blend SrcAlpha OneMinusSrcAlpha
        Pass {
            SetTexture [_MainTex] {
                combine primary, texture * primary
            }
            SetTexture [_MainTex] {
                constantColor [_Color]
                combine previous * constant
            }
        }
    }
}
