// The kit's run-time sprites as this scenario draws them: the vertex colour
// alone, so every drawn pixel shows where the geometry lies.
Shader "lumo/Sprite Runtime" {
    Properties {
        _MainTex ("Base", 2D) = "white" {}
    }
    SubShader {
        Tags { "Queue"="Transparent" "IgnoreProjector"="True" "RenderType"="Transparent" }
        Lighting Off Cull Off ZWrite Off Fog { Mode Off }
        Pass {
            BindChannels {
                Bind "Vertex", vertex
                Bind "Color", color
            }
            SetTexture [_MainTex] {
                combine primary
            }
        }
    }
}
