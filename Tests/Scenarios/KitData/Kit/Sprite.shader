// The kit's sprites: texture times vertex colour, blended over what is drawn,
// never culled and never writing depth.
Shader "lumo/Sprite Runtime" {
    Properties {
        _MainTex ("Base", 2D) = "white" {}
    }
    SubShader {
        Tags { "Queue"="Transparent" "IgnoreProjector"="True" "RenderType"="Transparent" }
        Lighting Off Cull Off ZWrite Off Fog { Mode Off }
        Blend SrcAlpha OneMinusSrcAlpha
        Pass {
            SetTexture [_MainTex] {
                combine texture * primary
            }
        }
    }
}
