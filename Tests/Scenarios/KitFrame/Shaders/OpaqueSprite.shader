// Opaque sprites: texture times vertex colour, depth-tested and written, in
// the geometry queue.
Shader "Scenario/Opaque Sprite" {
    Properties {
        _MainTex ("Base", 2D) = "white" {}
    }
    SubShader {
        Tags { "Queue"="Geometry" "RenderType"="Opaque" }
        Lighting Off Cull Off ZWrite On Fog { Mode Off }
        Pass {
            BindChannels {
                Bind "Vertex", vertex
                Bind "TexCoord", texcoord
                Bind "Color", color
            }
            SetTexture [_MainTex] {
                combine texture * primary
            }
        }
    }
}
