// Vertex colours, opaque, without depth.
Shader "Scenario/Vertex Colour" {
    SubShader {
        Tags { "Queue"="Geometry" "RenderType"="Opaque" }
        Lighting Off Cull Off ZWrite Off ZTest Always Fog { Mode Off }
        Pass {
            BindChannels {
                Bind "Vertex", vertex
                Bind "Color", color
            }
        }
    }
}
